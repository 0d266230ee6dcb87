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

// The log's frames written before the commit (a cache spilled over) count towards the copy after
// it; the commit's own pages come first; only whole pages count; the end is the caller's to tell.
TEST(CommitProgressTest, TheCommitsPagesThenTheCopyOfTheLogMakeTheWhole)
{
    CommitProgress progress(pageSize);
    for (qint64 frame = 1; frame <= 300; ++frame)
        progress.written(File::log, framePage(frame), pageSize);
    EXPECT_EQ(progress.done(), 0) << "nothing before the commit";

    // 100 pages to put into the log, 400 frames to copy after: the log's part a fifth of the whole.
    progress.commitStarts(100);
    progress.written(File::log, framePage(301) - 24, 24);
    EXPECT_EQ(progress.done(), 0) << "a frame's header is no page";
    for (qint64 frame = 301; frame <= 350; ++frame)
        progress.written(File::log, framePage(frame), pageSize);
    EXPECT_EQ(progress.done(), 100);
    for (qint64 frame = 351; frame <= 400; ++frame)
        progress.written(File::log, framePage(frame), pageSize);
    EXPECT_EQ(progress.done(), 200);

    for (qint64 page = 1; page <= 200; ++page)
        progress.written(File::database, (page - 1) * pageSize, pageSize);
    EXPECT_EQ(progress.done(), 600);
    for (qint64 page = 201; page <= 400; ++page)
        progress.written(File::database, (page - 1) * pageSize, pageSize);
    EXPECT_EQ(progress.done(), CommitProgress::whole - 1) << "the end is told when the commit returns";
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
