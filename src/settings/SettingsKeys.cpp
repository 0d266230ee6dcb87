#include "settings/SettingsKeys.h"

#include "store/LegacyProductMigration.h"
#include "store/TallowMarkDiagnostics.h"

namespace tallowmark::SettingsKeys {

const ChoiceSettingsKey<ThemePreference, 2> themePreference{
    "tallowmark.settings.themePreference", &LegacyProductMigration::settingsThemeKey, ThemePreference::system,
    themePreferenceText};
const ChoiceSettingsKey<CardStylePreference, 2> cardStylePreference{
    "tallowmark.settings.cardStylePreference", &LegacyProductMigration::settingsCardStyleKey,
    CardStylePreference::frosted, cardStylePreferenceText};
const BoolSettingsKey reduceTransparency{"tallowmark.settings.reduceTransparency",
                                         &LegacyProductMigration::settingsReduceTransparencyKey};
const BoolSettingsKey reduceMotion{"tallowmark.settings.reduceMotion", &LegacyProductMigration::settingsReduceMotionKey};
const BoolSettingsKey developerModeEnabled{TallowMarkDiagnostics::developerModeEnabledKey,
                                           &LegacyProductMigration::settingsDeveloperModeKey};
const BoolSettingsKey showContextInspector{"tallowmark.settings.showContextInspector",
                                           &LegacyProductMigration::settingsShowContextInspectorKey};
const BoolSettingsKey showLogs{"tallowmark.settings.showLogs", &LegacyProductMigration::settingsShowLogsKey};

std::vector<std::pair<QString, QString>> formerKeyPairs()
{
    return {
        {themePreference.formerName(), themePreference.name()},
        {cardStylePreference.formerName(), cardStylePreference.name()},
        {reduceTransparency.formerName(), reduceTransparency.name()},
        {reduceMotion.formerName(), reduceMotion.name()},
        {developerModeEnabled.formerName(), developerModeEnabled.name()},
        {showContextInspector.formerName(), showContextInspector.name()},
        {showLogs.formerName(), showLogs.name()},
    };
}

} // namespace tallowmark::SettingsKeys
