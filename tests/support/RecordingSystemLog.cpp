#include "support/RecordingSystemLog.h"

#include <QMutexLocker>

namespace tallowmark {

RecordingSystemLog::RecordingSystemLog()
    : m_previous(&SystemLog::shared())
{
    SystemLog::setShared(this);
}

RecordingSystemLog::~RecordingSystemLog()
{
    SystemLog::setShared(m_previous);
}

void RecordingSystemLog::writeStandardOutput(const QString &line)
{
    QMutexLocker locker(&m_mutex);
    m_standardOutput.append(line);
}

void RecordingSystemLog::writeSystemLog(const QString &subsystem, const QString &category, Type type,
                                        const QString &message)
{
    QMutexLocker locker(&m_mutex);
    m_systemLog.push_back({subsystem, category, type, message});
}

QStringList RecordingSystemLog::standardOutput() const
{
    QMutexLocker locker(&m_mutex);
    return m_standardOutput;
}

std::vector<RecordingSystemLog::Entry> RecordingSystemLog::systemLog() const
{
    QMutexLocker locker(&m_mutex);
    return m_systemLog;
}

void RecordingSystemLog::clear()
{
    QMutexLocker locker(&m_mutex);
    m_standardOutput.clear();
    m_systemLog.clear();
}

} // namespace tallowmark
