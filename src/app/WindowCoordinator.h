#pragma once

#include "core/OverlayContextCapture.h"
#include "core/OverlayTriggerSource.h"
#include "overlay/HotCornerActivation.h"
#include "platform/Logger.h"
#include "settings/SettingsSection.h"

#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tallowmark {

class AttachmentRepository;
class BrowserAutomationPermissionService;
class ContextRepository;
class GlobalShortcutService;
class HotCornerService;
class LinkMetadataService;
class MediaStorageService;
class NoteRepository;
class OnboardingStateService;
class OnboardingWindowController;
class OverlayContextSource;
class OverlayWindowController;
class PanelFactory;
class Pasteboard;
class PermissionService;
class PointerAndScreens;
class ProjectRepository;
class SettingsService;
class UserDefaults;
class WebsiteIconService;
class Workspace;

// The one way into the program's windows. Receives every trigger of the quick card and decides by
// the onboarding window and the card's state whether to capture and open, hide or ignore; builds
// each window on its first use and keeps it; wires the windows' requests to each other; answers the
// hot corner's questions. Main thread only; lives until the program ends.
//
// The dashboard and settings windows are not part of the program yet: their routes (showDashboard,
// showSettings) log the request and drop it, and are where each window's controller is to be built
// on first use and asked.
class WindowCoordinator final : public QObject {
    Q_OBJECT

public:
    // Every object the coordinator takes; none is owned, all outlive it.
    struct Services {
        // A fresh capture for one trigger.
        std::function<OverlayContextCapture(OverlayTriggerSource)> captureContextForTrigger;
        // The live context the open card follows.
        OverlayContextSource &contextSource;
        ContextRepository &contextRepository;
        NoteRepository &noteRepository;
        AttachmentRepository &attachmentRepository;
        ProjectRepository &projectRepository;
        MediaStorageService &mediaStorageService;
        LinkMetadataService &linkMetadataService;
        WebsiteIconService &websiteIconService;
        PointerAndScreens &pointerAndScreens;
        // Builds the card's panels.
        PanelFactory &panelFactory;
        HotCornerService &hotCornerService;
        // Handed to the settings and onboarding windows.
        GlobalShortcutService &globalShortcutService;
        SettingsService &settingsService;
        OnboardingStateService &onboardingStateService;
        // Handed to the onboarding window: its permission rows, its sample apps' icons, its size.
        PermissionService &permissionService;
        BrowserAutomationPermissionService &browserPermissionService;
        // The card's and the onboarding's.
        Workspace &workspace;
        UserDefaults &userDefaults;
        // The card copies and pastes through it.
        Pasteboard &pasteboard;
    };

    // Builds no window; installs the hot corner's four hooks.
    explicit WindowCoordinator(Services services, QObject *parent = nullptr);
    ~WindowCoordinator() override;

    // Every trigger of the quick card ends here. userTime is the X time of the key press or click
    // that triggered (0 when unknown), so the card may take the keyboard.
    void openOverlayFromTrigger(OverlayTriggerSource source, const std::optional<HotCornerActivation> &activation,
                                bool togglesWhenVisible, quint32 userTime = 0);
    // Hides the card, then shows the dashboard (at the context when one is given).
    void showDashboard(const std::optional<QString> &contextId, const QString &source);
    // No section shows the General page.
    void showSettings(std::optional<SettingsSection> section);
    void showOnboarding(const QString &source);
    // Another start of the program asked for its window.
    void showForAnotherStart();

    // The quick card's controller, built on first use.
    OverlayWindowController &overlayWindowController();
    // Null until the card was first needed.
    OverlayWindowController *builtOverlayWindowController() const { return m_overlayWindowController.get(); }
    // The onboarding window's controller, built on first use (its window and pages on its first show).
    OnboardingWindowController &onboardingWindowController();
    OnboardingWindowController *builtOnboardingWindowController() const { return m_onboardingWindowController.get(); }

    // A point (global) on the card, the media preview or any visible window of the program.
    bool isPointInsideTallowMarkOwnedWindows(const QPointF &point) const;
    // A window of the program has the keyboard and is on screen.
    static bool hasVisibleKeyWindow();

private:
    void installHotCornerHooks();
    void captureAndOpen(OverlayTriggerSource source, const std::optional<HotCornerActivation> &activation,
                        quint32 userTime);
    void logTriggerEvent(const QString &line);
    void logDashboard(const QString &message) const;

    // Whether the onboarding window is on screen. Builds nothing: a window never built is not.
    bool isOnboardingWindowVisible() const;

    Services m_services;
    Logger m_dashboardLogger{QStringLiteral("Dashboard")};
    Logger m_triggerLogger{QStringLiteral("Trigger")};
    std::optional<QString> m_lastTriggerLogSignature;
    std::unique_ptr<OverlayWindowController> m_overlayWindowController;
    std::unique_ptr<OnboardingWindowController> m_onboardingWindowController;
};

} // namespace tallowmark
