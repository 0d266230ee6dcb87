#pragma once

#include "capture/BrowserTabReader.h"
#include "core/ActiveAppContext.h"
#include "core/BrowserTabContext.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/ScriptRunner.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace tallowmark {

class BrowserAutomationPermissionService;
class WebsiteIconService;

// Reads the URL and title of the frontmost browser's active tab through an automation script.
// A browser whose script failed is not asked again for ten seconds.
class BrowserContextService final : public BrowserTabReader {
public:
    // A browser that does not answer never holds the main thread longer than this.
    static constexpr std::chrono::milliseconds scriptTimeout{std::chrono::seconds(2)};
    static constexpr std::chrono::milliseconds failurePause{std::chrono::seconds(10)};

    // The errors of one script run.
    struct BrowserContextError {
        enum class Kind { appleScriptFailed, emptyResult };
        Kind kind = Kind::appleScriptFailed;
        std::optional<QString> message;

        QString description() const;
    };

    struct ScriptTab {
        QString urlString;
        std::optional<QString> title;
    };

    BrowserContextService(BrowserAutomationPermissionService &permissionService, WebsiteIconService &websiteIconService,
                          ScriptRunner &scriptRunner = ScriptRunner::shared(), const Clock &clock = Clock::system());
    // The shared permission and website-icon services.
    BrowserContextService();

    std::optional<BrowserTabContext> activeTabContext(const ActiveAppContext &app) override;

    struct BrowserScriptTarget {
        QString applicationName;
        std::optional<QString> bundleIdentifier;
        bool usesSafariScript = false;
    };
    static std::optional<BrowserScriptTarget> scriptTarget(const ActiveAppContext &app);
    // Splits a script's answer into the URL line and the title; nothing when there is no URL.
    static std::optional<ScriptTab> parseScriptResult(const QString &result);

private:
    std::expected<ScriptTab, BrowserContextError> runAppleScript(const BrowserScriptTarget &target);
    void log(const QString &message) const;

    BrowserAutomationPermissionService &m_permissionService;
    WebsiteIconService &m_websiteIconService;
    ScriptRunner &m_scriptRunner;
    const Clock &m_clock;
    Logger m_logger{QStringLiteral("BrowserContext")};
    QHash<QString, std::chrono::steady_clock::time_point> m_lastFailureByBundleIdentifier;
    QHash<QString, QString> m_lastLoggedFailureByBundleIdentifier;
};

} // namespace tallowmark
