// Store files a failing disk or a hostile hand gives the program: Recover ends on any bytes, finds a
// header's or first page's damage again, and says what happened.
#include "store/MediaLeftoverSweep.h"
#include "store/StoreRecovery.h"
#include "store/StoreRecoveryAction.h"
#include "store/MemoryChangeNotifier.h"
#include "store/TallowMarkDatabaseError.h"
#include "support/CraftedStoreFile.h"
#include "support/SmallDisk.h"
#include "support/StoreDamageFixture.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace tallowmark;

namespace {

class HostileStoreFileTest : public StoreDamageFixture {
protected:
    QString attachmentsFolder() const { return QDir(folder()).filePath(QStringLiteral("Attachments")); }

    // What Recover said, as the card and the dashboard show it; `failed` when said as a failure.
    static QString recoverAndReport(DatabaseManager &manager, bool *failed = nullptr)
    {
        MemoryChangeNotifier changes;
        StoreRecoveryAction action(manager, changes);
        action.start();
        action.waitForDone();
        if (failed)
            *failed = action.reportIsFailure();
        return action.report().value_or(QString());
    }
};

} // namespace

// Cells that claim payloads of nearly 10^9 bytes through a chain that loops, every pointer of their
// page at one of them: Recover ends, with every row that plain SELECTs still read.
TEST_F(HostileStoreFileTest, RecoverEndsOnCellsWhoseChainsLoopAndBringsBackWhatReads)
{
    makeStore(3000, 38, true);
    ASSERT_EQ(CraftedStoreFile::loopOverflowChains(databasePath(), 10), 10);
    const ReadableRows readable = readableRows(3100);

    DatabaseManager manager(m_base.path(), m_clock);
    manager.checkForDamage();
    ASSERT_TRUE(manager.isDamaged());
    manager.recover();
    ASSERT_FALSE(manager.problem());
    expectEveryRowBack(readable);
}

// A header that names a wrong page size, or no page at all: the page size that reads the most rows
// is found, and every row comes back, said so.
TEST_F(HostileStoreFileTest, AWrongPageSizeInTheHeaderIsFoundAgain)
{
    for (const quint16 named : {quint16(512), quint16(1), quint16(3000), quint16(8192), quint16(0)}) {
        SCOPED_TRACE(named);
        QDir(folder()).removeRecursively();
        makeStore(25, 8);
        CraftedStoreFile::setHeaderPageSize(databasePath(), named);

        DatabaseManager manager(m_base.path(), m_clock);
        manager.checkForDamage();
        ASSERT_TRUE(manager.isDamaged());
        const QString report = recoverAndReport(manager);
        EXPECT_FALSE(manager.problem()) << report.toStdString();
        EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'marker-%'"), 25);
        EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM attachments"), 8);
        EXPECT_THAT(report.toStdString(), testing::HasSubstr("Every record found in the damaged database came back."));
    }
}

// Nothing reads back: the sentence says so, not that every record came back, and the damaged copy
// and the images stay (no sweep moves an image while the copy is there).
TEST_F(HostileStoreFileTest, RecoveringNothingIsSaidSoAndTheCopyAndImagesStay)
{
    makeStore(400, 8);
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Every page past the schema's.
        file.seek(4096);
        file.write(QByteArray(file.size() - 4096, '\0'));
    }
    DatabaseManager manager(m_base.path(), m_clock);
    manager.checkForDamage();
    ASSERT_TRUE(manager.isDamaged());
    bool failed = false;
    const QString report = recoverAndReport(manager, &failed);
    EXPECT_THAT(report.toStdString(), testing::HasSubstr("No record could be read back; the damaged database and the images stay"));
    EXPECT_TRUE(failed) << "said as if something came back";
    EXPECT_THAT(report.toStdString(), testing::Not(testing::HasSubstr("came back")));
    EXPECT_EQ(keptCopies().size(), 1);
    EXPECT_EQ(filesIn(attachmentsFolder()), 8);
    EXPECT_TRUE(MediaLeftoverSweep::reasonToLeaveAlone(folder()));
}

// Page 1 (the header and the schema) overwritten, every other page whole: the store is still the
// user's own, damaged, and Recover brings back its rows from the other pages.
TEST_F(HostileStoreFileTest, AStoreWhoseFirstPageWasOverwrittenIsRecovered)
{
    makeStore(3000, 38, true);
    CraftedStoreFile::overwriteFirstPage(databasePath());
    const QByteArray damagedBytes = digest(databasePath());

    DatabaseManager manager(m_base.path(), m_clock);
    EXPECT_EQ(manager.problem(), StoreProblem::damaged);
    EXPECT_EQ(manager.errorMessage(), storeProblemSentence(StoreProblem::damaged));
    const QString report = recoverAndReport(manager);
    EXPECT_FALSE(manager.problem()) << report.toStdString();
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM notes WHERE content LIKE 'marker-%'"), 3000);
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM attachments"), 38);
    EXPECT_EQ(countRows(databasePath(), "SELECT count(*) FROM contexts WHERE key = 'app:x'"), 1);
    ASSERT_EQ(keptCopies().size(), 1);
    EXPECT_EQ(digest(QDir(folder()).filePath(keptCopies().front())), damagedBytes);
}

// The disk fills while the new store is written: the sentence says the disk is full, the damaged
// store stays as it was (and damaged), and nothing half-built is left.
TEST_F(HostileStoreFileTest, AFullDiskDuringRecoverIsSaidAndLosesNothing)
{
    SmallDisk disk(m_base.path(), 16 << 20);
    if (!disk.isValid())
        GTEST_SKIP() << "needs a disk of its own (mount)";
    makeStore(3000, 8);
    damagePageHolding("marker-1500 ");
    const QByteArray damagedBytes = digest(databasePath());
    DatabaseManager manager(m_base.path(), m_clock);
    manager.checkForDamage();
    ASSERT_TRUE(manager.isDamaged());
    manager.waitForDamagedCopy();
    // Room for the new store's schema, not for its rows.
    const QString filler = disk.fill();
    ASSERT_TRUE(QFile::resize(filler, QFileInfo(filler).size() - (256 << 10)));

    const QString report = recoverAndReport(manager);
    EXPECT_EQ(report, QStringLiteral("Recovery failed: ") + *storeProblemSentence(StoreProblem::diskFull));
    EXPECT_TRUE(manager.isDamaged());
    EXPECT_EQ(digest(databasePath()), damagedBytes);
    EXPECT_EQ(keptCopies().size(), 1);
    EXPECT_THAT(QDir(folder()).entryList({QStringLiteral("*.recovering*")}, QDir::Files), testing::IsEmpty());
}

// Recover tells each table and the rows back so far; a stop (the program quits) ends it with the
// damaged store as it was, which the next start knows for damaged by the copy kept of it.
TEST_F(HostileStoreFileTest, RecoverTellsItsProgressAndAStopKeepsTheDamagedStore)
{
    makeStore(3000, 8);
    damagePageHolding("marker-1500 ");
    const QByteArray damagedBytes = digest(databasePath());
    QList<StoreRecovery::Progress> told;
    {
        DatabaseManager manager(m_base.path(), m_clock);
        manager.checkForDamage();
        ASSERT_TRUE(manager.isDamaged());
        std::stop_source stop;
        const auto progressed = [&](const StoreRecovery::Progress &progress) {
            told.append(progress);
            if (progress.table == QLatin1String("notes") && progress.rows > 1000)
                stop.request_stop();
        };
        EXPECT_THROW(manager.recover(progressed, stop.get_token()), StoreRecovery::Stopped);
        EXPECT_TRUE(manager.isDamaged());
        EXPECT_EQ(digest(databasePath()), damagedBytes);
        EXPECT_THAT(QDir(folder()).entryList({QStringLiteral("*.recovering*")}, QDir::Files), testing::IsEmpty());
    }
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.front().table, QStringLiteral("projects"));
    EXPECT_EQ(told.front().tableCount, 5);
    EXPECT_TRUE(std::ranges::is_sorted(told, {}, &StoreRecovery::Progress::rows));

    // The next start: known damaged before any check, and recovered to the end of its pages.
    DatabaseManager manager(m_base.path(), m_clock);
    EXPECT_FALSE(manager.isDamaged());
    manager.recallKeptDamage();
    ASSERT_TRUE(manager.isDamaged());
    told.clear();
    const DatabaseManager::Recovery recovery = manager.recover([&](const StoreRecovery::Progress &progress) { told.append(progress); });
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.back().table.isEmpty());
    EXPECT_EQ(told.back().pagesRead, told.back().pageCount);
    EXPECT_EQ(told.back().rows, recovery.recoveredRows);
}
