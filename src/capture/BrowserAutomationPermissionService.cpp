#include "capture/BrowserAutomationPermissionService.h"

#include "capture/BrowserScriptSource.h"
#include "capture/LinuxBrowsers.h"
#include "store/LegacyProductMigration.h"
#include "store/TallowMarkDefaultsMigration.h"
#include "store/TallowMarkDiagnostics.h"

#include <QUrl>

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

const QString openBrowserMessage = QStringLiteral("Open Safari, Chrome, Arc, Brave, or Edge, then try again.");

} // namespace

BrowserAutomationPermissionService::BrowserAutomationPermissionService(UserDefaults &userDefaults, Workspace &workspace,
                                                                       ScriptRunner &scriptRunner,
                                                                       SystemSettingsOpener &settingsOpener, QObject *parent)
    : QObject(parent)
    , m_userDefaults(userDefaults)
    , m_workspace(workspace)
    , m_scriptRunner(scriptRunner)
    , m_settingsOpener(settingsOpener)
{
    TallowMarkDefaultsMigration::migrateValues(
        {{LegacyProductMigration::browserURLAccessAvailableKey(), QString::fromLatin1(browserURLAccessAvailableKey)},
         {LegacyProductMigration::browserURLAccessRequestedKey(), QString::fromLatin1(browserURLAccessRequestedKey)}},
        m_userDefaults);
    m_browserURLAccessAvailable = m_userDefaults.boolValue(QString::fromLatin1(browserURLAccessAvailableKey));
    m_hasRequestedBrowserURLAccess = m_userDefaults.boolValue(QString::fromLatin1(browserURLAccessRequestedKey));
}

BrowserAutomationPermissionService &BrowserAutomationPermissionService::shared()
{
    static auto *service = new BrowserAutomationPermissionService(UserDefaults::standard(), Workspace::shared(),
                                                                  ScriptRunner::shared(), SystemSettingsOpener::shared());
    return *service;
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

bool BrowserAutomationPermissionService::isPermissionRelatedFailure(const QString &message)
{
    const QString lowered = message.toLower();
    for (const char *word : {"not authorized", "not permitted", "apple events", "automation", "1743"}) {
        if (lowered.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

QString BrowserAutomationPermissionService::userVisibleFailureMessage(const QString &message)
{
    const QString lowered = message.toLower();
    for (const char *words : {"open safari", "open chrome", "no supported browser"}) {
        if (lowered.contains(QLatin1String(words)))
            return openBrowserMessage;
    }
    return QStringLiteral("Website detection unavailable. TallowMark will save to the browser app instead.");
}

void BrowserAutomationPermissionService::setAvailable(bool available)
{
    m_browserURLAccessAvailable = available;
    m_userDefaults.setBool(QString::fromLatin1(browserURLAccessAvailableKey), available);
    emit browserURLAccessAvailableChanged(available);
}

void BrowserAutomationPermissionService::setLastFailureMessage(std::optional<QString> message)
{
    m_lastFailureMessage = std::move(message);
    emit lastFailureMessageChanged();
}

std::optional<BrowserAutomationPermissionService::BrowserTarget>
BrowserAutomationPermissionService::supportedRunningBrowserTarget()
{
    if (const auto frontmost = m_workspace.frontmostApplication()) {
        if (const auto name = probeDisplayName(frontmost->bundleIdentifier))
            return BrowserTarget{*name, *frontmost->bundleIdentifier};
    }
    const QList<RunningApplication> running = m_workspace.runningApplications();
    for (const RunningApplication &application : running) {
        if (const auto name = probeDisplayName(application.bundleIdentifier))
            return BrowserTarget{*name, *application.bundleIdentifier};
    }
    return std::nullopt;
}

std::optional<QString> BrowserAutomationPermissionService::runPermissionProbe(const BrowserTarget &target)
{
    const QString source = QStringLiteral("tell application id ") + BrowserScriptSource::quoted(target.bundleIdentifier)
        + QStringLiteral("\n    return name\nend tell");
    const auto result = m_scriptRunner.run(source, probeTimeout);
    if (result)
        return std::nullopt;
    // A script that did not compile carries no message of its own.
    const std::optional<QString> message =
        result.error().stage == ScriptError::Stage::compile ? std::nullopt : result.error().message;
    return message && !message->isEmpty() ? *message : QStringLiteral("Browser URL access could not be enabled yet.");
}

void BrowserAutomationPermissionService::requestWebsiteNotesPermission()
{
    m_hasRequestedBrowserURLAccess = true;
    m_userDefaults.setBool(QString::fromLatin1(browserURLAccessRequestedKey), true);
    emit hasRequestedBrowserURLAccessChanged(true);
    log(QStringLiteral("browser URL access request started"));

    const auto target = supportedRunningBrowserTarget();
    if (!target) {
        setLastFailureMessage(openBrowserMessage);
        log(QStringLiteral("browser URL access request deferred; reason=no supported browser running"));
        return;
    }
    if (const auto error = runPermissionProbe(*target)) {
        setLastFailureMessage(userVisibleFailureMessage(*error));
        if (isPermissionRelatedFailure(*error))
            setAvailable(false);
        log(QStringLiteral("browser URL access request failed; browser=") + target->displayName
            + QStringLiteral(" error=") + *error);
        return;
    }
    setAvailable(true);
    setLastFailureMessage(std::nullopt);
    log(QStringLiteral("browser URL access request succeeded; browser=") + target->displayName);
}

void BrowserAutomationPermissionService::openAutomationSettings()
{
    const QStringList addresses{
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation"),
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security"),
    };
    for (const QString &address : addresses) {
        const QUrl url(address);
        if (url.isValid() && m_settingsOpener.open(url)) {
            log(QStringLiteral("settings opened; target=Automation"));
            return;
        }
    }
    log(QStringLiteral("settings open failed; target=Automation"));
}

void BrowserAutomationPermissionService::recordSuccess(const QString &browserName)
{
    setAvailable(true);
    setLastFailureMessage(std::nullopt);
    m_lastLoggedFailure.reset();
    log(QStringLiteral("browser URL access succeeded; browser=") + browserName);
}

void BrowserAutomationPermissionService::recordFailure(const QString &browserName, const QString &message)
{
    if (isPermissionRelatedFailure(message))
        setAvailable(false);
    setLastFailureMessage(userVisibleFailureMessage(message));
    // A browser that keeps failing the same way is reported once, not on every read.
    const QString line = QStringLiteral("browser URL access failed; browser=") + browserName + QStringLiteral(" error=") + message;
    if (line == m_lastLoggedFailure)
        return;
    m_lastLoggedFailure = line;
    log(line);
}

void BrowserAutomationPermissionService::log(const QString &message) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkBrowserPermission]"), m_logger);
}

} // namespace tallowmark
