#include "store/NoteSearchIndex.h"
#include "store/StoreCheckSchedule.h"
#include "store/StoreUpkeep.h"
#include "support/ManualClock.h"
#include "support/SearchIndexFixtures.h"
#include "support/TemporaryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(StoreCheckScheduleTest, TheWholeFileIsCheckedAfterAnUncleanEndAndOnceAWeek)
{
    const struct Case {
        const char *name;
        bool lastRunEndedCleanly;
        std::optional<qint64> checkedHoursAgo;
        bool due;
    } cases[] = {
        {"never checked", true, std::nullopt, true},
        {"checked yesterday", true, 24, false},
        {"checked six days ago", true, 6 * 24, false},
        {"checked a week ago", true, 7 * 24, true},
        {"the last run did not end cleanly", false, 1, true},
        {"a check dated ahead of now (the clock was set back)", true, -48, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString store = folder.filePath(QStringLiteral("tallowmark.sqlite"));
        ManualClock clock;
        if (c.checkedHoursAgo) {
            clock.advance(-*c.checkedHoursAgo * 3'600'000);
            StoreCheckSchedule(store, clock).noteChecked();
            clock.advance(*c.checkedHoursAgo * 3'600'000);
        }
        StoreCheckSchedule earlier(store, clock);
        earlier.startRun();
        if (c.lastRunEndedCleanly)
            earlier.endRun();
        EXPECT_EQ(StoreCheckSchedule(store, clock).startRun(), c.due);
    }
}

TEST(StoreCheckScheduleTest, AnUnreadableOrLinkedMarkerCountsAsNoCheck)
{
    QTemporaryDir folder;
    const QString store = folder.filePath(QStringLiteral("tallowmark.sqlite"));
    ManualClock clock;
    QFile garbage(store + QStringLiteral("-checked"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a date");
    garbage.close();
    EXPECT_TRUE(StoreCheckSchedule(store, clock).startRun());

    // A link in place of the running marker is neither followed nor written through.
    QTemporaryDir other;
    const QString target = other.filePath(QStringLiteral("elsewhere"));
    QFile::remove(store + QStringLiteral("-running"));
    ASSERT_TRUE(QFile::link(target, store + QStringLiteral("-running")));
    StoreCheckSchedule linked(store, clock);
    EXPECT_TRUE(linked.startRun());
    linked.endRun();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QFileInfo(store + QStringLiteral("-running")).isSymLink());
}

class StoreUpkeepTest : public testing::Test {
protected:
    QString checkedMarker() const { return m_store.databasePath() + QStringLiteral("-checked"); }

    TemporaryStore m_store;
};

TEST_F(StoreUpkeepTest, AStartChecksTheFileOnlyWhenDueAndAQuitLetsTheNextStartSkipIt)
{
    {
        StoreUpkeep upkeep(*m_store.manager, m_store.changes, m_store.clock);
        bool afterCheckRan = false;
        upkeep.start([&] { afterCheckRan = true; });
        upkeep.waitForDone();
        EXPECT_TRUE(afterCheckRan) << "a store never checked is checked";
        upkeep.noteCleanEnd();
    }
    const QByteArray firstCheck = contentOf(checkedMarker());
    ASSERT_FALSE(firstCheck.isEmpty());

    m_store.clock.advance(3'600'000);
    {
        StoreUpkeep upkeep(*m_store.manager, m_store.changes, m_store.clock);
        bool afterCheckRan = false;
        upkeep.start([&] { afterCheckRan = true; });
        upkeep.waitForDone();
        EXPECT_FALSE(afterCheckRan) << "an hour after a check, after a clean end";
        // This run ends without its clean end: the next start checks.
    }
    EXPECT_EQ(contentOf(checkedMarker()), firstCheck);
    StoreUpkeep upkeep(*m_store.manager, m_store.changes, m_store.clock);
    upkeep.start();
    upkeep.waitForDone();
    EXPECT_NE(contentOf(checkedMarker()), firstCheck);
}

TEST_F(StoreUpkeepTest, ACheckStoppedByAQuitEndsEarlyAndCountsAsNone)
{
    const QString context = m_store.makeContext(QStringLiteral("app:a")).id;
    m_store.manager->queue()->write([&](DatabaseConnection &db) {
        for (int i = 0; i < 2000; ++i)
            db.execute("INSERT INTO notes (id, context_id, type, content, created_at, updated_at) "
                       "VALUES (?, ?, 'note', 'some text to check', '2025-01-01 00:00:00.000', '2025-01-01 00:00:00.000')",
                       {QStringLiteral("n%1").arg(i), context});
    });
    EXPECT_FALSE(m_store.manager->checkForDamage([] { return true; }));
    EXPECT_FALSE(m_store.manager->isDamaged());
    EXPECT_TRUE(m_store.manager->checkForDamage());
}

TEST_F(StoreUpkeepTest, TheIndexOfEarlierRowsIsBuiltInTheBackgroundLeavingTheCountsAsTheyWere)
{
    const QString context = m_store.makeContext(QStringLiteral("app:a")).id;
    for (int i = 0; i < 1200; ++i)
        m_store.notes->createNote(context, QStringLiteral("row %1").arg(i), NoteType::note);
    DatabaseQueue &queue = *m_store.manager->queue();
    makeSearchIndexAnew(queue);
    const NoteRepository::StoreChanges before = m_store.notes->storeChanges();

    StoreUpkeep upkeep(*m_store.manager, m_store.changes, m_store.clock);
    upkeep.start();
    upkeep.waitForDone();

    EXPECT_LT(queue.read([](DatabaseConnection &db) { return NoteSearchIndex::waiting(db, StoreUpkeep::rowsLeftWaiting); }),
              StoreUpkeep::rowsLeftWaiting);
    const NoteRepository::StoreChanges after = m_store.notes->storeChanges();
    // Every row written was an index row: in place, no item moved, so the per-context counts hold.
    EXPECT_GT(after.all, before.all);
    EXPECT_EQ(after.all - before.all, after.inPlace - before.inPlace);
    EXPECT_EQ(after.itemMoves, before.itemMoves);
}
