#include "capture/BrowserContextService.h"

#include "capture/BrowserAutomationPermissionService.h"
#include "capture/BrowserScriptSource.h"
#include "capture/CaptureLogRedaction.h"
#include "capture/DomainDisplayNameFormatter.h"
#include "capture/URLNormalizer.h"
#include "capture/WebsiteIconService.h"
#include "store/TallowMarkDiagnostics.h"

#include <QRegularExpression>

namespace tallowmark {

QString BrowserContextService::BrowserContextError::description() const
{
    if (kind == Kind::emptyResult)
        return QStringLiteral("Browser did not return an active tab URL");
    return message.value_or(QStringLiteral("AppleScript failed"));
}

BrowserContextService::BrowserContextService(BrowserAutomationPermissionService &permissionService,
                                             WebsiteIconService &websiteIconService, ScriptRunner &scriptRunner,
                                             const Clock &clock)
    : m_permissionService(permissionService)
    , m_websiteIconService(websiteIconService)
    , m_scriptRunner(scriptRunner)
    , m_clock(clock)
{
}

BrowserContextService::BrowserContextService()
    : BrowserContextService(BrowserAutomationPermissionService::shared(), WebsiteIconService::shared())
{
}

std::optional<BrowserContextService::BrowserScriptTarget> BrowserContextService::scriptTarget(const ActiveAppContext &app)
{
    const QString identifier = app.bundleIdentifier.value_or(QString()).toLower();
    const QString name = app.appName.toLower();
    struct Row {
        const char *bundleIdentifier;
        const char *applicationName;
        bool usesSafariScript;
    };
    static constexpr Row rows[] = {
        {"com.apple.safari", "Safari", true},
        {"com.google.chrome", "Google Chrome", false},
        {"com.brave.browser", "Brave Browser", false},
        {"com.microsoft.edgemac", "Microsoft Edge", false},
        {"company.thebrowser.browser", "Arc", false},
    };
    for (const Row &row : rows) {
        if (identifier == QLatin1String(row.bundleIdentifier))
            return BrowserScriptTarget{QString::fromLatin1(row.applicationName), app.bundleIdentifier, row.usesSafariScript};
    }
    if (identifier == QLatin1String("org.mozilla.firefox"))
        return std::nullopt;
    if (name.contains(QLatin1String("safari")))
        return BrowserScriptTarget{QStringLiteral("Safari"), app.bundleIdentifier, true};
    for (const char *fragment : {"chrome", "brave", "edge", "arc"}) {
        if (name.contains(QLatin1String(fragment)))
            return BrowserScriptTarget{app.appName, app.bundleIdentifier, false};
    }
    return std::nullopt;
}

std::optional<BrowserContextService::ScriptTab> BrowserContextService::parseScriptResult(const QString &result)
{
    // Line feed, carriage return and the other newline characters of Unicode.
    static const QRegularExpression newline(QStringLiteral("[\\x{000A}-\\x{000D}\\x{0085}\\x{2028}\\x{2029}]"));
    const QStringList pieces = result.split(newline);
    const QString url = pieces.value(0).trimmed();
    if (url.isEmpty())
        return std::nullopt;
    const QString title = pieces.mid(1).join(QLatin1Char(' ')).trimmed();
    return ScriptTab{url, title.isEmpty() ? std::nullopt : std::optional<QString>(title)};
}

std::expected<BrowserContextService::ScriptTab, BrowserContextService::BrowserContextError>
BrowserContextService::runAppleScript(const BrowserScriptTarget &target)
{
    const QString source = BrowserScriptSource::activeTabScript(
        BrowserScriptSource::address(target.bundleIdentifier, target.applicationName), target.usesSafariScript);
    const auto result = m_scriptRunner.run(source, scriptTimeout);
    if (!result) {
        BrowserContextError error;
        if (result.error().stage == ScriptError::Stage::execute)
            error.message = result.error().message;
        return std::unexpected(error);
    }
    if (auto tab = parseScriptResult(*result))
        return *tab;
    return std::unexpected(BrowserContextError{BrowserContextError::Kind::emptyResult, std::nullopt});
}

std::optional<BrowserTabContext> BrowserContextService::activeTabContext(const ActiveAppContext &app)
{
    const auto target = scriptTarget(app);
    if (!target) {
        log(QStringLiteral("fallback to app context; browser=") + app.appName
            + QStringLiteral(" reason=unsupported browser scripting"));
        return std::nullopt;
    }
    const QString &name = target->applicationName;
    const QString key = target->bundleIdentifier.value_or(name);
    const auto now = m_clock.monotonicNow();
    const auto failure = m_lastFailureByBundleIdentifier.constFind(key);
    if (failure != m_lastFailureByBundleIdentifier.cend() && now - *failure < failurePause) {
        log(QStringLiteral("fallback to app context; browser=") + name
            + QStringLiteral(" reason=recent AppleScript failure throttled"));
        return std::nullopt;
    }
    log(QStringLiteral("browser detected; browser=") + name + QStringLiteral(" bundleIdentifier=")
        + target->bundleIdentifier.value_or(QStringLiteral("nil")));

    const auto tab = runAppleScript(*target);
    if (!tab) {
        const QString description = tab.error().description();
        m_lastFailureByBundleIdentifier.insert(key, m_clock.monotonicNow());
        m_permissionService.recordFailure(name, description);
        // A browser that keeps failing the same way is reported once, then only when the error changes.
        if (m_lastLoggedFailureByBundleIdentifier.value(key) != description) {
            m_lastLoggedFailureByBundleIdentifier.insert(key, description);
            log(QStringLiteral("AppleScript failure; browser=") + name + QStringLiteral(" error=") + description);
            log(QStringLiteral("fallback to app context; browser=") + name
                + QStringLiteral(" reason=AppleScript failed or permission missing"));
        }
        return std::nullopt;
    }

    const auto normalized = URLNormalizer::normalizeBrowserURL(tab->urlString);
    if (!normalized) {
        log(QStringLiteral("fallback to app context; browser=") + name + QStringLiteral(" rawURL=")
            + CaptureLogRedaction::redactedText(tab->urlString) + QStringLiteral(" reason=unsupported or invalid URL"));
        return std::nullopt;
    }
    BrowserTabContext context;
    context.url = normalized->url;
    context.domain = normalized->domain;
    context.displayTitle = DomainDisplayNameFormatter::displayName(normalized->domain);
    context.iconPath = m_websiteIconService.cachedIconPath(normalized->domain);
    context.icon = m_websiteIconService.cachedIcon(normalized->domain);
    if (tab->title) {
        const QString title = tab->title->trimmed();
        if (!title.isEmpty())
            context.title = title;
    }
    m_lastLoggedFailureByBundleIdentifier.remove(key);
    m_permissionService.recordSuccess(name);
    log(QStringLiteral("AppleScript success; browser=") + name + QStringLiteral(" activeURL=")
        + CaptureLogRedaction::redactedURL(context.url) + QStringLiteral(" title=")
        + (context.title ? CaptureLogRedaction::redactedText(*context.title) : QStringLiteral("nil"))
        + QStringLiteral(" normalizedDomain=") + context.domain + QStringLiteral(" finalContextKey=domain:")
        + context.domain);
    return context;
}

void BrowserContextService::log(const QString &message) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkBrowserContext]"), m_logger);
}

} // namespace tallowmark
