#include "platform/linux/SyslogSystemLog.h"

#include "platform/BuildInfo.h"

#include <QMutexLocker>

#include <cstdio>
#include <syslog.h>

namespace tallowmark {

SyslogSystemLog::SyslogSystemLog()
    : m_ident(buildinfo::bundleIdentifier)
{
    // openlog keeps the pointer, so the ident lives as long as this object.
    openlog(m_ident.constData(), LOG_PID, LOG_USER);
}

SyslogSystemLog::~SyslogSystemLog()
{
    closelog();
}

void SyslogSystemLog::writeStandardOutput(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    QMutexLocker locker(&m_stdoutMutex);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void SyslogSystemLog::writeSystemLog(const QString &subsystem, const QString &category, Type type,
                                     const QString &message)
{
    int priority = LOG_NOTICE;
    switch (type) {
    case Type::Debug:
        priority = LOG_DEBUG;
        break;
    case Type::Default:
        priority = LOG_NOTICE;
        break;
    case Type::Error:
        priority = LOG_ERR;
        break;
    }
    const QByteArray text = QStringLiteral("[%1:%2] %3").arg(subsystem, category, message).toUtf8();
    syslog(priority, "%s", text.constData());
}

} // namespace tallowmark
