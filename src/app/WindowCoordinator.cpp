#include "app/WindowCoordinator.h"

#include "app/TriggerRouting.h"
#include "capture/ActiveAppService.h"
#include "dashboard/DashboardWindow.h"
#include "dashboard/DashboardWindowController.h"
#include "onboarding/OnboardingWindowController.h"
#include "overlay/HotCornerService.h"
#include "overlay/OnboardingStateService.h"
#include "overlay/OverlayPanelRootView.h"
#include "overlay/OverlayWindowController.h"
#include "overlay/ScreenLocator.h"
#include "platform/FreedMemory.h"
#include "settings/SettingsWindowController.h"
#include "store/KeptDraftFile.h"
#include "store/TallowMarkDiagnostics.h"
#include "views/ImageCache.h"
#include "views/PlatformTexts.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace tallowmark {

namespace {

// The tray icon's own window sits inside the tray, where its geometry is not a place on the desktop.
bool isDesktopWindow(const QWidget &window)
{
    return window.windowType() == Qt::Popup || !window.windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

} // namespace

WindowCoordinator::WindowCoordinator(Services services, Callbacks callbacks, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_callbacks(std::move(callbacks))
{
    installHotCornerHooks();
    m_settingsRelease.setSingleShot(true);
    m_settingsRelease.setInterval(settingsReleaseDelay);
    connect(&m_settingsRelease, &QTimer::timeout, this, &WindowCoordinator::releaseHiddenSettings);
}

WindowCoordinator::~WindowCoordinator() = default;

void WindowCoordinator::installHotCornerHooks()
{
    HotCornerService &hotCorner = m_services.hotCornerService;
    const QPointer<WindowCoordinator> self(this);
    // A card never opened is not visible: asking builds nothing.
    hotCorner.isOverlayVisible = [self] {
        return self && self->m_overlayWindowController && self->m_overlayWindowController->isShowingOrPresenting();
    };
    hotCorner.shouldIgnoreTriggers = [] { return hasVisibleKeyWindow(); };
    hotCorner.isPointOverTallowMarkOwnedWindow = [self](const QPointF &point) {
        return self && self->isPointInsideTallowMarkOwnedWindows(point);
    };
    hotCorner.onTrigger = [self](const HotCornerActivation &activation) {
        if (self)
            self->openOverlayFromTrigger(OverlayTriggerSource::hotCorner, activation, false);
    };
}

OverlayWindowController &WindowCoordinator::overlayWindowController()
{
    if (m_overlayWindowController)
        return *m_overlayWindowController;
    const QPointer<WindowCoordinator> self(this);
    OverlayWindowController::Callbacks callbacks;
    callbacks.onOpenDashboard = [self] {
        if (self)
            self->showDashboard(std::nullopt, QStringLiteral("overlay"));
    };
    callbacks.onShowSettings = [self] {
        if (self)
            self->showSettings(std::nullopt);
    };
    callbacks.onDidHide = [self] {
        if (self)
            self->m_services.hotCornerService.beginCooldown();
    };
    callbacks.makeMediaPreviewContent = &makeMediaPreviewPanelContent;
    m_overlayWindowController = std::make_unique<OverlayWindowController>(
        OverlayWindowController::Services{m_services.contextSource, m_services.contextRepository,
                                          m_services.noteRepository, m_services.attachmentRepository,
                                          m_services.projectRepository, m_services.mediaStorageService,
                                          m_services.linkMetadataService, m_services.websiteIconService,
                                          m_services.pointerAndScreens, m_services.panelFactory,
                                          m_services.pasteboard, m_services.workspace,
                                          KeptDraftFile::userStateFolder()},
        std::move(callbacks));
    m_overlayWindowController->setStoreRecovery(m_services.storeRecovery);
    return *m_overlayWindowController;
}

// --- Triggers ---

void WindowCoordinator::openOverlayFromTrigger(OverlayTriggerSource source,
                                               const std::optional<HotCornerActivation> &activation,
                                               bool togglesWhenVisible, quint32 userTime)
{
    TriggerRoutingState state;
    state.onboardingWindowVisible = isOnboardingWindowVisible();
    state.onboardingStep = m_services.onboardingStateService.currentVisibleStep();
    state.presentationState = m_overlayWindowController ? m_overlayWindowController->presentationState()
                                                        : OverlayPresentationState::closed;
    state.togglesWhenVisible = togglesWhenVisible;
    const TriggerAction action = routeTrigger(state);
    if (action == TriggerAction::bringOnboardingForward) {
        showOnboarding(rawValue(source));
        return;
    }

    const QString sourceText = QStringLiteral("source=") + rawValue(source);
    logTriggerEvent(sourceText + QStringLiteral(" state=") + rawValue(state.presentationState));
    if (action == TriggerAction::captureAndOpen) {
        captureAndOpen(source, activation, userTime);
        return;
    }
    if (action == TriggerAction::hideOverlay)
        overlayWindowController().hideOverlay();
    if (const auto ending = triggerDecisionLineEnding(action, state.presentationState))
        logTriggerEvent(sourceText + *ending);
}

void WindowCoordinator::captureAndOpen(OverlayTriggerSource source,
                                       const std::optional<HotCornerActivation> &activation, quint32 userTime)
{
    const QString sourceText = QStringLiteral("source=") + rawValue(source);
    const OverlayContextCapture capture = m_services.captureContextForTrigger(source);
    const std::optional<ResolvedContext> &target = capture.lockedContext ? capture.lockedContext : capture.liveContext;
    if (!target) {
        logTriggerEvent(sourceText + QStringLiteral(" open skipped; no valid target context"), TallowMarkDiagnosticsLevel::warning);
        return;
    }
    // Said on the card itself, so that a note filed under the fallback is no surprise.
    overlayWindowController().setFrontmostNotice(
        capture.frontmostUnreadable ? std::optional(PlatformTexts::text(u"The app in front cannot be read.")) : std::nullopt);
    // The configured corner for every source; the corner that fired and its screen only from the hot corner.
    const bool opened = overlayWindowController().openOverlay(
        capture.lockedContext, capture.liveContext, source, m_services.hotCornerService.settings().corner,
        activation ? std::optional(activation->corner) : std::nullopt,
        activation ? std::optional(activation->screen) : std::nullopt, userTime);
    if (opened) {
        logTriggerEvent(sourceText + QStringLiteral(" opened context=") + target->contextKey
                        + QStringLiteral(" resolutionSource=") + rawValue(capture.resolutionSource));
    } else {
        logTriggerEvent(sourceText + QStringLiteral(" ignored; overlay controller rejected open"));
    }
}

void WindowCoordinator::logTriggerEvent(const QString &line, TallowMarkDiagnosticsLevel level)
{
    if (m_lastTriggerLogSignature == line)
        return;
    m_lastTriggerLogSignature = line;
    TallowMarkDiagnostics::log(line, QStringLiteral("[TallowMarkTrigger]"), m_triggerLogger, level);
}

// --- The other windows ---

DashboardWindowController &WindowCoordinator::dashboardWindowController()
{
    if (m_dashboardWindowController)
        return *m_dashboardWindowController;
    const QPointer<WindowCoordinator> self(this);
    m_dashboardWindowController = std::make_unique<DashboardWindowController>(
        DashboardServices{m_services.contextRepository, m_services.noteRepository, m_services.attachmentRepository,
                          m_services.memoryChanges, m_services.pasteboard, m_services.workspace,
                          m_services.mediaStorageService, imageCache(), m_services.appIconService,
                          m_services.userDefaults, &TallowMarkDiagnostics::isVerboseLoggingEnabled,
                          [&activeApp = m_services.activeAppService] { return activeApp.hasMetUnreadableFrontmost(); },
                          m_services.releaseStoreMemory, [self](QWidget &window) {
                              if (self)
                                  self->windowBuilt(window);
                          }},
        [self] {
            if (self)
                self->showSettings(std::nullopt);
        });
    m_dashboardWindowController->controller().setStoreRecovery(m_services.storeRecovery);
    return *m_dashboardWindowController;
}

SettingsWindowController &WindowCoordinator::settingsWindowController()
{
    if (m_settingsWindowController)
        return *m_settingsWindowController;
    const QPointer<WindowCoordinator> self(this);
    SettingsWindowController::Callbacks callbacks;
    callbacks.onShowOnboarding = [self] {
        if (self)
            self->showOnboarding(QStringLiteral("settings"));
    };
    callbacks.onShowDashboard = [self] {
        if (self)
            self->showDashboard(std::nullopt, QStringLiteral("settings"));
    };
    callbacks.onQuit = [self] {
        if (self && self->m_callbacks.onQuit)
            self->m_callbacks.onQuit();
    };
    m_settingsWindowController = std::make_unique<SettingsWindowController>(
        SettingsWindowController::Services{m_services.activeAppService, m_services.hotCornerService,
                                           m_services.globalShortcutService, m_services.settingsService,
                                           m_services.browserPermissionService, m_services.workspace},
        std::move(callbacks));
    windowBuilt(m_settingsWindowController->window());
    m_settingsWindow = &m_settingsWindowController->window();
    m_settingsWindow->installEventFilter(this);
    return *m_settingsWindowController;
}

bool WindowCoordinator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_settingsWindow) {
        if (event->type() == QEvent::Hide)
            m_settingsRelease.start();
        else if (event->type() == QEvent::Show)
            m_settingsRelease.stop();
    }
    return QObject::eventFilter(watched, event);
}

void WindowCoordinator::releaseHiddenSettings()
{
    if (!m_settingsWindowController)
        return;
    const QWidget &window = m_settingsWindowController->window();
    if (window.isVisible())
        return;
    const auto log = [this](const QString &message) {
        TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkSettings]"), m_settingsLogger);
    };
    for (const QWidget *child : window.findChildren<QWidget *>()) {
        if (child->isWindow() && child->isVisible()) {
            log(QStringLiteral("hidden window kept; a sheet of it is open"));
            return;
        }
    }
    m_settingsWindow = nullptr;
    m_settingsWindowController.reset();
    log(QStringLiteral("hidden window let go"));
    // After the pages' deferred deletions have run.
    QTimer::singleShot(0, this, [] { FreedMemory::giveBack(); });
}

ImageCache &WindowCoordinator::imageCache()
{
    if (!m_imageCache)
        m_imageCache = std::make_unique<ImageCache>();
    return *m_imageCache;
}

void WindowCoordinator::windowBuilt(QWidget &window)
{
    if (m_callbacks.onWindowBuilt)
        m_callbacks.onWindowBuilt(window);
}

void WindowCoordinator::showDashboard(const std::optional<QString> &contextId, const QString &source)
{
    logDashboard(QStringLiteral("open requested source=") + source + QStringLiteral(" contextId=")
                 + contextId.value_or(QStringLiteral("nil")));
    // The card closes first; its hide starts the hot corner's cooldown.
    if (m_overlayWindowController)
        m_overlayWindowController->hideOverlay();
    dashboardWindowController().show(contextId, source);
}

void WindowCoordinator::showSettings(std::optional<SettingsSection> section)
{
    settingsWindowController().show(section);
}

OnboardingWindowController &WindowCoordinator::onboardingWindowController()
{
    if (m_onboardingWindowController)
        return *m_onboardingWindowController;
    const QPointer<WindowCoordinator> self(this);
    OnboardingWindowController::Callbacks callbacks;
    callbacks.onOpenSettings = [self](std::optional<SettingsSection> section) {
        if (self)
            self->showSettings(section);
    };
    // The window has closed by now, so the trigger gate lets the card open.
    callbacks.onFinishOnboarding = [self] {
        if (self)
            self->openOverlayFromTrigger(OverlayTriggerSource::onboarding, std::nullopt, false);
    };
    callbacks.onOpenDashboard = [self] {
        if (self)
            self->showDashboard(std::nullopt, QStringLiteral("onboarding"));
    };
    callbacks.onWindowBuilt = [self](QWidget &window) {
        if (self)
            self->windowBuilt(window);
    };
    m_onboardingWindowController = std::make_unique<OnboardingWindowController>(
        OnboardingFlowController::Services{m_services.onboardingStateService, m_services.settingsService,
                                           m_services.activeAppService.permissionService(),
                                           m_services.browserPermissionService, m_services.hotCornerService,
                                           m_services.globalShortcutService},
        m_services.workspace, m_services.userDefaults, std::move(callbacks));
    return *m_onboardingWindowController;
}

void WindowCoordinator::showOnboarding(const QString &source)
{
    onboardingWindowController().show(source);
}

bool WindowCoordinator::isOnboardingWindowVisible() const
{
    // A window never built is not visible: asking builds nothing.
    return m_onboardingWindowController && m_onboardingWindowController->isVisible();
}

void WindowCoordinator::showForAnotherStart()
{
    // The dashboard is the program's main window.
    showDashboard(std::nullopt, QStringLiteral("reopen"));
}

void WindowCoordinator::logDashboard(const QString &message) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkDashboard]"), m_dashboardLogger);
}

// --- The hot corner's questions ---

bool WindowCoordinator::isPointInsideTallowMarkOwnedWindows(const QPointF &point) const
{
    if (m_overlayWindowController && m_overlayWindowController->containsTallowMarkOwnedWindow(point))
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&point](const QWidget *window) {
        return window->isVisible() && isDesktopWindow(*window)
            && ScreenLocator::contains(QRectF(window->frameGeometry()), point);
    });
}

bool WindowCoordinator::hasVisibleKeyWindow()
{
    const QWidget *keyWindow = QApplication::activeWindow();
    return keyWindow && keyWindow->isVisible();
}

} // namespace tallowmark

#include "moc_WindowCoordinator.cpp"
