#pragma once

#include <QObject>

#include <memory>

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
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(QObject *parent = nullptr);
    // Ends the transfers (a running export or import is stopped and undone), then releases
    // everything, windows first.
    ~AppDelegate() override;

    // The start-up sequence; once, with the application object made.
    void applicationDidFinishLaunching();
    // The shut-down steps; run when the application is about to quit.
    void applicationWillTerminate();
    // Another start of the program handed its request over.
    void applicationShouldHandleReopen();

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
    void configureMainMenu();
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
    bool m_hasTerminated = false;
};

} // namespace tallowmark
