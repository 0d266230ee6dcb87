#pragma once

#include "platform/SystemLog.h"

#include <QMutex>
#include <QStringList>

#include <vector>

namespace tallowmark {

// Remembers every line; installs itself as the shared log for its lifetime.
class RecordingSystemLog final : public SystemLog {
public:
    struct Entry {
        QString subsystem;
        QString category;
        Type type;
        QString message;
    };

    RecordingSystemLog();
    ~RecordingSystemLog() override;

    void writeStandardOutput(const QString &line) override;
    void writeSystemLog(const QString &subsystem, const QString &category, Type type,
                        const QString &message) override;

    QStringList standardOutput() const;
    std::vector<Entry> systemLog() const;
    void clear();

private:
    mutable QMutex m_mutex;
    QStringList m_standardOutput;
    std::vector<Entry> m_systemLog;
    SystemLog *m_previous;
};

} // namespace tallowmark
