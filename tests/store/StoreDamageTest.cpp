// A store file damaged behind the program's back: found, no longer written, kept aside, and
// recovered into a new store from what can still be read.
#include "store/DatabaseManager.h"
#include "store/MemoryChangeNotifier.h"
#include "store/NoteRepository.h"
#include "store/StoreRecovery.h"
#include "store/TallowMarkDatabaseError.h"
#include "support/ManualClock.h"
#include "support/VerboseLogCapture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using namespace tallowmark;

namespace {

class StoreDamageTest : public testing::Test {
public:
    static constexpr int noteCount = 400;
    static constexpr int attachmentCount = 3;

    static QByteArray digest(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            return {};
        }
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    static qint64 countRows(const QString &path, const char *sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        qint64 count = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }

    QString folder() const { return QDir(m_base.path()).filePath(QStringLiteral("TallowMark")); }
    QString databasePath() const { return QDir(folder()).filePath(QStringLiteral("tallowmark.sqlite")); }
    QString attachmentPath(int index) const
    {
        return QDir(folder()).filePath(QStringLiteral("Attachments/image-%1.png").arg(index));
    }

    // A store of one context, many notes (spread over many pages) and a few images, closed again.
    void makeStore()
    {
        {
            DatabaseManager first(m_base.path(), m_clock);
            ASSERT_TRUE(first.queue());
        }
        QDir(folder()).mkpath(QStringLiteral("Attachments"));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN; INSERT INTO contexts (id, type, key, title, created_at, updated_at) VALUES "
                         "('c', 'app', 'app:x', 'X', '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')",
                     nullptr, nullptr, nullptr);
        for (int index = 0; index < noteCount; ++index) {
            const QByteArray sql = QStringLiteral("INSERT INTO notes (id, context_id, type, content, created_at, updated_at) "
                                                  "VALUES ('n%1', 'c', 'note', 'marker-%1 %2', '2026-01-01 00:00:00.000', "
                                                  "'2026-01-01 00:00:00.000')")
                                       .arg(index)
                                       .arg(QString(200, QLatin1Char('x')))
                                       .toUtf8();
            ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        for (int index = 0; index < attachmentCount; ++index) {
            QFile image(attachmentPath(index));
            ASSERT_TRUE(image.open(QIODevice::WriteOnly));
            image.write("\x89PNG image bytes");
            const QByteArray sql = QStringLiteral("INSERT INTO attachments (id, note_id, context_id, file_path, mime_type, "
                                                  "created_at, updated_at) VALUES ('a%1', 'n%1', 'c', '%2', 'image/png', "
                                                  "'2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')")
                                       .arg(index)
                                       .arg(attachmentPath(index))
                                       .toUtf8();
            ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // Writes 16 bytes of garbage over the start of the page that holds `marker`, as a bad sector or a
    // stray write would.
    void damagePageHolding(const QByteArray &marker)
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        const qsizetype at = bytes.indexOf(marker);
        ASSERT_GE(at, 0);
        const qint64 pageStart = at / 4096 * 4096;
        ASSERT_GT(pageStart, 0);
        file.seek(pageStart);
        file.write(QByteArray(16, '\xa5'));
    }

    void zeroHeader()
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(100, '\0'));
    }

    void truncateToHalf()
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.resize(file.size() / 2 / 4096 * 4096));
    }

    QStringList keptCopies() const
    {
        return QDir(folder()).entryList({QStringLiteral("tallowmark.sqlite.damaged-*")}, QDir::Files);
    }

protected:
    VerboseLogCapture m_log;
    QTemporaryDir m_base;
    ManualClock m_clock;
};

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
