#include "app/AppDelegate.h"

#include "app/AppServices.h"
#include "app/ApplicationMenu.h"
#include "app/MenuBarController.h"
#include "app/QuitQuestion.h"
#include "app/WindowCoordinator.h"
#include "overlay/GlobalShortcutService.h"
#include "overlay/HotCornerService.h"
#include "overlay/OnboardingStateService.h"
#include "overlay/OverlayContextSource.h"
#include "overlay/OverlayPanelRootView.h"
#include "overlay/OverlayWindowController.h"
#include "overlay/WidgetPanelFactory.h"
#include "platform/ApplicationAppearance.h"
#include "platform/BuildInfo.h"
#include "platform/DesktopSession.h"
#include "platform/DesktopCompositor.h"
#include "platform/HotKeyCenter.h"
#include "platform/InfoDictionary.h"
#include "platform/LoginItem.h"
#include "overlay/OverlayWindowController.h"
#include "platform/Pasteboard.h"
#include "platform/PanelWindowSystem.h"
#include "platform/PointerAndScreens.h"
#include "platform/PointerMotionWatch.h"
#include "platform/SystemAppearance.h"
#include "settings/DataTransfers.h"
#include "settings/SettingsService.h"
#include "store/MediaLeftoverSweep.h"
#include "store/TallowMarkBrandAssets.h"
#include "store/TallowMarkDefaultsMigration.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "views/TextFieldPaste.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"
#include "views/WindowSurface.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace tallowmark {

namespace {

const Logger &appLogger()
{
    static const Logger logger(QStringLiteral("App"));
    return logger;
}

void log(const QString &message)
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkApp]"), appLogger());
}

// Every window of ours carries its icon in every size the icon has; one large image would send a
// megabyte to the X server for each window made (the tray icon's and the card's among them).
QIcon windowIcon(const QImage &image)
{
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

} // namespace

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
}

AppDelegate::~AppDelegate()
{
    // A transfer still running is stopped (an import rolls back) before anything it uses goes.
    if (m_services)
        m_services->transfers.stopAndWait();
    m_menuBarController.reset();
    m_windowCoordinator.reset();
    qApp->removeEventFilter(&TextFieldPaste::shared());
}

void AppDelegate::applicationDidFinishLaunching()
{
    const DesktopSession &session = DesktopSession::current();
    log(QStringLiteral("session=") + session.kindName() + QStringLiteral(" desktop=")
        + (session.desktopName.isEmpty() ? QStringLiteral("unknown") : session.desktopName)
        + QStringLiteral(" platform=") + QGuiApplication::platformName());

    // 1. The former product's settings, before any service reads a key.
    UserDefaults &userDefaults = UserDefaults::standard();
    TallowMarkDefaultsMigration::migrateLegacyAppDomainIfNeeded(userDefaults);

    // 2. A tray program: no window at start and none in the taskbar until one is asked for, and
    // closing the last window never ends it.
    qApp->setQuitOnLastWindowClosed(false);

    // 13, ahead of the rest. The tray menu shows the shortcut's key, which the shortcut service
    // loads; it starts nothing yet.
    m_globalShortcutService = std::make_unique<GlobalShortcutService>(userDefaults, HotKeyCenter::shared());
    m_menuBarController = std::make_unique<MenuBarController>(
        *m_globalShortcutService,
        MenuBarController::Callbacks{action(&AppDelegate::showQuickCard), action(&AppDelegate::toggleQuickCard),
                                     action(&AppDelegate::showDashboard), action(&AppDelegate::showSettings),
                                     action(&AppDelegate::quit), action(&AppDelegate::showAbout)});
    QTimer::singleShot(0, this, &AppDelegate::finishLaunching);
}

void AppDelegate::finishLaunching()
{
    if (m_hasTerminated)
        return;
    UserDefaults &userDefaults = UserDefaults::standard();

    // 3. The application's icon, for its windows.
    if (const std::optional<QImage> &icon = TallowMarkBrandAssets::applicationIconImage())
        QApplication::setWindowIcon(windowIcon(*icon));
    // Windows are translucent only over a compositor, and follow it as it starts and stops; they
    // blur behind themselves where the compositor does so on request.
    WindowSurface::followCompositor(DesktopCompositor::shared());
    // The views animate unless the desktop asks for reduced motion. Its answer comes a moment
    // after the start, with motion on until then, and again whenever the user changes the setting.
    connect(&SystemAppearance::shared(), &SystemAppearance::reducesMotionChanged, this,
            [](bool reducesMotion) { ViewEnvironment::setMotionEnabled(!reducesMotion); });

    // A paste in any text field of any window reads the clipboard without waiting on the app that copied.
    qApp->installEventFilter(&TextFieldPaste::shared());

    // 4.
    configureMainMenu();

    // 5 to 8. The capture service, the store and its four repositories come from the composition
    // root; the onboarding state reads the settings migrated in step 1.
    m_services = std::make_unique<AppServices>();
    // Images no item named were moved aside rather than deleted: said once, where the user sees it.
    m_services->onMediaMovedAside = [self = QPointer<AppDelegate>(this)](int images) {
        if (!self || !self->m_menuBarController)
            return;
        self->m_menuBarController->showNotice(
            MediaLeftoverSweep::movedAsideTitle(), MediaLeftoverSweep::movedAsideSentence(images), [self] {
                if (self && self->m_windowCoordinator)
                    self->m_windowCoordinator->showSettings(SettingsSection::data);
            });
    };
    const InfoDictionary &info = InfoDictionary::main();
    const QString bundleIdentifier = info.bundleIdentifier().isEmpty() ? QString::fromUtf8(buildinfo::bundleIdentifier)
                                                                       : info.bundleIdentifier();
    m_onboardingStateService = std::make_unique<OnboardingStateService>(
        userDefaults, bundleIdentifier, TallowMarkReleaseConfiguration::resolvedShortVersion(), info.bundlePath());

    // 9. Both load their stored values; neither starts anything yet (the shortcut's came with the
    // tray icon).
    m_hotCornerService = std::make_unique<HotCornerService>(userDefaults, PointerAndScreens::shared(),
                                                            PointerMotionWatch::shared(), m_services->clock);

    // 10.
    m_dataTransfers = std::make_unique<ServiceDataTransfers>(m_services->exporter, m_services->importer);
    Workspace &workspace = m_services->workspace;
    m_settingsService = std::make_unique<SettingsService>(SettingsService::Collaborators{
        m_services->database, *m_hotCornerService, *m_onboardingStateService, *m_dataTransfers, userDefaults,
        m_services->fileManager, LoginItem::shared(), ApplicationAppearance::shared(), m_services->memoryChanges,
        m_services->transfers, workspace});

    // 11. Builds no window; installs the hot corner's hooks.
    m_overlayContextSource = std::make_unique<ActiveAppContextSource>(m_services->activeApp);
    m_panelFactory = std::make_unique<WidgetPanelFactory>(PanelWindowSystem::shared());
    const QPointer<AppDelegate> self(this);
    m_panelFactory->makeOverlayContent = [self]() -> QWidget * {
        // Called when the card's controller builds its panel, so the controller exists by then.
        if (!self)
            return nullptr;
        QWidget *content = makeOverlayPanelContent(self->m_windowCoordinator->overlayWindowController(),
                                                   &TallowMarkDiagnostics::isVerboseLoggingEnabled);
        // The application's keys work inside the card.
        self->attachApplicationCommands(*content);
        return content;
    };
    ActiveAppService &activeApp = m_services->activeApp;
    m_windowCoordinator = std::make_unique<WindowCoordinator>(
        WindowCoordinator::Services{
            activeApp,
            [&activeApp](OverlayTriggerSource source) { return activeApp.captureContextForTrigger(source); },
            *m_overlayContextSource, m_services->contexts, m_services->notes, m_services->attachments,
            m_services->projects, m_services->memoryChanges, m_services->mediaStorage, m_services->appIcons,
            m_services->linkMetadata, m_services->websiteIcons, m_services->browserAutomationPermission,
            *m_hotCornerService, *m_globalShortcutService, *m_settingsService, *m_onboardingStateService,
            PointerAndScreens::shared(), *m_panelFactory, m_services->workspace, Pasteboard::general(),
            userDefaults,
            [&database = m_services->database] {
                if (const std::shared_ptr<DatabaseQueue> queue = database.queue())
                    queue->releaseCachedPages();
            },
            &m_services->storeRecovery},
        WindowCoordinator::Callbacks{action(&AppDelegate::quit), [self](QWidget &window) {
                                         if (self)
                                             self->attachApplicationCommands(window);
                                     }});

    // 12.
    m_globalShortcutService->onShortcutPressed = action(&AppDelegate::toggleQuickCardFromShortcut);

    // 13 came first.

    // 14.
    m_services->activeApp.startMonitoring();
    m_hotCornerService->startMonitoring();
    m_globalShortcutService->start();
    // Once the start has settled, so that the first card shown, and the tray menu, need not wait for
    // the fonts.
    QTimer::singleShot(fontPreparationDelay, this, [this] {
        Theme::prepareFonts();
        if (m_menuBarController)
            m_menuBarController->styleMenu();
    });

    // 15.
    if (!m_onboardingStateService->hasCompletedOnboarding())
        m_windowCoordinator->showOnboarding(QStringLiteral("launch"));

    // What was asked for while the start was under way, in the order asked.
    for (const std::function<void()> &fn : std::exchange(m_afterLaunching, {}))
        fn();
}

void AppDelegate::afterLaunching(std::function<void()> fn)
{
    if (hasFinishedLaunching())
        fn();
    else
        m_afterLaunching.push_back(std::move(fn));
}

void AppDelegate::configureMainMenu()
{
    m_applicationMenu = std::make_unique<ApplicationMenu>(ApplicationMenu::Callbacks{
        action(&AppDelegate::showAbout), action(&AppDelegate::showSettings), action(&AppDelegate::quit)});
}

std::function<void()> AppDelegate::action(void (AppDelegate::*method)())
{
    return [self = QPointer<AppDelegate>(this), method] {
        if (self)
            self->afterLaunching([self, method] {
                if (self)
                    (self.data()->*method)();
            });
    };
}

void AppDelegate::attachApplicationCommands(QWidget &window)
{
    m_applicationMenu->attachTo(window);
}

void AppDelegate::applicationWillTerminate()
{
    if (m_hasTerminated)
        return;
    m_hasTerminated = true;
    m_afterLaunching.clear();
    if (!m_services)
        return;
    m_services->activeApp.stopMonitoring();
    m_hotCornerService->stopMonitoring();
    m_globalShortcutService->stop();
    // Quitting never waits for another program's lock: the store's workers give it up at once (what a
    // save could not store is in the kept-drafts file already).
    m_services->database.stopWaitingForOtherPrograms();
    // A recovery still running ends without keeping anything: the damaged store waits for the next run.
    m_services->storeRecovery.stop();
    // The store's background upkeep stops where it is (the next run goes on from there).
    m_services->storeUpkeep.stop();
    // An export or import still running stops and undoes what it did; quitting waits for it.
    m_services->transfers.stopAndWait();
    // Other workers are not waited for long (see main): what the card holds unsaved is kept first.
    if (OverlayWindowController *overlay = m_windowCoordinator ? m_windowCoordinator->builtOverlayWindowController() : nullptr)
        overlay->keepUnsavedWorkForQuit();
    m_services->database.returnToRollbackJournal();
    m_services->storeUpkeep.noteCleanEnd();
    log(QStringLiteral("terminated"));
}

void AppDelegate::applicationShouldHandleReopen()
{
    log(QStringLiteral("another start asked for the window"));
    afterLaunching([this] { m_windowCoordinator->showForAnotherStart(); });
}

void AppDelegate::applicationDroppedStaleRequest(const QByteArray &request)
{
    log(QStringLiteral("dropped a request whose sender no longer waits request=") + QString::fromLatin1(request));
}

void AppDelegate::applicationShouldToggleCard()
{
    log(QStringLiteral("the toggle-card command asked for the card"));
    afterLaunching([this] {
        m_windowCoordinator->openOverlayFromTrigger(OverlayTriggerSource::globalShortcut, std::nullopt, true);
    });
}

void AppDelegate::showQuickCard()
{
    m_windowCoordinator->openOverlayFromTrigger(OverlayTriggerSource::menuBar, std::nullopt, false);
}

void AppDelegate::toggleQuickCard()
{
    m_windowCoordinator->openOverlayFromTrigger(OverlayTriggerSource::menuBar, std::nullopt, true);
}

void AppDelegate::toggleQuickCardFromShortcut()
{
    // The press's X time lets the card take the keyboard.
    m_windowCoordinator->openOverlayFromTrigger(OverlayTriggerSource::globalShortcut, std::nullopt, true,
                                                m_globalShortcutService->lastPressTimestamp());
}

void AppDelegate::showDashboard()
{
    m_windowCoordinator->showDashboard(std::nullopt, QStringLiteral("menuBar"));
}

void AppDelegate::showAbout()
{
    m_windowCoordinator->showSettings(SettingsSection::about);
}

void AppDelegate::showSettings()
{
    m_windowCoordinator->showSettings(std::nullopt);
}

void AppDelegate::quit()
{
    const OverlayWindowController *overlay =
        m_windowCoordinator ? m_windowCoordinator->builtOverlayWindowController() : nullptr;
    if (overlay && overlay->hasDraftKeptNowhere()) {
        log(QStringLiteral("quit asked: a note whose save failed could be kept nowhere"));
        if (!QuitQuestion::askToQuitLosingDraft()) {
            log(QStringLiteral("quit held back; the program stays open"));
            return;
        }
    }
    QCoreApplication::quit();
}

} // namespace tallowmark

#include "moc_AppDelegate.cpp"
