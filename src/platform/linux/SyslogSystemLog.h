#pragma once

#include "platform/SystemLog.h"

#include <QMutex>

namespace tallowmark {

// syslog(3) under the bundle identifier, stdout flushed line by line.
class SyslogSystemLog final : public SystemLog {
public:
    SyslogSystemLog();
    ~SyslogSystemLog() override;

    void writeStandardOutput(const QString &line) override;
    void writeSystemLog(const QString &subsystem, const QString &category, Type type,
                        const QString &message) override;

private:
    QMutex m_stdoutMutex;
    QByteArray m_ident;
};

} // namespace tallowmark
