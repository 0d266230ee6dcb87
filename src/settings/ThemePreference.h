#pragma once

#include "core/EnumText.h"
#include "settings/SettingsText.h"

#include <QString>

namespace tallowmark {

// How the whole application looks: as the desktop says, or always dark.
enum class ThemePreference { system, dark };

inline constexpr EnumText<ThemePreference, 2> themePreferenceText{{{
    {ThemePreference::system, "system"},
    {ThemePreference::dark, "dark"},
}}};

inline constexpr std::array<ThemePreference, 2> allThemePreferences = themePreferenceText.values();

inline QString rawValue(ThemePreference value) { return themePreferenceText.word(value); }

inline size_t qHash(ThemePreference value, size_t seed = 0) noexcept { return themePreferenceText.hash(value, seed); }

inline QString displayTitle(ThemePreference value)
{
    switch (value) {
    case ThemePreference::system: return SettingsText::tr("System");
    case ThemePreference::dark: return SettingsText::tr("Dark");
    }
    return {};
}

} // namespace tallowmark
