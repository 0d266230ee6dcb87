#pragma once

#include "platform/Logger.h"
#include "store/LegacyProductMigration.h"
#include "store/SettingsKey.h"

#include <QString>

#include <optional>

namespace tallowmark {

enum class TallowMarkDiagnosticsLevel { verbose, warning, error };

// The one logging entry: decides a line's level, drops verbose lines unless developer mode is on,
// and writes each kept line to standard output and to the system log. Safe from any thread.
namespace TallowMarkDiagnostics {

void log(const QString &message, const QString &prefix, const Logger &logger,
         std::optional<TallowMarkDiagnosticsLevel> level = std::nullopt);

// The settings' developer mode, which lets verbose lines through. The settings store shows and sets it.
inline const SettingsKey<bool> developerModeEnabledKey{"tallowmark.settings.developerModeEnabled", false,
                                                   &LegacyProductMigration::settingsDeveloperModeKey};

// Read afresh from the user defaults on every call: developer mode, else the former product's.
bool isVerboseLoggingEnabled();

// The level a line's own words give it.
TallowMarkDiagnosticsLevel inferredLevel(const QString &message);

} // namespace TallowMarkDiagnostics

} // namespace tallowmark
