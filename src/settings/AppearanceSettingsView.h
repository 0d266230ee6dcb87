#pragma once

#include "settings/CardStylePreference.h"
#include "settings/SettingsPageView.h"
#include "settings/ThemePreference.h"

#include <functional>
#include <vector>

namespace tallowmark {

class SettingsChoiceButton;
class ToggleSwitch;

// The Appearance page: the theme, the card style, reduced transparency and reduced motion. Each
// control reports the value picked; the page shows the values it is given.
class AppearanceSettingsView final : public SettingsPageView {
    Q_OBJECT

public:
    struct Props {
        ThemePreference themePreference = ThemePreference::system;
        CardStylePreference cardStylePreference = CardStylePreference::frosted;
        bool reduceTransparency = false;
        bool reduceMotion = false;
        SettingsSurface::Style surface;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void(ThemePreference)> onSetTheme;
        std::function<void(CardStylePreference)> onSetCardStyle;
        std::function<void(bool)> onSetReduceTransparency;
        std::function<void(bool)> onSetReduceMotion;
    };

    AppearanceSettingsView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    std::vector<std::pair<ThemePreference, SettingsChoiceButton *>> m_themes;
    std::vector<std::pair<CardStylePreference, SettingsChoiceButton *>> m_cardStyles;
    ToggleSwitch *m_reduceTransparency;
    ToggleSwitch *m_reduceMotion;
};

} // namespace tallowmark
