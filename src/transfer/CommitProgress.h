#pragma once

#include "store/PageWriteWatch.h"

#include <QtGlobal>

namespace tallowmark {

// How far the commit of a large write is, in thousandths, told from the pages it writes: first the
// changed pages still in memory go into the log, then SQLite copies every page of the log into the
// database file. Neither count is known before: the first is taken as the pages the cache holds (it
// holds little else during a large write), the second as the log's frames once the commit wrote them.
// Counts only what comes near; the last thousandth is the end of the commit.
class CommitProgress final {
public:
    static constexpr qint64 whole = 1000;

    explicit CommitProgress(int pageSize);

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
};

} // namespace tallowmark
