#pragma once

#include "settings/SettingsPageView.h"

#include <functional>
#include <optional>

namespace tallowmark {

class SettingsGroupTitle;
class SettingsRow;
class SettingsStatusBadge;
class ToggleSwitch;

// The General page: launch at login with its live state, the way back to the onboarding and to
// the dashboard, the version and Quit.
class GeneralSettingsView final : public SettingsPageView {
    Q_OBJECT

public:
    struct Props {
        bool launchAtLoginEnabled = false;
        // False while launch at login cannot be offered here.
        bool launchAtLoginAvailable = true;
        QString launchAtLoginStatusText;
        std::optional<QString> launchAtLoginHelperText;
        QString versionDisplay;
        SettingsFeedback feedback;
        SettingsSurface::Style surface;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void(bool)> onSetLaunchAtLogin;
        std::function<void()> onShowOnboarding;
        std::function<void()> onShowDashboard;
        std::function<void()> onQuit;
    };

    GeneralSettingsView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    ToggleSwitch &launchAtLoginSwitch() const { return *m_launchAtLogin; }
    SettingsStatusBadge &launchAtLoginBadge() const { return *m_badge; }

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    ToggleSwitch *m_launchAtLogin;
    SettingsRow *m_launchAtLoginRow;
    SettingsStatusBadge *m_badge;
    SettingsGroupTitle *m_appTitle;
    SettingsRow *m_versionRow;
};

} // namespace tallowmark
