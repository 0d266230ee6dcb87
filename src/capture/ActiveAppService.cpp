#include "capture/ActiveAppService.h"

#include "capture/AppExclusionService.h"
#include "capture/AppIconProvider.h"
#include "capture/BrowserTabReader.h"
#include "capture/CaptureLogRedaction.h"
#include "capture/PermissionService.h"
#include "capture/ProjectContextResolver.h"
#include "capture/WindowTitleService.h"
#include "core/OutsideText.h"
#include "store/TallowMarkDiagnostics.h"

#include <QPointer>
#include <QTimer>

namespace tallowmark {

namespace {

const QString unavailableAppName = QStringLiteral("Unavailable");

QString redactedOrNil(const std::optional<QString> &title)
{
    return title ? CaptureLogRedaction::redactedText(*title) : QStringLiteral("nil");
}

} // namespace

ActiveAppService::ActiveAppService(const Collaborators &collaborators, QObject *parent)
    : QObject(parent)
    , m_permissionService(&collaborators.permissionService)
    , m_appExclusionService(&collaborators.appExclusionService)
    , m_appIconService(&collaborators.appIconService)
    , m_windowTitleService(&collaborators.windowTitleService)
    , m_projectContextResolver(&collaborators.projectContextResolver)
    , m_browserContextService(&collaborators.browserContextService)
    , m_fileManagerLocator(&collaborators.fileManagerLocator)
    , m_workspace(collaborators.workspace)
    , m_clock(collaborators.clock)
{
    m_resolver = std::make_unique<ActiveContextResolver>(*m_browserContextService, *m_projectContextResolver,
                                                         *m_appIconService, *m_fileManagerLocator, m_logger);
    m_windowTitlePermissionStatus = m_windowTitleService->permissionStatus();
    // A browser page that was not built yet is read again shortly, whatever else wakes the refresh.
    m_browserContextService->onRetryDue = [service = QPointer<ActiveAppService>(this)] {
        if (service && service->isMonitoring())
            service->scheduleRefresh();
    };
}

ActiveAppService::~ActiveAppService()
{
    stopMonitoring();
}

void ActiveAppService::startMonitoring()
{
    if (isMonitoring())
        return;
    m_monitoring = true;
    m_activationConnection = connect(&m_workspace, &Workspace::applicationActivated, this, &ActiveAppService::scheduleRefresh);
    m_titleConnection = connect(&m_workspace, &Workspace::frontmostWindowTitleChanged, this,
                                &ActiveAppService::scheduleRefresh);
    // A desktop that announces its changes lets a still desktop cost nothing; others are asked.
    if (!m_workspace.announcesWindowChanges()) {
        m_refreshTimer = new QTimer(this);
        m_refreshTimer->setInterval(m_refreshInterval);
        connect(m_refreshTimer, &QTimer::timeout, this, &ActiveAppService::scheduleRefresh);
        m_refreshTimer->start();
    }
    refreshActiveApp(m_workspace.frontmostApplication());
}

void ActiveAppService::stopMonitoring()
{
    m_monitoring = false;
    disconnect(m_activationConnection);
    m_activationConnection = {};
    disconnect(m_titleConnection);
    m_titleConnection = {};
    delete m_refreshTimer;
    m_refreshTimer = nullptr;
}

// Every source only schedules the refresh: it runs on a later turn of the loop, never inside them,
// and once however many sources asked in the meantime.
void ActiveAppService::scheduleRefresh()
{
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshScheduled = false;
        if (isMonitoring())
            refreshActiveApp(m_workspace.frontmostApplication());
    });
}

std::optional<ActiveAppContext>
ActiveAppService::makeActiveAppContext(const std::optional<RunningApplication> &application) const
{
    if (!application)
        return std::nullopt;
    // The name comes from the application's own files or window; it is shown in its own order.
    const QString name = OutsideText::withoutBidiControls(application->localizedName).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    ActiveAppContext app;
    app.appName = name;
    app.bundleIdentifier = application->bundleIdentifier;
    app.formerBundleIdentifier = application->formerBundleIdentifier;
    app.processIdentifier = application->processIdentifier;
    if (application->bundlePath)
        app.bundleURL = QUrl::fromLocalFile(*application->bundlePath);
    if (!application->icon.isNull())
        app.icon = application->icon;
    app.detectedAt = m_clock.now();
    return app;
}

void ActiveAppService::updateWindowTitlePermissionStatus()
{
    m_windowTitlePermissionStatus = m_windowTitleService->permissionStatus();
    emit windowTitlePermissionStatusChanged();
}

void ActiveAppService::recordLastReal(const ActiveAppContext &app, const ResolvedContext &context,
                                      const std::optional<ActiveWindowContext> &window, const QDateTime &time)
{
    m_lastRealAppInfo = app;
    emit lastRealAppInfoChanged();
    m_lastRealResolvedContext = context;
    emit lastRealResolvedContextChanged();
    m_lastRealWindowTitle = window;
    emit lastRealWindowTitleChanged();
    m_lastRealUpdateTime = time;
    emit lastRealUpdateTimeChanged();
}

void ActiveAppService::refreshActiveApp(const std::optional<RunningApplication> &application)
{
    const std::optional<ActiveAppContext> made = makeActiveAppContext(application);
    if (!made) {
        // Said once, as a change of the app in front is: a note taken now goes to the fallback.
        if (!m_unreadableFrontLogged && m_workspace.frontmostIsUnreadable()) {
            m_unreadableFrontLogged = true;
            log(QStringLiteral("[TallowMarkActiveApp] the window in front cannot be read"));
        }
        return;
    }
    if (m_appExclusionService->isTallowMarkApp(made->bundleIdentifier, made->appName)) {
        logIgnoredFrontmostApp(*made);
        return;
    }
    const ActiveAppContext previousApp = m_activeApp;
    const ResolvedContext previousContext = m_currentContext;

    // The same application keeps its earlier value (icon and detection time); the icon service is
    // asked only when another application came to the front.
    ActiveAppContext app = previousApp;
    if (!(*made == previousApp)) {
        app = *made;
        app.icon = m_appIconService->icon(app);
    }

    const std::optional<ActiveWindowContext> window = m_windowTitleService->getActiveWindowTitle(app);
    updateWindowTitlePermissionStatus();
    // A browser that came in front, or whose window was renamed, is told at once as what is known of
    // it (its app, or the page read moments before): its page is read on the next turn of the loop.
    const auto titleOf = [](const std::optional<ActiveWindowContext> &each) {
        return each ? each->title : std::optional<QString>();
    };
    const bool tellFirst = ActiveContextResolver::isBrowser(app.bundleIdentifier, app.appName)
        && (!(app == previousApp) || titleOf(window) != titleOf(previousContext.windowContext));
    const ResolvedContext context = m_resolver->resolveRealContext(
        app, window, tellFirst ? BrowserTabReader::Purpose::known : BrowserTabReader::Purpose::live);
    if (tellFirst)
        scheduleRefresh();

    // Assigned on every refresh, changed or not: observers hear at least once a second.
    m_activeApp = app;
    emit activeAppChanged();
    m_lastNonTallowMarkActiveApp = app;
    emit lastNonTallowMarkActiveAppChanged();
    m_currentContext = context;
    emit currentContextChanged();

    recordLastReal(app, context, window, app.detectedAt);

    if (!(app == previousApp) || !(context == previousContext) || m_unreadableFrontLogged)
        logActiveAppChange(app, context);
    m_unreadableFrontLogged = false;
}

OverlayContextCapture ActiveAppService::captureContextForTrigger(OverlayTriggerSource source)
{
    const std::optional<ActiveAppContext> app = makeActiveAppContext(m_workspace.frontmostApplication());

    OverlayContextCapture capture;
    capture.triggerSource = source;
    if (app && !m_appExclusionService->isTallowMarkApp(app->bundleIdentifier, app->appName)) {
        const std::optional<ActiveWindowContext> window = m_windowTitleService->getActiveWindowTitle(*app);
        updateWindowTitlePermissionStatus();
        const ResolvedContext context = m_resolver->resolveRealContext(*app, window, BrowserTabReader::Purpose::card);
        recordLastReal(*app, context, window, app->detectedAt);

        capture.frontmostAppName = app->appName;
        capture.frontmostBundleIdentifier = app->bundleIdentifier;
        capture.frontmostIgnored = false;
        capture.frontmostWindowTitle = window ? window->title : std::nullopt;
        capture.lockedContext = context;
        capture.liveContext = context;
        capture.resolutionSource = OverlayContextCapture::ResolutionSource::frontmostReal;
        logCapture(source, capture.frontmostAppName, capture.frontmostBundleIdentifier, false,
                   capture.frontmostWindowTitle, capture.lockedContext, capture.resolutionSource);
        return capture;
    }

    capture.frontmostAppName = app ? app->appName : unavailableAppName;
    capture.frontmostBundleIdentifier = app ? app->bundleIdentifier : std::nullopt;
    capture.frontmostIgnored = true;
    // An unreadable window in front is not the application used before it.
    capture.frontmostUnreadable = !app && m_workspace.frontmostIsUnreadable();
    m_metUnreadableFrontmost = m_metUnreadableFrontmost || capture.frontmostUnreadable;
    if (m_lastRealResolvedContext && !capture.frontmostUnreadable) {
        capture.lockedContext = m_lastRealResolvedContext;
        capture.resolutionSource = OverlayContextCapture::ResolutionSource::lastReal;
    } else {
        const std::optional<ResolvedContext> fallback = m_resolver->finderFallbackContext();
        if (fallback) {
            m_lastRealAppInfo = fallback->activeApp;
            emit lastRealAppInfoChanged();
            m_lastRealResolvedContext = fallback;
            emit lastRealResolvedContextChanged();
            m_lastRealWindowTitle = std::nullopt;
            emit lastRealWindowTitleChanged();
            m_lastRealUpdateTime = m_clock.now();
            emit lastRealUpdateTimeChanged();
        }
        capture.lockedContext = fallback;
        capture.resolutionSource = fallback ? OverlayContextCapture::ResolutionSource::finderFallback
                                            : OverlayContextCapture::ResolutionSource::unavailable;
    }
    capture.liveContext = capture.lockedContext;
    // No frontmost application at all is an error of its own; an ignored one (this program) is not.
    logCapture(source, capture.frontmostAppName, capture.frontmostBundleIdentifier, true, std::nullopt,
               capture.lockedContext, capture.resolutionSource,
               app ? TallowMarkDiagnosticsLevel::verbose : TallowMarkDiagnosticsLevel::error);
    return capture;
}

ResolvedContext ActiveAppService::contextForLastNonTallowMarkActiveApp()
{
    if (m_lastRealResolvedContext)
        return *m_lastRealResolvedContext;
    const OverlayContextCapture capture = captureContextForTrigger(OverlayTriggerSource::debug);
    return capture.lockedContext.value_or(ResolvedContext::placeholder());
}

void ActiveAppService::logIgnoredFrontmostApp(const ActiveAppContext &app)
{
    const QString signature = CaptureLogRedaction::orNil(app.bundleIdentifier) + QLatin1Char('|') + app.appName;
    if (signature == m_lastIgnoredAppSignature)
        return;
    m_lastIgnoredAppSignature = signature;
    log(QStringLiteral("[TallowMarkContext] captured app=") + app.appName + QStringLiteral(" ignored=true"));
}

void ActiveAppService::logActiveAppChange(const ActiveAppContext &app, const ResolvedContext &context)
{
    const std::optional<QString> title = context.windowContext ? context.windowContext->title : std::nullopt;
    log(QStringLiteral("[TallowMarkActiveApp] appName=") + app.appName + QStringLiteral(" bundleIdentifier=")
        + CaptureLogRedaction::orNil(app.bundleIdentifier) + QStringLiteral(" pid=") + QString::number(app.processIdentifier)
        + QStringLiteral(" windowTitle=") + redactedOrNil(title) + QStringLiteral(" contextType=")
        + rawValue(context.contextType) + QStringLiteral(" contextKey=") + context.contextKey);
}

void ActiveAppService::logCapture(OverlayTriggerSource source, const QString &appName,
                                  const std::optional<QString> &bundleIdentifier, bool ignored,
                                  const std::optional<QString> &windowTitle, const std::optional<ResolvedContext> &locked,
                                  OverlayContextCapture::ResolutionSource resolutionSource,
                                  TallowMarkDiagnosticsLevel level)
{
    const QString ignoredText = ignored ? QStringLiteral("true") : QStringLiteral("false");
    const QString signature = QStringList{rawValue(source), appName, CaptureLogRedaction::orNil(bundleIdentifier), ignoredText,
                                          rawValue(resolutionSource),
                                          locked ? locked->contextKey : QStringLiteral("nil")}
                                  .join(QLatin1Char('|'));
    if (signature == m_lastContextCaptureSignature)
        return;
    m_lastContextCaptureSignature = signature;
    log(QStringLiteral("[TallowMarkContext] source=") + rawValue(source) + QStringLiteral(" captured app=") + appName
        + QStringLiteral(" bundleIdentifier=") + CaptureLogRedaction::orNil(bundleIdentifier) + QStringLiteral(" ignored=") + ignoredText
        + QStringLiteral(" title=") + redactedOrNil(windowTitle) + QStringLiteral(" resolved=")
        + (locked ? locked->contextKey : QStringLiteral("none")) + QStringLiteral(" resolutionSource=")
        + rawValue(resolutionSource),
        level);
}

void ActiveAppService::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QString(), m_logger, level);
}

} // namespace tallowmark

#include "moc_ActiveAppService.cpp"
