#pragma once

#include "settings/CardStylePreference.h"
#include "settings/ThemePreference.h"
#include "store/LegacyProductMigration.h"
#include "store/SettingsKey.h"
#include "store/TallowMarkDiagnostics.h"

namespace tallowmark {

// The settings store's seven preferences, in the order the former product's values are taken
// over in. A stored word that names no choice reads as the default and stays as it is.
namespace SettingsKeys {

inline const SettingsKey<ThemePreference, EnumSettingsValue<themePreferenceText>> themePreference{
    "tallowmark.settings.themePreference", ThemePreference::system, &LegacyProductMigration::settingsThemeKey};
inline const SettingsKey<CardStylePreference, EnumSettingsValue<cardStylePreferenceText>> cardStylePreference{
    "tallowmark.settings.cardStylePreference", CardStylePreference::frosted,
    &LegacyProductMigration::settingsCardStyleKey};
inline const SettingsKey<bool> reduceTransparency{"tallowmark.settings.reduceTransparency", false,
                                                  &LegacyProductMigration::settingsReduceTransparencyKey};
inline const SettingsKey<bool> reduceMotion{"tallowmark.settings.reduceMotion", false,
                                            &LegacyProductMigration::settingsReduceMotionKey};
// Diagnostics reads it on every log line.
inline const SettingsKey<bool> &developerModeEnabled = TallowMarkDiagnostics::developerModeEnabledKey;
inline const SettingsKey<bool> showContextInspector{"tallowmark.settings.showContextInspector", false,
                                                    &LegacyProductMigration::settingsShowContextInspectorKey};
inline const SettingsKey<bool> showLogs{"tallowmark.settings.showLogs", false,
                                        &LegacyProductMigration::settingsShowLogsKey};

// Copies each former value into its key while that key holds nothing, in the order above.
inline void takeOverLegacyValues(UserDefaults &defaults)
{
    themePreference.takeOverLegacyValue(defaults);
    cardStylePreference.takeOverLegacyValue(defaults);
    reduceTransparency.takeOverLegacyValue(defaults);
    reduceMotion.takeOverLegacyValue(defaults);
    developerModeEnabled.takeOverLegacyValue(defaults);
    showContextInspector.takeOverLegacyValue(defaults);
    showLogs.takeOverLegacyValue(defaults);
}

} // namespace SettingsKeys

} // namespace tallowmark
