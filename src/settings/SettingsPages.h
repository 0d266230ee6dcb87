#pragma once

#include "capture/ContextLayerResolver.h"
#include "settings/AboutSettingsView.h"
#include "settings/AppearanceSettingsView.h"
#include "settings/DataSettingsView.h"
#include "settings/DebugSettingsView.h"
#include "settings/GeneralSettingsView.h"
#include "settings/PermissionSettingsView.h"
#include "settings/SettingsSection.h"
#include "settings/TriggerSettingsView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tallowmark {

class ActiveAppService;
class BrowserAutomationPermissionService;
class GlobalShortcutService;
class HotCornerService;
class SettingsService;
class Workspace;

// Builds the settings pages bound to the services they show: each page starts with the services'
// values, follows every change of them, and hands every action to the service that owns it.
class SettingsPages final {
public:
    struct Services {
        ActiveAppService &activeApp;
        HotCornerService &hotCorner;
        GlobalShortcutService &globalShortcut;
        SettingsService &settings;
        BrowserAutomationPermissionService &browserPermission;
        // Opens the product's web site.
        Workspace &workspace;
    };

    // What leaves the window: the other windows, and quitting.
    struct Callbacks {
        std::function<void()> onShowOnboarding;
        std::function<void()> onShowDashboard;
        std::function<void()> onQuit;
        // The refusal of a key while recording a shortcut; the desktop's bell when unset.
        std::function<void()> beep;
        // Asks the user before a change that reaches beyond this program (the desktop's accessibility
        // switch) or cannot be undone (emptying Removed Media) and hands the answer on: true to go on.
        // A sheet over the page's window when unset.
        std::function<void(const QString &question, const QString &explanation, std::function<void(bool)> answered)>
            confirm;
    };

    SettingsPages(Services services, Callbacks callbacks);

    // The question confirm asks when unset: a sheet over the window with "Turn On" under the
    // explanation; answered with false at once when there is no window.
    static void askToTurnOn(QWidget *window, const QString &question, const QString &explanation,
                            std::function<void(bool)> answered);

    // The page the window shows for the section (About for Debug); the caller owns it.
    QWidget *build(SettingsSection section);
    // No section of the window shows this page.
    DebugSettingsView *buildDebugPage();

    // Each page's values, read from the services now.
    SettingsSurface::Style surfaceStyle() const;
    // The last report, on the page it belongs to: the page that was on screen when it came, or
    // any page for a report made while none was.
    SettingsFeedback feedback(SettingsSection page) const;
    GeneralSettingsView::Props generalProps() const;
    AppearanceSettingsView::Props appearanceProps() const;
    TriggerSettingsView::Props triggerProps() const;
    PermissionSettingsView::Props permissionProps() const;
    DataSettingsView::Props dataProps() const;
    DebugSettingsView::Props debugProps();
    AboutSettingsView::Props aboutProps() const;

    // The Accessibility state is checked whenever the Permissions page comes on screen and whenever
    // the application becomes active while it shows; a pending request polls again.
    void refreshAccessibility();

private:
    template <typename View>
    View *bind(View *view, std::initializer_list<QObject *> sources, std::function<typename View::Props()> props);

    QWidget *buildSection(SettingsSection section);
    QWidget *buildGeneral();
    QWidget *buildAppearance();
    QWidget *buildTriggers();
    QWidget *buildPermissions();
    QWidget *buildData();
    QWidget *buildAbout();

    Services m_services;
    Callbacks m_callbacks;
    ContextLayerResolver m_layers;
    QPointer<QWidget> m_shownPage;
    SettingsSection m_shownSection = SettingsSection::general;
    std::optional<SettingsSection> m_feedbackSection;
    // The Permissions page says once in the session that an app in front could not be read: the
    // first page built after a card met one keeps the line, later ones do not.
    bool m_saidUnreadableFrontmost = false;
    std::optional<QString> m_frontmostNotice;
    // The page came while windows could not be read: the line goes once they can.
    bool m_frontmostNoticeUntilGranted = false;
    // Context of the connections to the services; they end with the pages.
    std::unique_ptr<QObject> m_connections = std::make_unique<QObject>();
};

} // namespace tallowmark
