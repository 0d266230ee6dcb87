#pragma once

#include "platform/Logger.h"
#include "store/LegacyProductMigration.h"
#include "store/SettingsKey.h"

#include <QString>

#include <optional>

namespace tallowmark {

class LogVolumeCap;

enum class TallowMarkDiagnosticsLevel { verbose, warning, error };

// The one logging entry: drops verbose lines unless developer mode is on, and writes each kept line
// to standard output and to the system log. Safe from any thread.
namespace TallowMarkDiagnostics {

// The level is the calling code's: a line without one is verbose. It is never read from the words
// of the message, which may hold a window title or what the user typed.
void log(const QString &message, const QString &prefix, const Logger &logger,
         std::optional<TallowMarkDiagnosticsLevel> level = std::nullopt);

// The bound on what is written, the program's own for the whole run; none (everything written) until
// one is installed, as in tests. nullptr removes it.
void installVolumeCap(LogVolumeCap *cap);

// The settings' developer mode, which lets verbose lines through. The settings store shows and sets it.
inline const SettingsKey<bool> developerModeEnabledKey{"tallowmark.settings.developerModeEnabled", false,
                                                   &LegacyProductMigration::settingsDeveloperModeKey};

// Read afresh from the user defaults on every call: developer mode, else the former product's.
bool isVerboseLoggingEnabled();

// Marks text from outside the program inside a line (a window title, a page title, a search query,
// what the user typed): it reaches the log only while developer mode is on; otherwise "<private>"
// stands in its place.
QString outside(const QString &text);
// The line as written: outside text kept (developer mode) or replaced by "<private>", marks removed.
QString writtenText(const QString &message, bool showOutsideText);

// A flag as the diagnostic lines write it.
inline QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace TallowMarkDiagnostics

} // namespace tallowmark
