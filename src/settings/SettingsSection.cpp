#include "settings/SettingsSection.h"

#include "settings/SettingsText.h"
#include "views/Symbols.h"

namespace tallowmark {

QString settingsSectionTitle(SettingsSection section)
{
    switch (section) {
    case SettingsSection::general: return SettingsText::tr("General");
    case SettingsSection::triggers: return SettingsText::tr("Triggers");
    case SettingsSection::permissions: return SettingsText::tr("Permissions");
    case SettingsSection::appearance: return SettingsText::tr("Appearance");
    case SettingsSection::data: return SettingsText::tr("Data");
    case SettingsSection::debug: return SettingsText::tr("Debug");
    case SettingsSection::about: return SettingsText::tr("About");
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
