#include "transfer/PacedProgress.h"

#include <algorithm>
#include <utility>

namespace tallowmark {

namespace {

constexpr qint64 steadyWaitMs = 1000;
constexpr qint64 stepsInTheWhole = 100;

} // namespace

PacedProgress::PacedProgress(TransferProgressHandler handler, TallowMarkDataTransferProgress::Kind kind, QString title,
                             qint64 total)
    : m_handler(std::move(handler))
    , m_kind(kind)
    , m_title(std::move(title))
    , m_total(total)
{
    m_sinceLast.start();
}

bool PacedProgress::due(qint64 completed, qint64 lastTold, qint64 total, qint64 sinceLastMs)
{
    // Never more than a hundredth of the whole between two steps told.
    const qint64 hundredth = std::max<qint64>(1, total / stepsInTheWhole);
    return completed >= total || completed - lastTold >= hundredth || sinceLastMs >= steadyWaitMs;
}

void PacedProgress::tell(const QString &detail)
{
    m_lastTold = m_completed;
    m_sinceLast.restart();
    if (m_handler)
        m_handler({m_kind, m_title, detail, m_completed, m_total});
}

void PacedProgress::finish(const QString &detail)
{
    ++m_completed;
    tell(detail);
}

void PacedProgress::advanceTo(qint64 completed, const QString &detail)
{
    if (completed <= m_completed)
        return;
    m_completed = std::min(completed, m_total);
    if (due(m_completed, m_lastTold, m_total, m_sinceLast.elapsed()))
        tell(detail);
}

void PacedProgress::advance(const QString &detail)
{
    ++m_completed;
    if (due(m_completed, m_lastTold, m_total, m_sinceLast.elapsed()))
        tell(detail);
}

} // namespace tallowmark
