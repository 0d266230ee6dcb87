#pragma once

#include "store/PageWriteWatch.h"

#include <QtGlobal>

namespace tallowmark {

// How far the commit of a large write is, in thousandths, told from the pages it writes: first the
// changed pages still in memory go into the log; then, when a cache that spilled over wrote some
// pages into the log twice, SQLite writes the checksum of every frame from the first of those on
// again; then it copies every page of the log into the database file. None of the counts is known
// before: the first is taken as the pages the cache holds (it holds little else during a large
// write), the second as every frame of the log, the third as the log's frames once the commit wrote
// them. Counts only what comes near; the last thousandth is the end of the commit.
class CommitProgress final {
public:
    static constexpr qint64 whole = 1000;

    explicit CommitProgress(int pageSize);

    // The log frame (from 1) a write at `offset` of the log belongs to; 0 for the log's header.
    static qint64 logFrameAt(qint64 offset, int pageSize);

    // Each write from the start of the write on (the log's frames written before the commit count).
    void written(PageWriteWatch::File file, qint64 offset, int bytes);
    // The commit begins, about `changedPages` pages to put into the log.
    void commitStarts(qint64 changedPages);
    bool committing() const { return m_changedPages >= 0; }
    // Thousandths done, below `whole` until the commit returns.
    qint64 done() const;

private:
    qint64 m_pageSize;
    // The highest frame of the log written to.
    qint64 m_lastFrame = 0;
    qint64 m_framesAtCommit = 0;
    qint64 m_changedPages = -1;
    qint64 m_logWrites = 0;
    qint64 m_databaseWrites = 0;
    // The frames whose checksums are written again: the first, the last of the log then, the one reached.
    qint64 m_firstRewritten = 0;
    qint64 m_lastToRewrite = 0;
    qint64 m_rewritten = 0;
};

// Has each file of a large commit go to the disk every so many pages written, rather than all at
// the sync that ends each part of the commit (a log of a GB took 2-16 s for that one sync, with no
// step to tell). More syncs than SQLite's own, never fewer: nothing is less safe.
class CommitSyncSteps final {
public:
    // 32 MiB of 4 KiB pages: a fraction of a second for a disk of tens of MB a second.
    static constexpr qint64 pagesPerSync = 8192;

    explicit CommitSyncSteps(int pageSize);

    // Whether the file just written is to be synced now. A frame of the log, its header and its
    // page, counts once; so does a frame whose checksum alone is written again.
    PageWriteWatch::Then written(PageWriteWatch::File file, qint64 offset);

private:
    struct Pending {
        qint64 lastPage = -1;
        qint64 pages = 0;
    };
    int m_pageSize;
    Pending m_database;
    Pending m_log;
};

} // namespace tallowmark
