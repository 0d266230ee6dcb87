#pragma once

#include "platform/Logger.h"

#include <QString>

#include <optional>

namespace tallowmark {

enum class TallowMarkDiagnosticsLevel { verbose, warning, error };

// The one logging entry: decides a line's level, drops verbose lines unless developer mode is on,
// and writes each kept line to standard output and to the system log. Safe from any thread.
namespace TallowMarkDiagnostics {

// The developer-mode switch of the settings store, read here on every call.
inline constexpr const char *developerModeEnabledKey = "tallowmark.settings.developerModeEnabled";

void log(const QString &message, const QString &prefix, const Logger &logger,
         std::optional<TallowMarkDiagnosticsLevel> level = std::nullopt);

// Read afresh from the user defaults on every call.
bool isVerboseLoggingEnabled();

// The level a line's own words give it.
TallowMarkDiagnosticsLevel inferredLevel(const QString &message);

} // namespace TallowMarkDiagnostics

} // namespace tallowmark
