#pragma once

#include "core/EnumText.h"

namespace tallowmark {

// A page of the settings window; no section means the General page.
enum class SettingsSection { general, triggers, permissions, appearance, data, debug, about };

inline constexpr EnumText<SettingsSection, 7> settingsSectionText{{{
    {SettingsSection::general, "general"},
    {SettingsSection::triggers, "triggers"},
    {SettingsSection::permissions, "permissions"},
    {SettingsSection::appearance, "appearance"},
    {SettingsSection::data, "data"},
    {SettingsSection::debug, "debug"},
    {SettingsSection::about, "about"},
}}};

inline QString rawValue(SettingsSection value) { return settingsSectionText.word(value); }

} // namespace tallowmark
