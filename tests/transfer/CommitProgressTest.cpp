#include "transfer/CommitProgress.h"

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

constexpr int pageSize = 4096;
using File = PageWriteWatch::File;

// Where SQLite writes the page of log frame `frame` (from 1).
qint64 framePage(qint64 frame)
{
    return 32 + (frame - 1) * (pageSize + 24) + 24;
}

} // namespace

// The log's frames written before the commit (a cache spilled over) count twice: their checksums
// are written again after the commit's own pages, from the first frame written twice on, and they
// are copied with the new ones after it. Only whole pages and checksums count; the end is the
// caller's to tell.
TEST(CommitProgressTest, TheCommitsPagesTheChecksumsThenTheCopyOfTheLogMakeTheWhole)
{
    CommitProgress progress(pageSize);
    for (qint64 frame = 1; frame <= 300; ++frame)
        progress.written(File::log, framePage(frame), pageSize);
    progress.written(File::log, framePage(10) - 24, 24);
    EXPECT_EQ(progress.done(), 0) << "nothing before the commit";

    // 100 pages to put into the log, 400 checksums at most, 400 frames to copy after.
    progress.commitStarts(100);
    progress.written(File::log, framePage(301) - 24, 24);
    EXPECT_EQ(progress.done(), 0) << "a new frame's header is no step";
    for (qint64 frame = 301; frame <= 350; ++frame)
        progress.written(File::log, framePage(frame), pageSize);
    EXPECT_EQ(progress.done(), 56);
    for (qint64 frame = 351; frame <= 400; ++frame)
        progress.written(File::log, framePage(frame), pageSize);
    EXPECT_EQ(progress.done(), 111);

    // The checksums from frame 201 on, the span told as the whole of its part.
    for (qint64 frame = 201; frame <= 300; ++frame)
        progress.written(File::log, framePage(frame) - 24, 24);
    EXPECT_EQ(progress.done(), 333);
    for (qint64 frame = 301; frame <= 400; ++frame)
        progress.written(File::log, framePage(frame) - 24, 24);
    EXPECT_EQ(progress.done(), 556);

    for (qint64 page = 1; page <= 200; ++page)
        progress.written(File::database, (page - 1) * pageSize, pageSize);
    EXPECT_EQ(progress.done(), 778);
    for (qint64 page = 201; page <= 400; ++page)
        progress.written(File::database, (page - 1) * pageSize, pageSize);
    EXPECT_EQ(progress.done(), CommitProgress::whole - 1) << "the end is told when the commit returns";
}

// Each file of the commit is synced every so many pages: a log frame's header and page are one, a
// checksum written again is one, the database's pages count apart from the log's.
TEST(CommitProgressTest, EachFileIsSyncedEverySoManyPages)
{
    CommitSyncSteps syncs(pageSize);
    const qint64 every = CommitSyncSteps::pagesPerSync;
    const auto syncsOf = [&](File file, qint64 first, qint64 count, bool headers, bool pages) {
        qint64 asked = 0;
        for (qint64 frame = first; frame < first + count; ++frame) {
            if (headers)
                asked += syncs.written(file, framePage(frame) - 24) == PageWriteWatch::Then::sync;
            if (pages)
                asked += syncs.written(file, file == File::log ? framePage(frame) : (frame - 1) * pageSize)
                    == PageWriteWatch::Then::sync;
        }
        return asked;
    };
    EXPECT_EQ(syncsOf(File::log, 1, every - 1, true, true), 0);
    EXPECT_EQ(syncsOf(File::database, 1, every - 1, false, true), 0) << "the database counts apart";
    EXPECT_EQ(syncsOf(File::log, every, 1, true, true), 1);
    EXPECT_EQ(syncsOf(File::log, 1, 2 * every, true, false), 2) << "checksums written again";
    EXPECT_EQ(syncsOf(File::database, every, 1, false, true), 1);
}

// A cache that held more pages than the commit wrote: the copy starts where the estimate put it.
TEST(CommitProgressTest, FewerPagesThanGuessedMoveOnToTheCopy)
{
    CommitProgress progress(pageSize);
    progress.commitStarts(100);
    for (qint64 frame = 1; frame <= 50; ++frame)
        progress.written(File::log, framePage(frame), pageSize);
    const qint64 logged = progress.done();
    progress.written(File::database, 0, pageSize);
    EXPECT_GE(progress.done(), logged);
    for (qint64 page = 2; page <= 50; ++page)
        progress.written(File::database, (page - 1) * pageSize, pageSize);
    EXPECT_EQ(progress.done(), CommitProgress::whole - 1);
}
