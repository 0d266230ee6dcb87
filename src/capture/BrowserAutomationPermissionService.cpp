#include "capture/BrowserAutomationPermissionService.h"

#include "capture/LinuxBrowsers.h"
#include "platform/ProcessWide.h"
#include "store/TallowMarkDiagnostics.h"

#include <QCoreApplication>
#include <QTimer>

#include <array>

namespace tallowmark {

namespace {

struct ProbeBrowser {
    const char *bundleIdentifier;
    const char *displayName;
};

constexpr std::array probeBrowsers{
    ProbeBrowser{"com.apple.Safari", "Safari"},
    ProbeBrowser{"com.google.Chrome", "Google Chrome"},
    ProbeBrowser{"company.thebrowser.Browser", "Arc"},
    ProbeBrowser{"com.brave.Browser", "Brave Browser"},
    ProbeBrowser{"com.microsoft.edgemac", "Microsoft Edge"},
};

std::optional<QString> probeDisplayName(const std::optional<QString> &bundleIdentifier)
{
    if (!bundleIdentifier)
        return std::nullopt;
    for (const ProbeBrowser &browser : probeBrowsers) {
        if (*bundleIdentifier == QLatin1String(browser.bundleIdentifier))
            return QString::fromLatin1(browser.displayName);
    }
    return LinuxBrowsers::displayName(bundleIdentifier);
}

// The Mac's wording names Safari and Arc, which this desktop has not.
QString unavailableMessage()
{
    return QCoreApplication::translate("Capture",
                                       "Website detection unavailable. TallowMark will save to the browser app instead.");
}

} // namespace

BrowserAutomationPermissionService::BrowserAutomationPermissionService(UserDefaults &userDefaults, Workspace &workspace,
                                                                       BrowserAccessibility &accessibility, QObject *parent)
    : QObject(parent)
    , m_userDefaults(userDefaults)
    , m_workspace(workspace)
    , m_accessibility(accessibility)
{
    browserURLAccessAvailableKey.takeOverLegacyValue(m_userDefaults);
    browserURLAccessRequestedKey.takeOverLegacyValue(m_userDefaults);
    m_browserURLAccessAvailable = browserURLAccessAvailableKey.read(m_userDefaults);
    m_hasRequestedBrowserURLAccess = browserURLAccessRequestedKey.read(m_userDefaults);
    connect(&m_accessibility, &BrowserAccessibility::switchChanged, this, [this](bool on) {
        if (!on) {
            m_probeTarget.reset();
            recordSwitchedOff();
        }
        emit accessibilitySwitchChanged(on);
    });
    connect(&m_accessibility, &BrowserAccessibility::applicationsChanged, this, [this] {
        if (m_probeTarget)
            runPermissionProbe(false);
    });
}

BrowserAutomationPermissionService &BrowserAutomationPermissionService::shared()
{
    return processWide<BrowserAutomationPermissionService>([] {
        return new BrowserAutomationPermissionService(UserDefaults::standard(), Workspace::shared(),
                                                      BrowserAccessibility::shared());
    });
}

QString BrowserAutomationPermissionService::statusText() const
{
    if (m_browserURLAccessAvailable)
        return QStringLiteral("Enabled");
    if (m_lastFailureMessage)
        return QStringLiteral("Unavailable");
    if (m_hasRequestedBrowserURLAccess)
        return QStringLiteral("Awaiting approval");
    return QStringLiteral("Optional");
}

bool BrowserAutomationPermissionService::isPermissionRelatedFailure(const AccessibleTabError &error)
{
    return error.kind == AccessibleTabError::Kind::busUnavailable || error.kind == AccessibleTabError::Kind::switchedOff;
}

QString BrowserAutomationPermissionService::openBrowserMessage()
{
    return QCoreApplication::translate("Capture", "Open Firefox, Chrome, Chromium, Brave, or Edge, then try again.");
}

QString BrowserAutomationPermissionService::restartMessage(const QString &browserName)
{
    return QCoreApplication::translate("Capture", "Restart %1 to finish turning on website notes").arg(browserName);
}

QString BrowserAutomationPermissionService::switchExplanation()
{
    return QCoreApplication::translate(
        "Capture",
        "Website notes turn on your desktop's accessibility switch, the one screen readers use, so that browsers "
        "tell TallowMark their active tab. The switch is for your whole session: other programs may use it too, "
        "and it stays on after a restart until you turn it off in Settings.");
}

std::optional<QString> BrowserAutomationPermissionService::userVisibleFailureMessage(const QString &browserName,
                                                                                     const AccessibleTabError &error)
{
    using Kind = AccessibleTabError::Kind;
    switch (error.kind) {
    case Kind::notJoined:
    case Kind::switchedOff:
        return std::nullopt;
    case Kind::busUnavailable:
        return QCoreApplication::translate("Capture",
                                           "Website notes need the desktop's accessibility service (the at-spi2-core package).");
    case Kind::sandboxed:
        return QCoreApplication::translate("Capture", "%1 runs in a Flatpak or Snap sandbox, which hides its tabs from TallowMark.")
            .arg(browserName);
    case Kind::turnedOffByEnvironment:
        return QCoreApplication::translate("Capture",
                                           "%1 was started with accessibility turned off, so TallowMark cannot read its tabs.")
            .arg(browserName);
    case Kind::noWindow:
    case Kind::pageNotReady:
    case Kind::timedOut:
    case Kind::failed:
        break;
    }
    return unavailableMessage();
}

void BrowserAutomationPermissionService::setAvailable(bool available)
{
    m_browserURLAccessAvailable = available;
    browserURLAccessAvailableKey.write(m_userDefaults, available);
    emit browserURLAccessAvailableChanged(available);
}

void BrowserAutomationPermissionService::setLastFailureMessage(std::optional<QString> message)
{
    m_lastFailureMessage = std::move(message);
    emit lastFailureMessageChanged();
}

void BrowserAutomationPermissionService::setPendingApprovalMessage(std::optional<QString> message)
{
    m_pendingApprovalMessage = std::move(message);
    emit pendingApprovalMessageChanged();
}

std::optional<BrowserAutomationPermissionService::BrowserTarget>
BrowserAutomationPermissionService::supportedRunningBrowserTarget()
{
    const auto target = [](const RunningApplication &application) -> std::optional<BrowserTarget> {
        if (const auto name = probeDisplayName(application.bundleIdentifier))
            return BrowserTarget{*name, application.processIdentifier, application.bundlePath};
        return std::nullopt;
    };
    if (const auto frontmost = m_workspace.frontmostApplication()) {
        if (auto found = target(*frontmost))
            return found;
    }
    const QList<RunningApplication> running = m_workspace.runningApplications();
    for (const RunningApplication &application : running) {
        if (auto found = target(application))
            return found;
    }
    return std::nullopt;
}

void BrowserAutomationPermissionService::requestWebsiteNotesPermission()
{
    const quint64 request = ++m_request;
    m_probeTarget.reset();
    m_hasRequestedBrowserURLAccess = true;
    browserURLAccessRequestedKey.write(m_userDefaults, true);
    emit hasRequestedBrowserURLAccessChanged(true);
    log(QStringLiteral("browser URL access request started"));
    // While the browser is asked the status reads "Awaiting approval".
    setLastFailureMessage(std::nullopt);
    setPendingApprovalMessage(std::nullopt);

    if (!m_accessibility.setSwitchOn(true)) {
        const AccessibleTabError error{AccessibleTabError::Kind::busUnavailable,
                                       QStringLiteral("The accessibility bus is not available")};
        applyFailure(QString(), error);
        log(QStringLiteral("browser URL access request failed; browser=nil error=") + error.message, TallowMarkDiagnosticsLevel::error);
        return;
    }
    const auto target = supportedRunningBrowserTarget();
    if (!target) {
        setLastFailureMessage(openBrowserMessage());
        log(QStringLiteral("browser URL access request deferred; reason=no supported browser running"));
        return;
    }
    m_probeTarget = *target;
    runPermissionProbe(false);
    if (!m_probeTarget)
        return;
    // Browsers that follow the switch join shortly after it turns, each announced by the service.
    QTimer::singleShot(m_joinWait, this, [this, request] {
        if (request == m_request && m_probeTarget)
            runPermissionProbe(true);
    });
}

void BrowserAutomationPermissionService::runPermissionProbe(bool final)
{
    const BrowserTarget target = *m_probeTarget;
    const auto answer = m_accessibility.probe(target.processIdentifier, probeDeadline);
    if (answer) {
        m_probeTarget.reset();
        setAvailable(true);
        setLastFailureMessage(std::nullopt);
        setPendingApprovalMessage(std::nullopt);
        m_lastLoggedFailure.reset();
        log(QStringLiteral("browser URL access request succeeded; browser=") + target.displayName);
        return;
    }
    AccessibleTabError error = answer.error();
    if (error.kind == AccessibleTabError::Kind::notJoined && LinuxBrowsers::isSandboxed(target.desktopFile)) {
        error = AccessibleTabError{AccessibleTabError::Kind::sandboxed,
                                   QStringLiteral("The browser runs in a sandbox that hides it from the accessibility bus")};
    }
    // A browser busy building what it shows the service answers late; it is waited for like one
    // that has not joined yet.
    const bool mayStillAnswer =
        error.kind == AccessibleTabError::Kind::notJoined || error.kind == AccessibleTabError::Kind::timedOut;
    if (mayStillAnswer && !final)
        return;
    if (!mayStillAnswer)
        m_probeTarget.reset();
    applyFailure(target.displayName, error);
    log(QStringLiteral("browser URL access request failed; browser=") + target.displayName + QStringLiteral(" error=")
        + probeFailureDescription(error), TallowMarkDiagnosticsLevel::error);
}

QString BrowserAutomationPermissionService::probeFailureDescription(const AccessibleTabError &error)
{
    return error.message.trimmed().isEmpty() ? QStringLiteral("Browser URL access could not be enabled yet.") : error.message;
}

void BrowserAutomationPermissionService::turnOffWebsiteNotes()
{
    ++m_request;
    m_probeTarget.reset();
    if (!m_accessibility.setSwitchOn(false)) {
        log(QStringLiteral("accessibility switch could not be turned off; error=The accessibility bus is not available"), TallowMarkDiagnosticsLevel::error);
        return;
    }
    setAvailable(false);
    setPendingApprovalMessage(std::nullopt);
    log(QStringLiteral("accessibility switch turned off"));
}

void BrowserAutomationPermissionService::applyFailure(const QString &browserName, const AccessibleTabError &error)
{
    if (isPermissionRelatedFailure(error))
        setAvailable(false);
    // A browser that has not joined yet only waits for its restart: the status stays "Awaiting approval".
    if (error.kind == AccessibleTabError::Kind::notJoined) {
        setLastFailureMessage(std::nullopt);
        setPendingApprovalMessage(restartMessage(browserName));
        return;
    }
    // The latest failure is the one the user is told about.
    setPendingApprovalMessage(std::nullopt);
    setLastFailureMessage(userVisibleFailureMessage(browserName, error));
}

void BrowserAutomationPermissionService::recordSuccess(const QString &browserName)
{
    m_probeTarget.reset();
    setAvailable(true);
    setLastFailureMessage(std::nullopt);
    setPendingApprovalMessage(std::nullopt);
    m_lastLoggedFailure.reset();
    log(QStringLiteral("browser URL access succeeded; browser=") + browserName);
}

void BrowserAutomationPermissionService::recordFailure(const QString &browserName, const AccessibleTabError &error)
{
    applyFailure(browserName, error);
    // A browser that keeps failing the same way is reported once, not on every read.
    const QString line =
        QStringLiteral("browser URL access failed; browser=") + browserName + QStringLiteral(" error=") + error.message;
    if (line == m_lastLoggedFailure)
        return;
    m_lastLoggedFailure = line;
    log(line, TallowMarkDiagnosticsLevel::error);
}

void BrowserAutomationPermissionService::recordSwitchedOff()
{
    if (!m_browserURLAccessAvailable)
        return;
    setAvailable(false);
    log(QStringLiteral("browser URL access off; reason=accessibility switch off"));
}

void BrowserAutomationPermissionService::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkBrowserPermission]"), m_logger, level);
}

} // namespace tallowmark

#include "moc_BrowserAutomationPermissionService.cpp"
