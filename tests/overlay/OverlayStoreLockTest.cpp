// The card while another program holds the database locked: the window never waits for the lock.
#include "OverlayControllerFixture.h"
#include "store/StoreProblem.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

using namespace tallowmark;

namespace {

class OverlayStoreLockTest : public OverlayControllerFixture {
protected:
    // The store's worker waits for the other program here; the test watches instead.
    OverlayStoreLockTest() { settleWaitsForTheStoresWorker = false; }

    // Another program's connection to the file, in a transaction of the given kind until released.
    struct OtherProgram {
        OtherProgram(const QString &path, const char *begin)
        {
            sqlite3_open(QFile::encodeName(path).constData(), &db);
            held = sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        ~OtherProgram()
        {
            release();
            sqlite3_close(db);
        }
        // SQLite may answer a commit with busy while the store's connection tries for the file; the
        // transaction stays open then, and a program ends it by trying again, as here.
        void release()
        {
            if (!std::exchange(held, false))
                return;
            QDeadlineTimer deadline(5000);
            while (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_BUSY && !deadline.hasExpired())
                QThread::msleep(1);
        }
        sqlite3 *db = nullptr;
        bool held = false;
    };

    // Read on a connection of the test's own: the card's connection may be the worker's, waiting.
    int storedContexts(const QString &key) const
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(store.databasePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt *statement = nullptr;
        int count = -1;
        const QByteArray utf8 = key.toUtf8();
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM contexts WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }
};

} // namespace

// The opening's writes (the context's row and its last-seen time) go to the store's worker: under
// another program's write lock the card shows its lists with no error, and the row is stored once
// the lock has gone.
TEST_F(OverlayStoreLockTest, TheOpeningsWritesWaitOnTheStoresWorkerNotOnTheWindow)
{
    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    OtherProgram other(store.databasePath(), "BEGIN IMMEDIATE");
    ASSERT_TRUE(other.held);

    ASSERT_TRUE(open(editor));
    settle();
    EXPECT_FALSE(controller->storageErrorMessage()) << controller->storageErrorMessage()->toStdString();
    EXPECT_FALSE(controller->listsUnreadable());
    EXPECT_EQ(storedContexts(editor.contextKey), 0) << "written while another program held the lock";

    other.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedContexts(editor.contextKey) == 1; }, 5000));
    settle();
    EXPECT_FALSE(controller->storageErrorMessage()) << controller->storageErrorMessage()->toStdString();
}

// A lock that keeps even reads out: the card opens at once with the lock line, and tries the store
// again by itself once the lock has gone.
TEST_F(OverlayStoreLockTest, AnExclusiveLockShowsTheLockLineAtOnceAndTheCardTriesAgainWhenItGoes)
{
    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    OtherProgram other(store.databasePath(), "BEGIN EXCLUSIVE");
    ASSERT_TRUE(other.held);

    ASSERT_TRUE(open(editor));
    ASSERT_TRUE(controller->storageErrorMessage());
    EXPECT_EQ(*controller->storageErrorMessage(), storeProblemSentence(StoreProblem::busy));

    other.release();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !controller->storageErrorMessage() && storedContexts(editor.contextKey) == 1; }, 8000))
        << controller->storageErrorMessage().value_or(QString()).toStdString();
    EXPECT_FALSE(controller->listsUnreadable());
}

// Quitting while the store's worker is still at work (here: waiting out another program's lock) does
// not wait for it: the composer's text is kept as a failed save's is, and offered at the next opening.
// With the worker done, quitting keeps nothing.
TEST_F(OverlayStoreLockTest, QuittingWhileTheStoresWorkerIsBusyKeepsTheDraft)
{
    const QString file = store.applicationSupportBase() + QStringLiteral("/TallowMark/Kept Drafts.json");
    const ResolvedContext editor = app(QStringLiteral("com.example.editor"), QStringLiteral("Editor"));
    {
        OtherProgram other(store.databasePath(), "BEGIN IMMEDIATE");
        ASSERT_TRUE(other.held);
        ASSERT_TRUE(open(editor));
        controller->setDraftNote(QStringLiteral("typed while the store was busy"));

        EXPECT_FALSE(controller->keepUnsavedWorkForQuit());
        EXPECT_TRUE(QFile::exists(file));
        other.release();
        controller->finishStoreWork();
    }
    makeController();
    ASSERT_TRUE(open(editor));
    EXPECT_EQ(controller->draftNote(), QStringLiteral("typed while the store was busy"));
    controller->setDraftNote(QString());
    controller->hideOverlay();
    settle();
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(open(editor));
    controller->setDraftNote(QStringLiteral("not saved, not kept"));
    controller->finishStoreWork();
    EXPECT_TRUE(controller->keepUnsavedWorkForQuit());
    EXPECT_FALSE(QFile::exists(file));
}
