#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tallowmark {

class AppServices;
class ApplicationMenu;
class GlobalShortcutService;
class HotCornerService;
class MenuBarController;
class OnboardingStateService;
class OverlayContextSource;
class ServiceDataTransfers;
class SettingsService;
class WidgetPanelFactory;
class WindowCoordinator;

// The application's delegate: builds the whole running program once at launch, in a fixed order,
// holds every long-lived object until the process ends, and stops the monitors when it ends.
// Closing windows never ends the program; only Quit does. Main thread only.
//
// The tray icon comes first and the rest a moment later, once the event loop has sent the icon
// to the tray: on a busy machine opening a large store and making the windows' icons would keep
// the tray empty for a while. A command that arrives in between runs once the rest is built.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    // After the start, how long before the fonts are loaded ahead of the first card.
    static constexpr std::chrono::milliseconds fontPreparationDelay{1000};

    explicit AppDelegate(QObject *parent = nullptr);
    // Ends the transfers (a running export or import is stopped and undone), then releases
    // everything, windows first.
    ~AppDelegate() override;

    // The start-up sequence; once, with the application object made. Builds the tray icon and
    // leaves the rest to the event loop's next turn (see hasFinishedLaunching).
    void applicationDidFinishLaunching();
    // Whether the whole program is built: the services, the windows' coordinator, the monitors.
    bool hasFinishedLaunching() const { return m_windowCoordinator != nullptr; }
    // The shut-down steps; run when the application is about to quit.
    void applicationWillTerminate();
    // Another start of the program handed its request over.
    void applicationShouldHandleReopen();
    // `tallowmark --toggle-card` asked for the card: toggled as the shortcut toggles it.
    void applicationShouldToggleCard();
    // A request that came in while the program was stopped, whose sender gave up on it meanwhile.
    void applicationDroppedStaleRequest(const QByteArray &request);

    // Empty until launching has finished.
    AppServices *services() const { return m_services.get(); }
    OnboardingStateService *onboardingStateService() const { return m_onboardingStateService.get(); }
    HotCornerService *hotCornerService() const { return m_hotCornerService.get(); }
    GlobalShortcutService *globalShortcutService() const { return m_globalShortcutService.get(); }
    SettingsService *settingsService() const { return m_settingsService.get(); }
    WindowCoordinator *windowCoordinator() const { return m_windowCoordinator.get(); }
    MenuBarController *menuBarController() const { return m_menuBarController.get(); }
    ApplicationMenu *applicationMenu() const { return m_applicationMenu.get(); }

private:
    // The start after the tray icon.
    void finishLaunching();
    // Runs fn now when launching has finished, else right after it.
    void afterLaunching(std::function<void()> fn);
    void configureMainMenu();
    // A callback of the delegate's own that does nothing once the delegate is gone.
    std::function<void()> action(void (AppDelegate::*method)());
    // The application's commands and their keys join the window.
    void attachApplicationCommands(QWidget &window);

    // The commands of the status item, the global shortcut and the application.
    void showQuickCard();
    void toggleQuickCard();
    void toggleQuickCardFromShortcut();
    void showDashboard();
    void showAbout();
    void showSettings();
    void quit();

    std::unique_ptr<ApplicationMenu> m_applicationMenu;
    // The capture service, the store and its four repositories, and the transfers.
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<OnboardingStateService> m_onboardingStateService;
    std::unique_ptr<HotCornerService> m_hotCornerService;
    std::unique_ptr<GlobalShortcutService> m_globalShortcutService;
    std::unique_ptr<ServiceDataTransfers> m_dataTransfers;
    std::unique_ptr<SettingsService> m_settingsService;
    std::unique_ptr<OverlayContextSource> m_overlayContextSource;
    std::unique_ptr<WidgetPanelFactory> m_panelFactory;
    std::unique_ptr<WindowCoordinator> m_windowCoordinator;
    std::unique_ptr<MenuBarController> m_menuBarController;
    std::vector<std::function<void()>> m_afterLaunching;
    bool m_hasTerminated = false;
};

} // namespace tallowmark
