#include "transfer/CommitProgress.h"

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace {

// SQLite's log: a header, then frames of a header and a page each.
constexpr qint64 logHeaderBytes = 32;
constexpr qint64 frameHeaderBytes = 24;

} // namespace

CommitProgress::CommitProgress(int pageSize)
    : m_pageSize(std::max(pageSize, 1))
{
}

void CommitProgress::written(PageWriteWatch::File file, qint64 offset, int bytes)
{
    // Only whole pages: a frame's header and the log's own are written apart from them.
    if (bytes != m_pageSize)
        return;
    if (file == PageWriteWatch::File::log) {
        m_lastFrame = std::max(m_lastFrame, (offset - logHeaderBytes) / (m_pageSize + frameHeaderBytes) + 1);
        if (committing())
            ++m_logWrites;
    } else if (committing()) {
        ++m_databaseWrites;
    }
}

void CommitProgress::commitStarts(qint64 changedPages)
{
    m_changedPages = std::max<qint64>(changedPages, 0);
    m_framesAtCommit = m_lastFrame;
    m_logWrites = 0;
    m_databaseWrites = 0;
}

qint64 CommitProgress::done() const
{
    if (!committing())
        return 0;
    // The copy into the file takes every frame of the log, the new ones as the earlier.
    const qint64 logPart = m_changedPages;
    const qint64 copyPart = std::max<qint64>(1, m_databaseWrites > 0 ? m_lastFrame : m_framesAtCommit + m_changedPages);
    const double logShare = double(logPart) / double(logPart + copyPart);
    double share = 0;
    if (m_databaseWrites == 0)
        share = logPart > 0 ? logShare * double(std::min(m_logWrites, logPart)) / double(logPart) : 0;
    else
        share = logShare + (1 - logShare) * double(std::min(m_databaseWrites, copyPart)) / double(copyPart);
    return std::min<qint64>(whole - 1, std::llround(share * double(whole)));
}

} // namespace tallowmark
