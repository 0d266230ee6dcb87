// A store file damaged behind the program's back: found, no longer written, kept aside, and
// recovered into a new store from what can still be read.
#include "store/DatabaseManager.h"
#include "store/MemoryChangeNotifier.h"
#include "store/NoteRepository.h"
#include "store/StoreRecovery.h"
#include "store/StoreRecoveryAction.h"
#include "store/TallowMarkDatabaseError.h"
#include "support/StoreDamageFixture.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>

using namespace tallowmark;

namespace {

class StoreDamageTest : public StoreDamageFixture {};

} // namespace

// The check at start finds a damaged table page that the opening itself did not read: the store
// stops writing, says so in one sentence, keeps a copy, and Recover brings back every row that still
// reads, with the images where they were.
TEST_F(StoreDamageTest, ACheckFindsDamageThenRecoverBuildsANewStoreFromWhatReads)
{
    makeStore();
    damagePageHolding("marker-200 ");
    const QByteArray damagedBytes = digest(databasePath());

    DatabaseManager manager(m_base.path(), m_clock);
    ASSERT_TRUE(manager.queue());
    manager.checkForDamage();
    ASSERT_TRUE(manager.isDamaged());
    EXPECT_EQ(manager.errorMessage(), storeProblemSentence(StoreProblem::damaged));

    MemoryChangeNotifier changes;
    NoteRepository notes(manager, changes, m_clock);
    try {
        notes.createNote(QStringLiteral("c"), QStringLiteral("written after the damage"), NoteType::note);
        ADD_FAILURE() << "a write reached the damaged file";
    } catch (const TallowMarkDatabaseError &error) {
        EXPECT_EQ(error.problem(), StoreProblem::damaged);
    }
    manager.waitForDamagedCopy();
    ASSERT_EQ(keptCopies().size(), 1);
    const QString copy = QDir(folder()).filePath(keptCopies().front());
    EXPECT_EQ(digest(copy), damagedBytes) << "the copy is not the damaged file as it was";
    EXPECT_EQ(digest(databasePath()), damagedBytes) << "the damaged file was written";

    const DatabaseManager::Recovery recovery = manager.recover();
    EXPECT_EQ(recovery.keptCopyPath, copy);
    EXPECT_FALSE(manager.problem());
    EXPECT_FALSE(manager.errorMessage());
    const qint64 recoveredNotes = countRows(databasePath(), "SELECT count(*) FROM notes");
    EXPECT_GT(recoveredNotes, noteCount / 2);
    EXPECT_LT(recoveredNotes, noteCount) << "the damaged page's rows cannot all have read back";
    EXPECT_EQ(recovery.recoveredRows, 1 + recoveredNotes + attachmentCount);
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'marker-399 %'"), 1);
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM attachments"), attachmentCount);
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM grdb_migrations"),
              countRows(copy, "SELECT count(*) FROM grdb_migrations"));
    for (int index = 0; index < attachmentCount; ++index)
        EXPECT_TRUE(QFile::exists(attachmentPath(index)));
    EXPECT_FALSE(StoreRecovery::damageFound(databasePath()));
    // Nothing was deleted: the damaged file lies beside the new one.
    EXPECT_EQ(digest(copy), damagedBytes);

    // The new store takes writes again.
    EXPECT_NO_THROW(notes.createNote(QStringLiteral("c"), QStringLiteral("written after recovery"), NoteType::note));
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes"), recoveredNotes + 1);
}

// Damage met by an ordinary read (no check has run) stops the writes too.
TEST_F(StoreDamageTest, AReadThatMeetsDamageStopsTheWrites)
{
    makeStore();
    damagePageHolding("marker-200 ");
    const QByteArray damagedBytes = digest(databasePath());
    DatabaseManager manager(m_base.path(), m_clock);
    MemoryChangeNotifier changes;
    NoteRepository notes(manager, changes, m_clock);
    EXPECT_ANY_THROW(manager.requireQueue()->read([](DatabaseConnection &db) {
        db.execute("SELECT count(*) FROM notes WHERE content LIKE 'nothing%'");
    }));
    EXPECT_TRUE(manager.isDamaged());
    EXPECT_ANY_THROW(notes.createNote(QStringLiteral("c"), QStringLiteral("not written"), NoteType::note));
    EXPECT_ANY_THROW(manager.requireQueueOpeningAgain()->write([](DatabaseConnection &) {}));
    manager.waitForDamagedCopy();
    EXPECT_EQ(keptCopies().size(), 1);
    EXPECT_EQ(digest(databasePath()), damagedBytes);
}

// A store whose start or end is gone is told as damaged (not as a foreign file, not as "try
// restarting"), kept aside, and recovered.
TEST_F(StoreDamageTest, AStoreThatCannotOpenForDamageIsToldAsDamagedAndRecovered)
{
    struct Case {
        const char *name;
        std::function<void(StoreDamageTest &)> damage;
        bool everyNoteBack;
    };
    const Case cases[] = {
        {"header zeroed", [](StoreDamageTest &t) { t.zeroHeader(); }, true},
        {"truncated to half", [](StoreDamageTest &t) { t.truncateToHalf(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        makeStore();
        c.damage(*this);
        const QByteArray damagedBytes = digest(databasePath());

        DatabaseManager manager(m_base.path(), m_clock);
        manager.checkForDamage();
        EXPECT_EQ(manager.problem(), StoreProblem::damaged);
        EXPECT_EQ(manager.errorMessage(), storeProblemSentence(StoreProblem::damaged));
        manager.waitForDamagedCopy();
        ASSERT_EQ(keptCopies().size(), 1);
        EXPECT_EQ(digest(databasePath()), damagedBytes);

        const DatabaseManager::Recovery recovery = manager.recover();
        EXPECT_FALSE(manager.problem());
        const qint64 back = countRows(databasePath(), "SELECT count(*) FROM notes");
        if (c.everyNoteBack) {
            EXPECT_EQ(back, noteCount);
        } else {
            EXPECT_GT(back, 0);
        }
        EXPECT_GE(recovery.recoveredRows, back);
        EXPECT_EQ(digest(recovery.keptCopyPath), damagedBytes);
    }
}

// Recover brings back every row that plain SELECTs still read on the damaged file, whichever way the
// damage cut the tables' trees; the images stay where they are.
TEST_F(StoreDamageTest, RecoverBringsBackEveryRowThatPlainSelectsRead)
{
    struct Case {
        const char *name;
        int notes;
        int attachments;
        bool interleaved;
        std::function<void(StoreDamageTest &)> damage;
        // Rows back in all where no SELECT reads them whole but their pages are there and the key
        // index still holds their keys; -1 where only what SELECTs read is asked for.
        int notesBack;
        int imagesBack;
        bool everyNoteKnown = true;
    };
    const Case cases[] = {
        {"root page of a small notes table", 25, 8, false, [](StoreDamageTest &t) { t.damageRootPageOf("notes"); }, 25, 8},
        {"root page of a large notes table", 3000, 38, true, [](StoreDamageTest &t) { t.damageRootPageOf("notes"); }, 3000, 38},
        {"root page of the images", 400, 38, false, [](StoreDamageTest &t) { t.damageRootPageOf("attachments"); }, 400, 38},
        {"a page in the middle of the notes", 3000, 38, true, [](StoreDamageTest &t) { t.damagePageHolding("marker-1500 "); }, -1, 38},
        {"truncated to half", 3000, 38, true, [](StoreDamageTest &t) { t.truncateToHalf(); }, -1, -1, false},
        {"two pages of the notes and every index of theirs", 3000, 38, true,
         [](StoreDamageTest &t) {
             t.damagePageHolding("marker-1000 ");
             t.damagePageHolding("marker-2000 ");
             t.damageIndexesOf("notes");
         },
         -1, 38, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        makeStore(c.notes, c.attachments, c.interleaved);
        c.damage(*this);
        const QString attachments = QDir(folder()).filePath(QStringLiteral("Attachments"));
        const qint64 imagesBefore = filesIn(attachments);
        const ReadableRows readable = readableRows(c.notes + c.attachments);

        DatabaseManager manager(m_base.path(), m_clock);
        manager.checkForDamage();
        ASSERT_TRUE(manager.isDamaged());
        const DatabaseManager::Recovery recovery = manager.recover();
        ASSERT_FALSE(manager.problem());
        expectEveryRowBack(readable);
        if (c.notesBack >= 0) {
            EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'marker-%'"), c.notesBack);
        }
        if (c.imagesBack >= 0) {
            EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM attachments"), c.imagesBack);
        }
        EXPECT_EQ(filesIn(attachments), imagesBefore);
        // The closing note counts table by table.
        const auto notes = std::ranges::find(recovery.tables, QStringLiteral("notes"), &StoreRecovery::TableOutcome::table);
        ASSERT_NE(notes, recovery.tables.end());
        EXPECT_EQ(notes->recovered, countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'marker-%'"));
        if (c.everyNoteKnown) {
            EXPECT_EQ(notes->recovered + notes->lost, c.notes) << "every note is counted, back or lost";
        }
        if (c.notesBack == c.notes && c.imagesBack == c.attachments) {
            EXPECT_THAT(StoreRecoveryAction::recoveredSentence(recovery).toStdString(),
                        testing::HasSubstr("Every record found in the damaged database came back."));
        }
    }
}

// An image whose item was lost comes back with an empty media item of its own, so nothing that reads
// is refused for a lost parent, and the item's image is not left unnamed.
TEST_F(StoreDamageTest, AnImageWhoseItemWasLostComesBackUnderAStandIn)
{
    makeStore(400, 3);
    damagePageHolding("marker-1 ");
    DatabaseManager manager(m_base.path(), m_clock);
    manager.checkForDamage();
    ASSERT_TRUE(manager.isDamaged());
    const DatabaseManager::Recovery recovery = manager.recover();
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM attachments"), 3);
    // The first notes share the damaged page: each of their images gets an item of its own.
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE id IN ('n0', 'n1', 'n2') AND type = 'media' AND content = ''"), 3);
    EXPECT_EQ(recovery.standIns, 3);
    // The closing note names the table that lost rows, with both counts.
    const std::string sentence = StoreRecoveryAction::recoveredSentence(recovery).toStdString();
    EXPECT_THAT(sentence, testing::HasSubstr("Memories: 386 back, 14 could not be read."));
    EXPECT_THAT(sentence, testing::Not(testing::HasSubstr("Images:")));
    EXPECT_THAT(sentence, testing::HasSubstr("3 stand-ins were made"));
}

// A linked home, data folder or parent is followed by the check and by Recover; a link in the
// store file's own place is refused, and said so.
TEST_F(StoreDamageTest, LinksAboveTheDataFolderAreFollowedALinkedStoreFileIsRefused)
{
    QTemporaryDir links;
    const QString linkedBase = QDir(links.path()).filePath(QStringLiteral("home"));
    ASSERT_TRUE(QFile::link(m_base.path(), linkedBase));
    makeStore();
    damagePageHolding("marker-200 ");
    {
        DatabaseManager manager(linkedBase, m_clock);
        manager.checkForDamage();
        ASSERT_TRUE(manager.isDamaged());
        EXPECT_NO_THROW(manager.recover());
        EXPECT_FALSE(manager.problem());
        EXPECT_FALSE(QFileInfo::exists(databasePath() + QStringLiteral(".recovering")));
        EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'marker-399 %'"), 1);
    }
    const QString elsewhere = QDir(links.path()).filePath(QStringLiteral("elsewhere.sqlite"));
    ASSERT_TRUE(QFile::rename(databasePath(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, databasePath()));
    try {
        StoreRecovery::damageFound(databasePath());
        ADD_FAILURE() << "a linked store file was opened";
    } catch (const std::exception &error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("link"));
    }
}

// A store found damaged at several starts, never recovered, is copied aside once.
TEST_F(StoreDamageTest, TheSameDamageIsCopiedAsideOnceOverManyStarts)
{
    makeStore();
    damagePageHolding("marker-200 ");
    for (int start = 0; start < 3; ++start) {
        DatabaseManager manager(m_base.path(), m_clock);
        manager.checkForDamage();
        ASSERT_TRUE(manager.isDamaged());
        manager.waitForDamagedCopy();
        EXPECT_EQ(manager.damagedCopyPath(), QDir(folder()).filePath(keptCopies().value(0)));
        m_clock.advance(60 * 60 * 1000);
    }
    EXPECT_EQ(keptCopies().size(), 1);
    // Damage that changed is new damage: kept again.
    damagePageHolding("marker-100 ");
    DatabaseManager manager(m_base.path(), m_clock);
    manager.checkForDamage();
    manager.waitForDamagedCopy();
    EXPECT_EQ(keptCopies().size(), 2);
}

// Damage that appears under a running program: the notes there before and the notes said saved
// after it all come back at Recover; a save the damage stops is refused as damage (the card then
// keeps the text as a draft).
TEST_F(StoreDamageTest, NotesSavedAfterDamageAppearedComeBackAfterRecover)
{
    makeStore();
    QStringList saved;
    {
        DatabaseManager manager(m_base.path(), m_clock);
        MemoryChangeNotifier changes;
        NoteRepository notes(manager, changes, m_clock);
        // The running program has read its notes, so their pages sit in its cache.
        manager.requireQueue()->read(
            [](DatabaseConnection &db) { db.execute("SELECT count(*) FROM notes WHERE content LIKE 'nothing%'"); });
        damageRootPageOf("notes");
        for (const QString &text : {QStringLiteral("first after the damage"), QStringLiteral("second after the damage")}) {
            try {
                notes.createNote(QStringLiteral("c"), text, NoteType::note);
                saved.append(text);
            } catch (const TallowMarkDatabaseError &error) {
                EXPECT_EQ(error.problem(), StoreProblem::damaged);
            }
        }
        manager.waitForDamagedCopy();
    }
    DatabaseManager manager(m_base.path(), m_clock);
    manager.checkForDamage();
    ASSERT_TRUE(manager.isDamaged());
    manager.recover();
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'marker-%'"), noteCount);
    for (const QString &text : std::as_const(saved)) {
        const QByteArray sql = "SELECT count(*) FROM notes WHERE content = '" + text.toUtf8() + "'";
        EXPECT_EQ(countRows(databasePath(), sql.constData()), 1) << text.toStdString() << " was said saved and is lost";
    }
}

// A store in write-ahead-log mode keeps its latest rows in the log beside it: the copy aside takes
// the log along, and Recover brings those rows back too.
TEST_F(StoreDamageTest, RowsStillInTheWriteAheadLogComeBackAfterRecover)
{
    makeStore();
    const QString log = databasePath() + QStringLiteral("-wal");
    const QString held = QDir(m_base.path()).filePath(QStringLiteral("held"));
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
        for (int index = 0; index < 10; ++index) {
            const QByteArray sql = QStringLiteral("INSERT INTO notes (id, context_id, type, content, created_at, updated_at) "
                                                  "VALUES ('w%1', 'c', 'note', 'logged-%1', '2026-01-01 00:00:00.000', "
                                                  "'2026-01-01 00:00:00.000')")
                                       .arg(index)
                                       .toUtf8();
            ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        // The file and its log as a program that stopped short of folding the log in leaves them.
        ASSERT_TRUE(QFile::copy(databasePath(), held) && QFile::copy(log, held + QStringLiteral("-wal")));
        sqlite3_close(db);
    }
    ASSERT_TRUE(QFile::remove(databasePath()));
    ASSERT_TRUE(QFile::rename(held, databasePath()) && QFile::rename(held + QStringLiteral("-wal"), log));
    // The table's first page in the file itself: its rows, the logged ones too, no longer read through it.
    damageRootPageOf("notes");
    const QByteArray damagedLog = digest(log);

    DatabaseManager manager(m_base.path(), m_clock);
    manager.checkForDamage();
    ASSERT_TRUE(manager.isDamaged());
    manager.waitForDamagedCopy();
    ASSERT_TRUE(manager.damagedCopyPath());
    EXPECT_TRUE(QFileInfo::exists(*manager.damagedCopyPath() + QStringLiteral("-wal")));
    manager.recover();
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'logged-%'"), 10);
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'marker-%'"), noteCount);
    // No log beside the new file, or its own once it has written: never the damaged file's.
    EXPECT_TRUE(!QFileInfo::exists(log) || digest(log) != damagedLog) << "the damaged file's log was left for the new file";
}

// The program's own saves live in the write-ahead log until it is folded in: the check reads them
// through it, a killed program's log is copied aside with its file, and Recover brings them back.
TEST_F(StoreDamageTest, SavesThatLiveOnlyInTheLogAreCheckedAndRecovered)
{
    makeStore();
    const QString log = databasePath() + QStringLiteral("-wal");
    const QString held = QDir(m_base.path()).filePath(QStringLiteral("held"));
    {
        DatabaseManager manager(m_base.path(), m_clock);
        MemoryChangeNotifier changes;
        NoteRepository notes(manager, changes, m_clock);
        for (int index = 0; index < 10; ++index)
            notes.createNote(QStringLiteral("c"), QStringLiteral("logged-%1").arg(index), NoteType::note);
        ASSERT_GT(QFileInfo(log).size(), 0) << "the saves were not written to a log";
        EXPECT_FALSE(StoreRecovery::damageFound(databasePath()));
        manager.checkForDamage();
        EXPECT_FALSE(manager.isDamaged());
        // The file and its log as a program killed now leaves them.
        ASSERT_TRUE(QFile::copy(databasePath(), held) && QFile::copy(log, held + QStringLiteral("-wal")));
    }
    ASSERT_TRUE(QFile::remove(databasePath()));
    ASSERT_TRUE(QFile::rename(held, databasePath()) && QFile::rename(held + QStringLiteral("-wal"), log));
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'logged-%'"), 10);
    damagePageHolding("marker-200 ");

    DatabaseManager manager(m_base.path(), m_clock);
    manager.checkForDamage();
    ASSERT_TRUE(manager.isDamaged());
    manager.waitForDamagedCopy();
    ASSERT_TRUE(manager.damagedCopyPath());
    EXPECT_GT(QFileInfo(*manager.damagedCopyPath() + QStringLiteral("-wal")).size(), 0) << "the log was not copied aside";
    // A worker still holding the damaged store's queue lets go of it only after the new file's saves.
    std::shared_ptr<DatabaseQueue> stale = manager.queue();
    manager.recover();
    EXPECT_FALSE(manager.problem());
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'logged-%'"), 10);
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'marker-399 %'"), 1);
    // The damaged store's connection, closed after the swap, would have deleted the new file's log.
    MemoryChangeNotifier changes;
    NoteRepository notes(manager, changes, m_clock);
    EXPECT_NO_THROW(notes.createNote(QStringLiteral("c"), QStringLiteral("written after recovery"), NoteType::note));
    stale.reset();
    EXPECT_GT(QFileInfo(log).size(), 0);
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content = 'written after recovery'"), 1);
    EXPECT_FALSE(StoreRecovery::damageFound(databasePath()));
}
