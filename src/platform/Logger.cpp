#include "platform/Logger.h"

#include "platform/InfoDictionary.h"

namespace tallowmark {

namespace {
QString mainBundleSubsystem()
{
    const QString identifier = InfoDictionary::main().bundleIdentifier();
    return identifier.isEmpty() ? QStringLiteral("TallowMark") : identifier;
}
} // namespace

Logger::Logger(QString category)
    : Logger(mainBundleSubsystem(), std::move(category))
{
}

Logger::Logger(QString subsystem, QString category)
    : m_subsystem(std::move(subsystem))
    , m_category(std::move(category))
{
}

void Logger::write(SystemLog::Type type, const QString &message) const
{
    SystemLog::shared().writeSystemLog(m_subsystem, m_category, type, message);
}

} // namespace tallowmark
