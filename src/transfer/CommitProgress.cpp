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

qint64 CommitProgress::logFrameAt(qint64 offset, int pageSize)
{
    if (offset < logHeaderBytes)
        return 0;
    return (offset - logHeaderBytes) / (std::max(pageSize, 1) + frameHeaderBytes) + 1;
}

void CommitProgress::written(PageWriteWatch::File file, qint64 offset, int bytes)
{
    if (file == PageWriteWatch::File::log && bytes == frameHeaderBytes) {
        // A frame's header alone, at a frame whose page is in the log already: its checksum
        // written again. A new frame's header comes before its page.
        const qint64 frame = logFrameAt(offset, int(m_pageSize));
        if (!committing() || frame < 1 || frame > m_lastFrame)
            return;
        if (m_firstRewritten == 0) {
            m_firstRewritten = frame;
            m_lastToRewrite = m_lastFrame;
        }
        m_rewritten = std::max(m_rewritten, frame);
        return;
    }
    // Otherwise only whole pages: the log's own header is no page.
    if (bytes != m_pageSize)
        return;
    if (file == PageWriteWatch::File::log) {
        m_lastFrame = std::max(m_lastFrame, logFrameAt(offset, int(m_pageSize)));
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
    m_firstRewritten = 0;
    m_lastToRewrite = 0;
    m_rewritten = 0;
}

qint64 CommitProgress::done() const
{
    if (!committing())
        return 0;
    const qint64 logPart = m_changedPages;
    // Only frames written before the commit can have been written twice.
    const qint64 rewritePart = m_framesAtCommit > 0 ? m_framesAtCommit + m_changedPages : 0;
    // The copy into the file takes every frame of the log, the new ones as the earlier.
    const qint64 copyPart = std::max<qint64>(1, m_databaseWrites > 0 ? m_lastFrame : m_framesAtCommit + m_changedPages);
    const double all = double(logPart + rewritePart + copyPart);
    const double logShare = double(logPart) / all;
    const double rewriteShare = double(rewritePart) / all;
    double share = 0;
    if (m_databaseWrites > 0) {
        share = logShare + rewriteShare
            + (1 - logShare - rewriteShare) * double(std::min(m_databaseWrites, copyPart)) / double(copyPart);
    } else if (m_firstRewritten > 0) {
        const double span = double(std::max<qint64>(1, m_lastToRewrite - m_firstRewritten + 1));
        share = logShare + rewriteShare * std::min(1.0, double(m_rewritten - m_firstRewritten + 1) / span);
    } else if (logPart > 0) {
        share = logShare * double(std::min(m_logWrites, logPart)) / double(logPart);
    }
    return std::min<qint64>(whole - 1, std::llround(share * double(whole)));
}

CommitSyncSteps::CommitSyncSteps(int pageSize)
    : m_pageSize(std::max(pageSize, 1))
{
}

PageWriteWatch::Then CommitSyncSteps::written(PageWriteWatch::File file, qint64 offset)
{
    const bool log = file == PageWriteWatch::File::log;
    Pending &pending = log ? m_log : m_database;
    const qint64 page = log ? CommitProgress::logFrameAt(offset, m_pageSize) : offset / m_pageSize;
    if (page == pending.lastPage)
        return PageWriteWatch::Then::carryOn;
    pending.lastPage = page;
    if (++pending.pages < pagesPerSync)
        return PageWriteWatch::Then::carryOn;
    pending.pages = 0;
    return PageWriteWatch::Then::sync;
}

} // namespace tallowmark
