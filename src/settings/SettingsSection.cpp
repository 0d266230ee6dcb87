#include "settings/SettingsSection.h"

#include "views/Symbols.h"

namespace tallowmark {

QString settingsSectionTitle(SettingsSection section)
{
    switch (section) {
    case SettingsSection::general: return QStringLiteral("General");
    case SettingsSection::triggers: return QStringLiteral("Triggers");
    case SettingsSection::permissions: return QStringLiteral("Permissions");
    case SettingsSection::appearance: return QStringLiteral("Appearance");
    case SettingsSection::data: return QStringLiteral("Data");
    case SettingsSection::debug: return QStringLiteral("Debug");
    case SettingsSection::about: return QStringLiteral("About");
    }
    return {};
}

QString settingsSectionSymbolName(SettingsSection section)
{
    switch (section) {
    case SettingsSection::general: return SymbolName::gearshape.toString();
    case SettingsSection::triggers: return SymbolName::cursorarrowMotionlinesClick.toString();
    case SettingsSection::permissions: return SymbolName::lockShield.toString();
    case SettingsSection::appearance: return SymbolName::sparklesTv.toString();
    case SettingsSection::data: return SymbolName::externaldrive.toString();
    case SettingsSection::debug: return SymbolName::ladybug.toString();
    case SettingsSection::about: return SymbolName::infoCircle.toString();
    }
    return {};
}

} // namespace tallowmark
