#include "views/SpokenSearchOutcome.h"

namespace tallowmark {

SpokenSearchOutcome::SpokenSearchOutcome(std::function<qsizetype()> countMatches, QObject *parent)
    : QObject(parent)
    , m_countMatches(std::move(countMatches))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    connect(&m_pause, &QTimer::timeout, this, &SpokenSearchOutcome::sayIfDue);
}

void SpokenSearchOutcome::update(const QString &query, bool answered)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) {
        m_pause.stop();
        m_query.clear();
        m_answered = false;
        m_said.clear();
        return;
    }
    // Each letter typed starts the pause again.
    if (trimmed != m_query)
        m_pause.start();
    m_query = trimmed;
    m_answered = answered;
    if (!m_pause.isActive())
        sayIfDue();
}

void SpokenSearchOutcome::sayIfDue()
{
    if (!m_answered || m_query == m_said)
        return;
    m_said = m_query;
    emit due(m_countMatches ? m_countMatches() : 0);
}

} // namespace tallowmark

#include "moc_SpokenSearchOutcome.cpp"
