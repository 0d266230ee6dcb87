#pragma once

#include "capture/ActiveContextResolver.h"
#include "core/ActiveAppContext.h"
#include "core/ActiveWindowContext.h"
#include "core/OverlayContextCapture.h"
#include "core/OverlayTriggerSource.h"
#include "core/ResolvedContext.h"
#include "core/WindowTitlePermissionStatus.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/Workspace.h"
#include "store/TallowMarkDiagnostics.h"

#include <QDateTime>
#include <QObject>

#include <memory>
#include <optional>

class QTimer;

namespace tallowmark {

class AppExclusionService;
class AppIconProvider;
class BrowserTabReader;
class FileManagerLocator;
class PermissionService;
class ProjectContextResolver;
class WindowTitleService;

// The capture hub: follows the frontmost application (on every activation and title change, or once
// a second where the desktop announces no changes), reads its window, resolves its context and
// publishes both; never publishes this program itself. A trigger asks it for a fresh capture.
// Main thread only.
class ActiveAppService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tallowmark::ActiveAppContext activeApp READ activeApp NOTIFY activeAppChanged)
    Q_PROPERTY(tallowmark::ActiveAppContext lastNonTallowMarkActiveApp READ lastNonTallowMarkActiveApp NOTIFY
                   lastNonTallowMarkActiveAppChanged)
    Q_PROPERTY(tallowmark::ResolvedContext currentContext READ currentContext NOTIFY currentContextChanged)
    Q_PROPERTY(QString windowTitlePermissionStatus READ windowTitlePermissionStatusText NOTIFY
                   windowTitlePermissionStatusChanged)
    Q_PROPERTY(std::optional<tallowmark::ResolvedContext> lastRealResolvedContext READ lastRealResolvedContext NOTIFY
                   lastRealResolvedContextChanged)
    Q_PROPERTY(std::optional<tallowmark::ActiveAppContext> lastRealAppInfo READ lastRealAppInfo NOTIFY lastRealAppInfoChanged)
    Q_PROPERTY(std::optional<tallowmark::ActiveWindowContext> lastRealWindowTitle READ lastRealWindowTitle NOTIFY
                   lastRealWindowTitleChanged)
    Q_PROPERTY(QDateTime lastRealUpdateTime READ lastRealUpdateTimeValue NOTIFY lastRealUpdateTimeChanged)

public:
    // Not owned; each must outlive the service.
    struct Collaborators {
        AppIconProvider &appIconService;
        PermissionService &permissionService;
        WindowTitleService &windowTitleService;
        ProjectContextResolver &projectContextResolver;
        BrowserTabReader &browserContextService;
        AppExclusionService &appExclusionService;
        Workspace &workspace;
        FileManagerLocator &fileManagerLocator;
        const Clock &clock;
    };

    explicit ActiveAppService(const Collaborators &collaborators, QObject *parent = nullptr);
    ~ActiveAppService() override;

    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return m_monitoring; }

    OverlayContextCapture captureContextForTrigger(OverlayTriggerSource source);
    // A capture of this session met an app in front that could not be read (a Wayland window).
    bool hasMetUnreadableFrontmost() const { return m_metUnreadableFrontmost; }
    ResolvedContext contextForLastNonTallowMarkActiveApp();

    const ActiveAppContext &activeApp() const { return m_activeApp; }
    const ActiveAppContext &lastNonTallowMarkActiveApp() const { return m_lastNonTallowMarkActiveApp; }
    const ResolvedContext &currentContext() const { return m_currentContext; }
    WindowTitlePermissionStatus windowTitlePermissionStatus() const { return m_windowTitlePermissionStatus; }
    QString windowTitlePermissionStatusText() const { return rawValue(m_windowTitlePermissionStatus); }
    const std::optional<ResolvedContext> &lastRealResolvedContext() const { return m_lastRealResolvedContext; }
    const std::optional<ActiveAppContext> &lastRealAppInfo() const { return m_lastRealAppInfo; }
    const std::optional<ActiveWindowContext> &lastRealWindowTitle() const { return m_lastRealWindowTitle; }
    const std::optional<QDateTime> &lastRealUpdateTime() const { return m_lastRealUpdateTime; }
    QDateTime lastRealUpdateTimeValue() const { return m_lastRealUpdateTime.value_or(QDateTime()); }

    PermissionService &permissionService() const { return *m_permissionService; }
    AppExclusionService &appExclusionService() const { return *m_appExclusionService; }
    ActiveContextResolver &contextResolver() { return *m_resolver; }

    // One second in production, where the desktop announces no changes; tests shorten it.
    void setRefreshInterval(std::chrono::milliseconds interval) { m_refreshInterval = interval; }

signals:
    void activeAppChanged();
    void lastNonTallowMarkActiveAppChanged();
    void currentContextChanged();
    void windowTitlePermissionStatusChanged();
    void lastRealResolvedContextChanged();
    void lastRealAppInfoChanged();
    void lastRealWindowTitleChanged();
    void lastRealUpdateTimeChanged();

private:
    void scheduleRefresh();
    void refreshActiveApp(const std::optional<RunningApplication> &application);
    std::optional<ActiveAppContext> makeActiveAppContext(const std::optional<RunningApplication> &application) const;
    void recordLastReal(const ActiveAppContext &app, const ResolvedContext &context,
                        const std::optional<ActiveWindowContext> &window, const QDateTime &time);
    void updateWindowTitlePermissionStatus();
    void logIgnoredFrontmostApp(const ActiveAppContext &app);
    void logActiveAppChange(const ActiveAppContext &app, const ResolvedContext &context);
    void logCapture(OverlayTriggerSource source, const QString &appName, const std::optional<QString> &bundleIdentifier,
                    bool ignored, const std::optional<QString> &windowTitle, const std::optional<ResolvedContext> &locked,
                    OverlayContextCapture::ResolutionSource resolutionSource,
                    TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    PermissionService *m_permissionService;
    AppExclusionService *m_appExclusionService;
    AppIconProvider *m_appIconService;
    WindowTitleService *m_windowTitleService;
    ProjectContextResolver *m_projectContextResolver;
    BrowserTabReader *m_browserContextService;
    FileManagerLocator *m_fileManagerLocator;
    Workspace &m_workspace;
    const Clock &m_clock;
    std::unique_ptr<ActiveContextResolver> m_resolver;
    Logger m_logger{QStringLiteral("ActiveApp")};

    ActiveAppContext m_activeApp = ActiveAppContext::placeholder();
    ActiveAppContext m_lastNonTallowMarkActiveApp = ActiveAppContext::placeholder();
    ResolvedContext m_currentContext = ResolvedContext::placeholder();
    WindowTitlePermissionStatus m_windowTitlePermissionStatus = WindowTitlePermissionStatus::missing;
    std::optional<ResolvedContext> m_lastRealResolvedContext;
    std::optional<ActiveAppContext> m_lastRealAppInfo;
    std::optional<ActiveWindowContext> m_lastRealWindowTitle;
    std::optional<QDateTime> m_lastRealUpdateTime;

    bool m_monitoring = false;
    bool m_refreshScheduled = false;
    bool m_metUnreadableFrontmost = false;
    QMetaObject::Connection m_activationConnection;
    QMetaObject::Connection m_titleConnection;
    QTimer *m_refreshTimer = nullptr;
    std::chrono::milliseconds m_refreshInterval{1000};
    std::optional<QString> m_lastIgnoredAppSignature;
    // The window in front could not be read, and the log has said so since the last app it named.
    bool m_unreadableFrontLogged = false;
    std::optional<QString> m_lastContextCaptureSignature;
};

} // namespace tallowmark
