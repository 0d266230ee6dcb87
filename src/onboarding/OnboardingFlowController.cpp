#include "onboarding/OnboardingFlowController.h"

#include "capture/BrowserAutomationPermissionService.h"
#include "capture/PermissionService.h"
#include "onboarding/OnboardingText.h"
#include "overlay/GlobalShortcutService.h"
#include "overlay/HotCornerService.h"
#include "overlay/OnboardingStateService.h"
#include "settings/SettingsService.h"
#include "store/TallowMarkDiagnostics.h"

#include <QPointer>

namespace tallowmark {

namespace {

QString logName(OnboardingPermission permission)
{
    switch (permission) {
    case OnboardingPermission::accessibility:
        return QStringLiteral("accessibility");
    case OnboardingPermission::websiteNotes:
        return QStringLiteral("websiteNotes");
    case OnboardingPermission::launchAtLogin:
        break;
    }
    return QStringLiteral("launchAtLogin");
}

} // namespace

OnboardingFlowController::OnboardingFlowController(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
    // Every page follows the services' published state.
    const auto notify = [this] { emit changed(); };
    connect(&m_services.settings, &SettingsService::launchAtLoginEnabledChanged, this, notify);
    connect(&m_services.settings, &SettingsService::launchAtLoginStatusChanged, this, notify);
    connect(&m_services.settings, &SettingsService::launchAtLoginHelperTextChanged, this, notify);
    connect(&m_services.permissions, &PermissionService::accessibilityGrantedChanged, this, notify);
    connect(&m_services.permissions, &PermissionService::hasRequestedAccessibilityPermissionChanged, this, notify);
    connect(&m_services.browserPermission, &BrowserAutomationPermissionService::browserURLAccessAvailableChanged, this,
            notify);
    connect(&m_services.browserPermission, &BrowserAutomationPermissionService::hasRequestedBrowserURLAccessChanged,
            this, notify);
    connect(&m_services.browserPermission, &BrowserAutomationPermissionService::lastFailureMessageChanged, this, notify);
    connect(&m_services.browserPermission, &BrowserAutomationPermissionService::pendingApprovalMessageChanged, this,
            notify);
    connect(&m_services.hotCorner, &HotCornerService::settingsChanged, this, notify);
    connect(&m_services.globalShortcut, &GlobalShortcutService::shortcutChanged, this, notify);
}

OnboardingPermissionFacts OnboardingFlowController::permissionFacts() const
{
    OnboardingPermissionFacts facts;
    facts.accessibilityGranted = m_services.permissions.accessibilityGranted();
    facts.hasRequestedAccessibilityPermission = m_services.permissions.hasRequestedAccessibilityPermission();
    facts.browserURLAccessAvailable = m_services.browserPermission.browserURLAccessAvailable();
    facts.hasRequestedBrowserURLAccess = m_services.browserPermission.hasRequestedBrowserURLAccess();
    facts.websiteFailureMessage = m_services.browserPermission.lastFailureMessage();
    facts.websitePendingMessage = m_services.browserPermission.pendingApprovalMessage();
    facts.accessibilitySwitchOn = m_services.browserPermission.isAccessibilitySwitchOn();
    facts.launchAtLoginEnabled = m_services.settings.launchAtLoginEnabled();
    facts.launchAtLoginStatus = m_services.settings.launchAtLoginStatus();
    facts.launchAtLoginHelperText = m_services.settings.launchAtLoginHelperText();
    return facts;
}

OnboardingViewState OnboardingFlowController::viewState() const
{
    const OnboardingFlow::State &flow = m_flow.state();
    const OnboardingPermissionFacts facts = permissionFacts();
    OnboardingViewState state;
    state.step = flow.step;
    for (const OnboardingPermission permission : allOnboardingPermissions)
        state.permissionRows[std::size_t(permission)] =
            OnboardingSetupTexts::permissionRow(permission, facts, m_flow.isSkipped(permission));
    const HotCornerSettings &hotCorner = m_services.hotCorner.settings();
    state.hotCornerEnabled = hotCorner.enabled;
    state.hotCornerText = OnboardingSetupTexts::hotCornerDisplayText(hotCorner);
    state.shortcutText = m_services.globalShortcut.shortcut().displayString();
    state.isFinishing = flow.isFinishing;
    state.finishDestination = flow.finishDestination;
    return state;
}

OnboardingPageActions OnboardingFlowController::pageActions()
{
    // Each action reaches this controller while it exists, whatever page called it.
    const QPointer<OnboardingFlowController> self(this);
    const auto bind = [self](auto action) {
        return [self, action](auto... arguments) {
            if (self)
                (self.data()->*action)(arguments...);
        };
    };
    OnboardingPageActions actions;
    actions.onBack = bind(&OnboardingFlowController::goBack);
    actions.onContinue = bind(&OnboardingFlowController::advance);
    actions.onSkipSetup = bind(&OnboardingFlowController::skipSetup);
    actions.onPermissionAction = bind(&OnboardingFlowController::permissionAction);
    actions.onHotCornerEnabled = bind(&OnboardingFlowController::setHotCornerEnabled);
    actions.onHotCornerCorner = bind(&OnboardingFlowController::setHotCorner);
    actions.onOpenTriggerSettings = bind(&OnboardingFlowController::openTriggerSettings);
    actions.onFinish = bind(&OnboardingFlowController::finish);
    return actions;
}

void OnboardingFlowController::advance()
{
    logStepCompleted();
    if (!m_flow.advance())
        return;
    publishStep();
    emit changed();
}

void OnboardingFlowController::goBack()
{
    if (!m_flow.goBack())
        return;
    publishStep();
    emit changed();
}

void OnboardingFlowController::requestPermission(OnboardingPermission permission)
{
    if (!OnboardingSetupTexts::canRequest(permission, permissionFacts()))
        return;
    // Website notes turn on the accessibility switch of the whole session: the user says yes first.
    if (permission == OnboardingPermission::websiteNotes) {
        if (!confirm)
            return;
        QPointer<OnboardingFlowController> self(this);
        confirm(OnboardingText::tr("Turn on website notes?"), BrowserAutomationPermissionService::switchExplanation(),
                [self, permission](bool yes) {
                    if (self && yes)
                        self->carryOutRequest(permission);
                });
        return;
    }
    carryOutRequest(permission);
}

void OnboardingFlowController::carryOutRequest(OnboardingPermission permission)
{
    // The state may have changed while the user was asked.
    const OnboardingPermissionFacts facts = permissionFacts();
    if (!OnboardingSetupTexts::canRequest(permission, facts))
        return;
    m_flow.request(permission, facts);
    emit changed();
    log(QStringLiteral("permission requested; permission=") + logName(permission));
    switch (permission) {
    case OnboardingPermission::accessibility:
        // Asked before: finish in the desktop's pane, or, where there is none, check again as the
        // settings' "Check Again" does.
        if (facts.hasRequestedAccessibilityPermission && m_services.permissions.openAccessibilitySettings())
            return;
        m_services.permissions.requestAccessibilityPermission();
        return;
    case OnboardingPermission::websiteNotes:
        m_services.browserPermission.requestWebsiteNotesPermission();
        return;
    case OnboardingPermission::launchAtLogin:
        m_services.settings.setLaunchAtLoginEnabled(true);
        return;
    }
}

void OnboardingFlowController::skipPermission(OnboardingPermission permission)
{
    if (!m_flow.skip(permission, permissionFacts()))
        return;
    log(QStringLiteral("permission skipped; permission=") + logName(permission), TallowMarkDiagnosticsLevel::warning);
    emit changed();
}

void OnboardingFlowController::skipSetup()
{
    for (const OnboardingPermission permission : allOnboardingPermissions)
        skipPermission(permission);
    advance();
}

void OnboardingFlowController::permissionAction(OnboardingPermission permission)
{
    // Decided when pressed, on the state of that moment.
    if (const std::optional<SettingsSection> section =
            OnboardingSetupTexts::actionSettingsSection(permission, permissionFacts())) {
        openSettings(*section);
        return;
    }
    requestPermission(permission);
}

void OnboardingFlowController::setHotCornerEnabled(bool enabled)
{
    HotCornerSettings settings = m_services.hotCorner.settings();
    settings.enabled = enabled;
    m_services.hotCorner.updateSettings(settings);
}

void OnboardingFlowController::setHotCorner(HotCorner corner)
{
    HotCornerSettings settings = m_services.hotCorner.settings();
    settings.corner = corner;
    m_services.hotCorner.updateSettings(settings);
}

void OnboardingFlowController::openTriggerSettings()
{
    openSettings(SettingsSection::triggers);
}

void OnboardingFlowController::finish(OnboardingDestination destination)
{
    if (!m_flow.beginFinish(destination))
        return;
    emit changed();
    logStepCompleted();
    // Recorded before the window goes away.
    m_services.onboardingState.markCompleted();
    if (onFinishRequested)
        onFinishRequested(destination);
}

void OnboardingFlowController::appeared()
{
    m_onScreen = true;
    publishStep();
    refreshPermissions();
}

void OnboardingFlowController::disappeared()
{
    m_onScreen = false;
    m_services.onboardingState.setCurrentVisibleStep(std::nullopt);
}

void OnboardingFlowController::refreshPermissions()
{
    PermissionService &permissions = m_services.permissions;
    if (!permissions.checkAccessibilityPermission(false) && permissions.hasRequestedAccessibilityPermission())
        permissions.startAccessibilityPolling(QStringLiteral("ui-refresh"));
    m_services.settings.refreshLaunchAtLoginStatus();
    m_services.settings.refreshStorageSummary();
}

void OnboardingFlowController::restart()
{
    m_flow = OnboardingFlow();
    if (m_onScreen)
        publishStep();
    emit changed();
}

void OnboardingFlowController::publishStep()
{
    if (m_onScreen)
        m_services.onboardingState.setCurrentVisibleStep(visibleStep(m_flow.step()));
}

void OnboardingFlowController::logStepCompleted()
{
    m_services.onboardingState.logStepCompleted(visibleStep(m_flow.step()));
}

void OnboardingFlowController::openSettings(SettingsSection section)
{
    if (onOpenSettings)
        onOpenSettings(section);
}

void OnboardingFlowController::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkOnboarding]"), m_logger, level);
}

} // namespace tallowmark

#include "moc_OnboardingFlowController.cpp"
