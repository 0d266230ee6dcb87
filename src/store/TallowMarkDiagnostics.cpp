#include "store/TallowMarkDiagnostics.h"

#include "platform/UserDefaults.h"

#include <array>

namespace tallowmark::TallowMarkDiagnostics {

namespace {

bool containsAny(const QString &lowered, const auto &words)
{
    for (const char *word : words) {
        if (lowered.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

} // namespace

TallowMarkDiagnosticsLevel inferredLevel(const QString &message)
{
    static constexpr std::array errorWords{"error", "failed", "unavailable", "couldn't", "unable"};
    static constexpr std::array warningWords{"warning", "denied", "invalid", "skipped"};
    const QString lowered = message.toLower();
    if (containsAny(lowered, errorWords))
        return TallowMarkDiagnosticsLevel::error;
    if (containsAny(lowered, warningWords))
        return TallowMarkDiagnosticsLevel::warning;
    return TallowMarkDiagnosticsLevel::verbose;
}

bool isVerboseLoggingEnabled()
{
    const UserDefaults &defaults = UserDefaults::standard();
    return developerModeEnabledKey.read(defaults) || developerModeEnabledKey.readLegacy(defaults);
}

void log(const QString &message, const QString &prefix, const Logger &logger,
         std::optional<TallowMarkDiagnosticsLevel> level)
{
    const TallowMarkDiagnosticsLevel resolved = level.value_or(inferredLevel(message));
    if (resolved == TallowMarkDiagnosticsLevel::verbose && !isVerboseLoggingEnabled())
        return;
    const QString line = prefix + QLatin1Char(' ') + message;
    SystemLog::shared().writeStandardOutput(line);
    logger.write(resolved == TallowMarkDiagnosticsLevel::verbose ? SystemLog::Type::Debug : SystemLog::Type::Error,
                 line);
}

} // namespace tallowmark::TallowMarkDiagnostics
