#pragma once

#include "onboarding/OnboardingFlow.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/OnboardingSetupTexts.h"
#include "platform/Logger.h"
#include "settings/SettingsSection.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>

#include <functional>
#include <optional>

namespace tallowmark {

class BrowserAutomationPermissionService;
class GlobalShortcutService;
class HotCornerService;
class OnboardingStateService;
class PermissionService;
class SettingsService;

// The first-run flow against the live services: it carries out the flow's transitions (log lines,
// the published step, permission requests, the hot-corner settings, the completion), derives what
// the pages show from the services' published state, and tells whenever that may have changed.
// It outlives the pages, so the user's place survives a page being rebuilt. Main thread only.
class OnboardingFlowController final : public QObject {
    Q_OBJECT

public:
    struct Services {
        OnboardingStateService &onboardingState;
        SettingsService &settings;
        PermissionService &permissions;
        BrowserAutomationPermissionService &browserPermission;
        HotCornerService &hotCorner;
        GlobalShortcutService &globalShortcut;
    };

    explicit OnboardingFlowController(Services services, QObject *parent = nullptr);

    const OnboardingFlow &flow() const { return m_flow; }
    OnboardingPermissionFacts permissionFacts() const;
    OnboardingViewState viewState() const;
    // The pages' actions, bound to this controller; they fall silent once it is gone.
    OnboardingPageActions pageActions();

    void advance();
    void goBack();
    void requestPermission(OnboardingPermission permission);
    void skipPermission(OnboardingPermission permission);
    // "Skip setup": the three skips, then on.
    void skipSetup();
    // A permission row's button: opens the settings where the permission is managed, or asks.
    void permissionAction(OnboardingPermission permission);
    void setHotCornerEnabled(bool enabled);
    void setHotCorner(HotCorner corner);
    void openTriggerSettings();
    // Records the completion and hands the finish to onFinishRequested, once.
    void finish(OnboardingDestination destination);

    // The flow came on screen, left it, or the application became active while it is shown.
    void appeared();
    void disappeared();
    void refreshPermissions();

    // A new flow from the welcome page, after a finished one.
    void restart();

    std::function<void(std::optional<SettingsSection>)> onOpenSettings;
    // Asks the user before a request that changes a setting of the whole session (website notes
    // turn on the desktop's accessibility switch) and hands the answer on, now or later: true to go
    // on. Unset, nothing is asked for.
    std::function<void(const QString &question, const QString &explanation, std::function<void(bool)> answered)> confirm;
    // The finish toward the destination is due; whoever owns the window carries it out.
    std::function<void(OnboardingDestination)> onFinishRequested;

signals:
    // What the pages show may have changed.
    void changed();

private:
    void carryOutRequest(OnboardingPermission permission);
    void publishStep();
    void logStepCompleted();
    void openSettings(SettingsSection section);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    Services m_services;
    OnboardingFlow m_flow;
    bool m_onScreen = false;
    Logger m_logger{QStringLiteral("Onboarding")};
};

} // namespace tallowmark
