#pragma once

#include "core/OverlayContextCapture.h"
#include "core/OverlayTriggerSource.h"
#include "overlay/HotCornerActivation.h"
#include "platform/Logger.h"
#include "settings/SettingsSection.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tallowmark {

class ActiveAppService;
class AppIconService;
class AttachmentRepository;
class BrowserAutomationPermissionService;
class ContextRepository;
class DashboardWindowController;
class GlobalShortcutService;
class HotCornerService;
class ImageCache;
class StoreRecoveryAction;
class LinkMetadataService;
class MediaStorageService;
class MemoryChangeNotifier;
class NoteRepository;
class OnboardingStateService;
class OnboardingWindowController;
class OverlayContextSource;
class OverlayWindowController;
class PanelFactory;
class Pasteboard;
class PointerAndScreens;
class ProjectRepository;
class SettingsService;
class SettingsWindowController;
class UserDefaults;
class WebsiteIconService;
class Workspace;

// The one way into the program's windows. Receives every trigger of the quick card and decides by
// the onboarding window and the card's state whether to capture and open, hide or ignore; builds
// each window on its first use and keeps it; wires the windows' requests to each other; answers the
// hot corner's questions. Main thread only; lives until the program ends.
class WindowCoordinator final : public QObject {
    Q_OBJECT

public:
    // Every object the coordinator takes; none is owned, all outlive it.
    struct Services {
        ActiveAppService &activeAppService;
        // A fresh capture for one trigger (the capture service's, or a test's).
        std::function<OverlayContextCapture(OverlayTriggerSource)> captureContextForTrigger;
        // The live context the open card follows.
        OverlayContextSource &contextSource;
        ContextRepository &contextRepository;
        NoteRepository &noteRepository;
        AttachmentRepository &attachmentRepository;
        ProjectRepository &projectRepository;
        MemoryChangeNotifier &memoryChanges;
        MediaStorageService &mediaStorageService;
        AppIconService &appIconService;
        LinkMetadataService &linkMetadataService;
        WebsiteIconService &websiteIconService;
        BrowserAutomationPermissionService &browserPermissionService;
        HotCornerService &hotCornerService;
        GlobalShortcutService &globalShortcutService;
        SettingsService &settingsService;
        OnboardingStateService &onboardingStateService;
        // The desktop.
        PointerAndScreens &pointerAndScreens;
        // Builds the card's panels.
        PanelFactory &panelFactory;
        Workspace &workspace;
        Pasteboard &pasteboard;
        // Where windows remember their frames.
        UserDefaults &userDefaults;
        // Lets go of the store's cached pages (a closed dashboard's reads); unset: nothing to do.
        std::function<void()> releaseStoreMemory{};
        // "Recover" beside a damaged store's sentence; unset: never offered.
        StoreRecoveryAction *storeRecovery = nullptr;
    };
    struct Callbacks {
        // The settings window's Quit.
        std::function<void()> onQuit;
        // Each window the coordinator builds, once: the application's commands and keys join it.
        std::function<void(QWidget &window)> onWindowBuilt;
    };

    // Builds no window; installs the hot corner's four hooks.
    static constexpr std::chrono::milliseconds settingsReleaseDelay{2000};

    WindowCoordinator(Services services, Callbacks callbacks, QObject *parent = nullptr);
    ~WindowCoordinator() override;

    // Every trigger of the quick card ends here. userTime is the X time of the key press or click
    // that triggered (0 when unknown), so the card may take the keyboard.
    void openOverlayFromTrigger(OverlayTriggerSource source, const std::optional<HotCornerActivation> &activation,
                                bool togglesWhenVisible, quint32 userTime = 0);
    // Hides the card, then shows the dashboard (at the context when one is given).
    void showDashboard(const std::optional<QString> &contextId, const QString &source);
    // No section shows the General page (an open window keeps its page).
    void showSettings(std::optional<SettingsSection> section);
    void showOnboarding(const QString &source);
    // Another start of the program asked for its window: the dashboard.
    void showForAnotherStart();

    // Each built on first use; the pointers are null until then.
    OverlayWindowController &overlayWindowController();
    DashboardWindowController &dashboardWindowController();
    SettingsWindowController &settingsWindowController();
    // Its window and pages are built on its first show.
    OnboardingWindowController &onboardingWindowController();
    OverlayWindowController *builtOverlayWindowController() const { return m_overlayWindowController.get(); }
    DashboardWindowController *builtDashboardWindowController() const { return m_dashboardWindowController.get(); }
    SettingsWindowController *builtSettingsWindowController() const { return m_settingsWindowController.get(); }
    OnboardingWindowController *builtOnboardingWindowController() const { return m_onboardingWindowController.get(); }

    // A point (global) on the card, the media preview or any visible window of the program.
    bool isPointInsideTallowMarkOwnedWindows(const QPointF &point) const;
    // A window of the program has the keyboard and is on screen.
    static bool hasVisibleKeyWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void installHotCornerHooks();
    void releaseHiddenSettings();
    void captureAndOpen(OverlayTriggerSource source, const std::optional<HotCornerActivation> &activation,
                        quint32 userTime);
    void logTriggerEvent(const QString &line, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose);
    void logDashboard(const QString &message) const;
    ImageCache &imageCache();
    void windowBuilt(QWidget &window);

    // Whether the onboarding window is on screen. Builds nothing: a window never built is not.
    bool isOnboardingWindowVisible() const;

    Services m_services;
    Callbacks m_callbacks;
    Logger m_dashboardLogger{QStringLiteral("Dashboard")};
    Logger m_triggerLogger{QStringLiteral("Trigger")};
    Logger m_settingsLogger{QStringLiteral("Settings")};
    std::optional<QString> m_lastTriggerLogSignature;
    // Thumbnails and icons of the windows, decoded off the main thread; made with the first window.
    std::unique_ptr<ImageCache> m_imageCache;
    // A hidden settings window is let go a short while after it hid, as the dashboard's is: its
    // image to draw into and its page stayed for nothing, and it is built again in a moment. Made
    // before the windows, so that it outlives them: a window ending hides.
    QTimer m_settingsRelease;
    QWidget *m_settingsWindow = nullptr;
    std::unique_ptr<OverlayWindowController> m_overlayWindowController;
    std::unique_ptr<DashboardWindowController> m_dashboardWindowController;
    std::unique_ptr<SettingsWindowController> m_settingsWindowController;
    std::unique_ptr<OnboardingWindowController> m_onboardingWindowController;
};

} // namespace tallowmark
