#pragma once

#include "core/EnumText.h"

#include <QString>
#include <QStringView>

namespace tallowmark {

// The pages of the settings window. The sidebar lists every page but debug; the window shows the
// About page for debug.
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

inline constexpr std::array<SettingsSection, 7> allSettingsSections = settingsSectionText.values();

// The sidebar's rows, top to bottom.
inline constexpr std::array<SettingsSection, 6> visibleSettingsSections{
    SettingsSection::general,    SettingsSection::triggers, SettingsSection::permissions,
    SettingsSection::appearance, SettingsSection::data,     SettingsSection::about};

inline QString rawValue(SettingsSection value) { return settingsSectionText.word(value); }

inline std::optional<SettingsSection> settingsSectionFromRawValue(QStringView raw)
{
    return settingsSectionText.parse(raw);
}

inline size_t qHash(SettingsSection value, size_t seed = 0) noexcept { return settingsSectionText.hash(value, seed); }

QString settingsSectionTitle(SettingsSection section);
QString settingsSectionSymbolName(SettingsSection section);

// The page the window shows for a section: About stands in for Debug.
inline SettingsSection shownSettingsSection(SettingsSection section)
{
    return section == SettingsSection::debug ? SettingsSection::about : section;
}

} // namespace tallowmark
