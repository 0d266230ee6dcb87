// The store under a lock another program holds, a full or read-only disk, a file of a newer build or
// no database at all, and rows that cannot be decoded.
#include "store/DatabaseManager.h"
#include "store/DatabaseMigrator.h"
#include "store/DatabaseQueue.h"
#include "store/DataFolderLock.h"
#include "store/MediaLeftoverSweep.h"
#include "store/Migrations.h"
#include "store/RowId.h"
#include "store/TallowMarkDatabaseError.h"
#include "support/SmallDisk.h"
#include "support/TemporaryStore.h"
#include "support/VerboseLogCapture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/mount.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

using namespace tallowmark;
using namespace std::chrono_literals;

namespace {

// A second program's connection to the same file, holding it locked from the moment it is made
// until release() (or its end): for writing, or as a reader in the middle of a read.
class ForeignLock {
public:
    explicit ForeignLock(const QString &path, const char *begin = "BEGIN EXCLUSIVE")
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        m_held = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignLock()
    {
        release();
        sqlite3_close(m_db);
    }
    bool isHeld() const { return m_held; }
    void release()
    {
        if (std::exchange(m_held, false))
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Lets go after the delay, or once hurried, on a thread of its own, while the test's thread waits
    // on the lock.
    std::thread releaseAfter(std::chrono::milliseconds delay)
    {
        return std::thread([this, delay] {
            std::unique_lock lock(m_hurryMutex);
            m_hurried.wait_for(lock, delay, [this] { return m_hurry; });
            release();
        });
    }
    void hurry()
    {
        const std::lock_guard lock(m_hurryMutex);
        m_hurry = true;
        m_hurried.notify_one();
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
    std::mutex m_hurryMutex;
    std::condition_variable m_hurried;
    bool m_hurry = false;
};

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void runSql(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    char *error = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    ASSERT_EQ(result, SQLITE_OK) << (error ? error : "");
    sqlite3_close(db);
}

class StoreFailureTest : public testing::Test {
public:
    QString folder() const { return QDir(m_base.path()).filePath(QStringLiteral("TallowMark")); }
    QString databasePath() const { return QDir(folder()).filePath(QStringLiteral("tallowmark.sqlite")); }
    // A store made and closed again, as the last run left it.
    void makeStore()
    {
        DatabaseManager first(m_base.path(), m_clock);
        ASSERT_TRUE(first.queue());
    }

protected:
    VerboseLogCapture m_log;
    QTemporaryDir m_base;
    ManualClock m_clock;
};

} // namespace

// Off the thread that draws, a lock held for a moment is waited out.
TEST_F(StoreFailureTest, ALockHeldForAMomentByAnotherProgramIsWaitedOutAtOpeningOnAWorker)
{
    makeStore();
    ForeignLock lock(databasePath());
    ASSERT_TRUE(lock.isHeld());
    std::thread releaser = lock.releaseAfter(1500ms);

    std::optional<DatabaseManager> manager;
    std::thread([&] { manager.emplace(m_base.path(), m_clock); }).join();
    releaser.join();

    EXPECT_TRUE(manager->queue()) << manager->errorMessage().value_or(QString()).toStdString();
    EXPECT_FALSE(manager->problem());
}

// The thread that draws never waits for another program's lock longer than a frame or two: the
// access fails as busy, to be tried again, and a worker holding the connection while it waits for
// that lock is not waited for either.
TEST_F(StoreFailureTest, OnTheWindowThreadAnotherProgramsLockFailsAsBusyInsteadOfBeingWaitedOut)
{
    makeStore();
    DatabaseManager manager(m_base.path(), m_clock);
    ContextRepository contexts(manager, m_clock);
    ForeignLock lock(databasePath());
    ASSERT_TRUE(lock.isHeld());
    // Long enough that a loaded machine's thread cannot sleep through it; let go once answered.
    std::thread releaser = lock.releaseAfter(4000ms);

    try {
        contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:x"), QStringLiteral("X")));
        ADD_FAILURE() << "the window thread waited the lock out";
    } catch (const std::exception &error) {
        EXPECT_EQ(storeProblemOf(error), StoreProblem::busy);
    }
    lock.hurry();
    releaser.join();
    EXPECT_NO_THROW(contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:x"), QStringLiteral("X"))));
}

// Once the start-up check finds the file whole, the store is in its write-ahead log, where no reader
// holds the window thread's writes back. A switch that a reader (the check's own connection) refused
// at the first write is tried again at the next, not given up for the whole run.
TEST_F(StoreFailureTest, AReaderHoldsNoWriteBackOnceTheStartUpCheckHasRun)
{
    constexpr const char *aRead = "BEGIN; SELECT count(*) FROM contexts";
    makeStore();
    const auto inWriteAheadLog = [&] {
        QFile header(databasePath());
        return header.open(QIODevice::ReadOnly) && header.read(20).mid(18, 2) == QByteArray("\x02\x02", 2);
    };
    {
        DatabaseManager manager(m_base.path(), m_clock);
        ContextRepository contexts(manager, m_clock);
        manager.checkForDamage();
        const ForeignLock reader(databasePath(), aRead);
        ASSERT_TRUE(reader.isHeld());
        EXPECT_NO_THROW(contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:a"), QStringLiteral("A"))));
    }
    DatabaseManager manager(m_base.path(), m_clock);
    ContextRepository contexts(manager, m_clock);
    {
        const ForeignLock reader(databasePath(), aRead);
        ASSERT_TRUE(reader.isHeld());
        EXPECT_ANY_THROW(contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:b"), QStringLiteral("B"))));
    }
    contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:b"), QStringLiteral("B")));
    EXPECT_TRUE(inWriteAheadLog());
}

TEST_F(StoreFailureTest, AWorkersWriteWaitsForALockHeldForAMoment)
{
    makeStore();
    DatabaseManager manager(m_base.path(), m_clock);
    ContextRepository contexts(manager, m_clock);
    ForeignLock lock(databasePath());
    ASSERT_TRUE(lock.isHeld());
    std::thread releaser = lock.releaseAfter(1000ms);

    std::thread([&] {
        EXPECT_NO_THROW(
            contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:x"), QStringLiteral("X"))));
    }).join();
    releaser.join();
}

// Quitting never waits for another program's lock: once the program ends, a worker waiting for that
// lock gives it up at once and fails as busy, whether the store was open or is being opened again.
TEST_F(StoreFailureTest, AWorkerWaitingForAnotherProgramsLockGivesItUpWhenTheProgramEnds)
{
    makeStore();
    for (const bool openBeforeTheLock : {true, false}) {
        SCOPED_TRACE(openBeforeTheLock ? "an open store" : "a store opened again");
        std::optional<ForeignLock> lock;
        if (!openBeforeTheLock)
            lock.emplace(databasePath());
        DatabaseManager manager(m_base.path(), m_clock);
        ASSERT_EQ(manager.queue() != nullptr, openBeforeTheLock);
        if (openBeforeTheLock)
            lock.emplace(databasePath());
        ASSERT_TRUE(lock->isHeld());

        std::atomic<bool> done{false};
        std::optional<StoreProblem> problem;
        std::thread worker([&] {
            try {
                manager.waitUntilUnlocked();
            } catch (const std::exception &error) {
                problem = storeProblemOf(error);
            }
            done = true;
        });
        manager.stopWaitingForOtherPrograms();
        // The worker's own wait is five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 2000)) << "the worker waited the lock out";
        worker.join();
        EXPECT_EQ(problem, StoreProblem::busy);
        EXPECT_TRUE(lock->isHeld());
    }
}

// The card's opening asks for the stored context: a store that could not be opened at start-up is
// opened then, once the lock has gone, instead of staying unavailable until a restart.
TEST_F(StoreFailureTest, AStoreLockedPastTheWaitAtStartUpOpensAtTheNextContextLookup)
{
    makeStore();
    auto lock = std::make_unique<ForeignLock>(databasePath());
    ASSERT_TRUE(lock->isHeld());

    DatabaseManager manager(m_base.path(), m_clock);
    ASSERT_FALSE(manager.queue());
    EXPECT_EQ(manager.problem(), StoreProblem::busy);
    EXPECT_EQ(manager.errorMessage(), storeProblemSentence(StoreProblem::busy));

    lock.reset();
    ContextRepository contexts(manager, m_clock);
    const ContextRecord record =
        contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:x"), QStringLiteral("X")));
    EXPECT_EQ(record.key, QStringLiteral("app:x"));
    EXPECT_TRUE(manager.queue());
    EXPECT_FALSE(manager.errorMessage());
    EXPECT_FALSE(manager.problem());
}

// What the store says when it cannot be opened or written, in the user's words, and what it
// leaves of the file.
TEST_F(StoreFailureTest, OpeningProblemsAreToldInTheUsersWords)
{
    struct Case {
        const char *name;
        std::function<void(StoreFailureTest &)> plant;
        StoreProblem problem;
        bool readable; // the queue is there for reads
    };
    const Case cases[] = {
        {"not a database",
         [](StoreFailureTest &t) {
             QDir().mkpath(t.folder());
             QFile file(t.databasePath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'g'));
         },
         StoreProblem::notADatabase, false},
        {"written by a newer build",
         [](StoreFailureTest &t) {
             t.makeStore();
             runSql(t.databasePath(), "INSERT INTO grdb_migrations (identifier) VALUES ('tallowmark-v99-future')");
         },
         StoreProblem::newerVersion, true},
        // Opened through the link, the file it names would be written.
        {"a link in the store file's place",
         [](StoreFailureTest &t) {
             t.makeStore();
             const QString elsewhere = QFileInfo(t.folder()).absolutePath() + QStringLiteral("/elsewhere.sqlite");
             ASSERT_TRUE(QFile::rename(t.databasePath(), elsewhere));
             ASSERT_TRUE(QFile::link(elsewhere, t.databasePath()));
         },
         StoreProblem::linkedFile, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        c.plant(*this);
        const QByteArray before = digest(databasePath());

        DatabaseManager manager(m_base.path(), m_clock);
        EXPECT_EQ(manager.problem(), c.problem);
        EXPECT_EQ(manager.errorMessage(), storeProblemSentence(c.problem));
        EXPECT_EQ(bool(manager.queue()), c.readable);

        ContextRepository contexts(manager, m_clock);
        MemoryChangeNotifier changes;
        NoteRepository notes(manager, changes, m_clock);
        try {
            notes.createNote(QStringLiteral("c"), QStringLiteral("text"), NoteType::note);
            ADD_FAILURE() << "a write went through";
        } catch (const TallowMarkDatabaseError &error) {
            EXPECT_EQ(error.problem(), c.problem);
            EXPECT_TRUE(error.errorDescription().endsWith(*storeProblemSentence(c.problem)))
                << error.errorDescription().toStdString();
        }
        if (c.readable) {
            EXPECT_NO_THROW(contexts.listContexts());
        }
        // Looking the context up opens the store again; still nothing is written.
        EXPECT_ANY_THROW(contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:x"), QStringLiteral("X"))));
        EXPECT_EQ(digest(databasePath()), before) << "the file was changed";
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("tallowmark.sqlite")});
    }
}

TEST_F(StoreFailureTest, AReadOnlyStoreSaysSoAtOpeningAndStillReads)
{
    SmallDisk disk(m_base.path(), 8 << 20);
    if (!disk.isValid())
        GTEST_SKIP() << "needs a disk of its own (mount)";
    makeStore();
    {
        DatabaseManager manager(m_base.path(), m_clock);
        ContextRepository(manager, m_clock).getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:x"), QStringLiteral("X")));
    }
    ASSERT_TRUE(disk.setReadOnly(true));

    DatabaseManager manager(m_base.path(), m_clock);
    ASSERT_TRUE(manager.queue());
    EXPECT_EQ(manager.problem(), StoreProblem::readOnly);
    EXPECT_EQ(manager.errorMessage(), storeProblemSentence(StoreProblem::readOnly));
    ContextRepository contexts(manager, m_clock);
    EXPECT_EQ(contexts.listContexts().size(), 1u);
    EXPECT_TRUE(contexts.storedContext(QStringLiteral("app:x")));
    try {
        contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:x"), QStringLiteral("X")));
        ADD_FAILURE() << "a write went through";
    } catch (const TallowMarkDatabaseError &error) {
        EXPECT_EQ(error.problem(), StoreProblem::readOnly);
    }

    // Writable again: the next lookup opens the store for writing.
    ASSERT_TRUE(disk.setReadOnly(false));
    EXPECT_NO_THROW(contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:x"), QStringLiteral("X"))));
    EXPECT_FALSE(manager.problem());
}

TEST_F(StoreFailureTest, AReadOnlyDatabaseFileInAWritableFolderIsNamedAsTheFile)
{
    makeStore();
    // The file alone read-only (root writes files whatever their mode): a read-only mount of it.
    const QByteArray file = QFile::encodeName(databasePath());
    if (::mount(file.constData(), file.constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "needs a mount of its own";
    const auto unmount = qScopeGuard([&] { ::umount2(file.constData(), MNT_DETACH); });
    ASSERT_EQ(::mount(nullptr, file.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);

    DatabaseManager manager(m_base.path(), m_clock);
    ASSERT_TRUE(manager.queue());
    EXPECT_EQ(manager.problem(), StoreProblem::readOnlyFile);
    EXPECT_EQ(manager.errorMessage(), QStringLiteral("The database file is read-only; nothing can be saved."));
    try {
        manager.requireQueue()->refuseWriteWhenReadOnly();
        ADD_FAILURE() << "writable";
    } catch (const TallowMarkDatabaseError &error) {
        EXPECT_EQ(failureSentence(QStringLiteral("Import failed. Choose a valid TallowMark backup and try again."), error),
                  QStringLiteral("Import failed. The database file is read-only; nothing can be saved."));
    }
}

TEST_F(StoreFailureTest, AFullDiskAtStartUpIsSaidAndTheStoreOpensOnceThereIsRoom)
{
    SmallDisk disk(m_base.path(), 256 << 10);
    if (!disk.isValid())
        GTEST_SKIP() << "needs a disk of its own (mount)";
    QDir().mkpath(folder());
    const QString filler = disk.fill();

    DatabaseManager manager(m_base.path(), m_clock);
    EXPECT_FALSE(manager.queue());
    EXPECT_EQ(manager.problem(), StoreProblem::diskFull) << manager.errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(manager.errorMessage(), storeProblemSentence(StoreProblem::diskFull));

    QFile::remove(filler);
    ContextRepository contexts(manager, m_clock);
    EXPECT_NO_THROW(contexts.getOrCreateContext(TemporaryStore::resolved(QStringLiteral("app:x"), QStringLiteral("X"))));
    EXPECT_TRUE(manager.queue());
}

// Another tool wrote a date past year 9999 into one row: every other row is still listed and
// exported, the bad one is logged by id.
TEST_F(StoreFailureTest, ARowThatCannotBeDecodedIsSkippedAndLogged)
{
    TemporaryStore store;
    const ContextRecord context = store.makeContext(QStringLiteral("app:a"));
    store.notes->createNote(context.id, QStringLiteral("kept"), NoteType::note);
    const QString bad = newRowId();
    store.manager->requireQueue()->write([&](DatabaseConnection &db) {
        db.execute("INSERT INTO notes (id, context_id, type, content, format, pinned, completed, created_at, updated_at)"
                   " VALUES (?, ?, 'note', 'far future', 'plain', 0, 0, '10000-01-01 00:00:00.000', "
                   "'10000-01-01 00:00:00.000')",
                   {bad, context.id});
    });

    std::vector<NoteRecord> all;
    ASSERT_NO_THROW(all = store.notes->getAllItems(100));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().content, QStringLiteral("kept"));
    EXPECT_EQ(store.notes->getAllNotesForContext(context.id).size(), 1u);
    const QStringList lines = m_log.linesWith(QStringLiteral("skipped undecodable row table=notes id=") + bad);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_FALSE(lines.front().contains(QStringLiteral("far future"))) << "no item text in the log";
}

// A media save killed half-way, in each of its stages, and a data folder with files of its own:
// what no row names is moved aside where the user sees it, never deleted, and no item goes.
TEST_F(StoreFailureTest, TheStartUpSweepClearsWhatAKilledImageSaveLeft)
{
    TemporaryStore store;
    const ContextRecord context = store.makeContext(QStringLiteral("app:a"));
    const QString attachments = store.support(QStringLiteral("Attachments"));
    const QString thumbnails = store.support(QStringLiteral("Thumbnails"));
    QDir().mkpath(attachments);
    QDir().mkpath(thumbnails);
    const auto writeImage = [](const QString &path) {
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path, "PNG"));
    };
    const auto writeBytes = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };

    // Killed after the item, before its files: the item and its caption stay, as an import's item
    // whose image was missing does.
    store.notes->createMedia(context.id, QStringLiteral("lost"));
    // Killed after the files, before the attachment row: the image is whole, the item comes back.
    const NoteRecord filesWritten = store.notes->createMedia(context.id, QStringLiteral("whole"));
    writeImage(attachments + QLatin1Char('/') + filesWritten.id + QStringLiteral(".png"));
    writeImage(thumbnails + QLatin1Char('/') + filesWritten.id + QStringLiteral(".png"));
    // A finished save, whose row names files as they were named in another data folder.
    const NoteRecord finished = store.notes->createMedia(context.id, QStringLiteral("done"));
    writeImage(attachments + QLatin1Char('/') + finished.id + QStringLiteral(".png"));
    store.attachments->createAttachment(finished.id, context.id,
                                        QStringLiteral("/old/home/TallowMark/Attachments/") + finished.id
                                            + QStringLiteral(".png"),
                                        std::nullopt, QStringLiteral("image/png"), 12, 8, 100);
    // Killed inside a write, and a file of an item that is gone.
    writeBytes(attachments + QStringLiteral("/.tmp-1234"), QByteArray(1000, 'x'));
    writeBytes(thumbnails + QStringLiteral("/.tmp-5678"), QByteArray(1000, 'y'));
    writeBytes(attachments + QStringLiteral("/ORPHAN.png"), "first");

    const std::optional<MediaLeftoverSweep::Result> result =
        MediaLeftoverSweep::sweep(*store.manager->requireQueue(), store.fileManager, store.clock);

    EXPECT_EQ(result, (MediaLeftoverSweep::Result{2, 1, 1}));
    std::vector<QString> listed;
    for (const MediaItem &item : store.attachments->mediaItems(context.id))
        listed.push_back(item.note.content);
    std::ranges::sort(listed);
    EXPECT_EQ(listed, (std::vector<QString>{QStringLiteral("done"), QStringLiteral("whole")}));
    const std::optional<AttachmentRecord> recovered = store.attachments->attachment(filesWritten.id);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(recovered->width, 12);
    EXPECT_EQ(recovered->height, 8);
    EXPECT_TRUE(recovered->thumbnailPath);
    EXPECT_EQ(store.count("notes"), 3) << "an item without its image is no leftover";
    QStringList left = QDir(attachments).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QStringList expected{filesWritten.id + QStringLiteral(".png"), finished.id + QStringLiteral(".png")};
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(QDir(thumbnails).entryList(QDir::Files | QDir::Hidden), QStringList{filesWritten.id + QStringLiteral(".png")});
    const QString removed = store.support(QStringLiteral("Removed Media/")
                                          + store.clock.now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(QDir(removed + QStringLiteral("/Attachments")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("ORPHAN.png"), QStringLiteral("tmp-1234")}));
    EXPECT_EQ(QDir(removed + QStringLiteral("/Thumbnails")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("tmp-5678")});

    // A later leftover of the same name lies beside the first, which stays as it was.
    writeBytes(attachments + QStringLiteral("/ORPHAN.png"), "second");
    EXPECT_EQ(MediaLeftoverSweep::sweep(*store.manager->requireQueue(), store.fileManager, store.clock),
              (MediaLeftoverSweep::Result{0, 1, 0}));
    QFile first(removed + QStringLiteral("/Attachments/ORPHAN.png"));
    QFile second(removed + QStringLiteral("/Attachments/ORPHAN 2.png"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("first"));
    EXPECT_EQ(second.readAll(), QByteArray("second"));

    // A later start finds nothing left.
    EXPECT_EQ(MediaLeftoverSweep::sweep(*store.manager->requireQueue(), store.fileManager, store.clock),
              MediaLeftoverSweep::Result{});
}

// A save of another program on the same data folder holds it: its file, not named by a row yet, is
// no leftover. Nor is anything while another store file lies beside the live one.
TEST_F(StoreFailureTest, TheStartUpSweepLeavesTheFolderAloneWhileASaveOrAnotherStoreMayNameItsFiles)
{
    TemporaryStore store;
    const QString attachments = store.support(QStringLiteral("Attachments"));
    QDir().mkpath(attachments);
    QFile saving(attachments + QStringLiteral("/BEING-SAVED.png"));
    ASSERT_TRUE(saving.open(QIODevice::WriteOnly));
    saving.close();
    {
        const DataFolderLock otherProgramsSave(store.support(), DataFolderLock::Mode::shared);
        ASSERT_TRUE(otherProgramsSave.isHeld());
        EXPECT_EQ(MediaLeftoverSweep::sweep(*store.manager->requireQueue(), store.fileManager, store.clock), std::nullopt);
        EXPECT_TRUE(saving.exists());
    }
    for (const QString &otherStore : {QStringLiteral("tallowmark.sqlite.damaged-2026-01-01-000000"),
                                      QStringLiteral("tallowmark.sqlite.recovering")}) {
        SCOPED_TRACE(otherStore.toStdString());
        QFile file(store.support(otherStore));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_EQ(MediaLeftoverSweep::sweep(*store.manager->requireQueue(), store.fileManager, store.clock), std::nullopt);
        EXPECT_TRUE(saving.exists());
        file.remove();
    }
}

// A save reported done is on the disk's way: a writer killed (kill -9) in the middle of its saves
// leaves every save it reported, though they lived only in the write-ahead log.
TEST_F(StoreFailureTest, EverySaveReportedDoneOutlivesTheWriterKilled)
{
    makeStore();
    int reported[2];
    ASSERT_EQ(::pipe(reported), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::close(reported[0]);
        try {
            DatabaseQueue queue(databasePath());
            queue.useWriteAheadLog();
            for (int index = 0;; ++index) {
                const std::string sql = "INSERT INTO contexts (id, type, key, title, created_at, updated_at) VALUES ('k"
                    + std::to_string(index) + "', 'app', 'killed:" + std::to_string(index)
                    + "', 'X', '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')";
                queue.write([&](DatabaseConnection &db) { db.execute(sql); });
                if (::write(reported[1], &index, sizeof index) != sizeof index)
                    ::_exit(3);
            }
        } catch (...) {
            ::_exit(4);
        }
    }
    ::close(reported[1]);
    int last = -1;
    for (int index = 0; last < 40;) {
        ASSERT_EQ(::read(reported[0], &index, sizeof index), ssize_t(sizeof index)) << "the writer stopped";
        last = index;
    }
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ::close(reported[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_GT(QFileInfo(databasePath() + QStringLiteral("-wal")).size(), 0) << "the saves were folded in before the kill";

    {
        DatabaseManager manager(m_base.path(), m_clock);
        ASSERT_TRUE(manager.queue());
        const qint64 kept = manager.queue()->read([](DatabaseConnection &db) {
            return db.fetchInteger("SELECT count(*) FROM contexts WHERE key LIKE 'killed:%'").value_or(0);
        });
        EXPECT_GE(kept, last + 1) << "a save reported done was lost";
    }
    // Closed, the store is a file with a rollback journal again, as an older build made it.
    QFile header(databasePath());
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    EXPECT_EQ(header.read(20).mid(18, 2), QByteArray("\x01\x01", 2));
    EXPECT_FALSE(QFileInfo::exists(databasePath() + QStringLiteral("-wal")));
}
