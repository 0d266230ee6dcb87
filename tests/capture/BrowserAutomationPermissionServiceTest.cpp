#include "capture/BrowserAutomationPermissionService.h"
#include "store/LegacyProductMigration.h"
#include "support/FakeScriptRunner.h"
#include "support/FakeSystemSettingsOpener.h"
#include "support/FakeWorkspace.h"
#include "support/InMemoryUserDefaults.h"
#include "support/RecordingSystemLog.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const QString availableKey = QString::fromLatin1(BrowserAutomationPermissionService::browserURLAccessAvailableKey);
const QString requestedKey = QString::fromLatin1(BrowserAutomationPermissionService::browserURLAccessRequestedKey);
const QString openBrowser = QStringLiteral("Open Safari, Chrome, Arc, Brave, or Edge, then try again.");
const QString unavailable =
    QStringLiteral("Website detection unavailable. TallowMark will save to the browser app instead.");

RunningApplication app(const QString &name, const QString &bundleIdentifier)
{
    RunningApplication application;
    application.localizedName = name;
    application.bundleIdentifier = bundleIdentifier;
    application.processIdentifier = 100;
    return application;
}

class BrowserAutomationPermissionServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_defaults.installAsStandard();
        m_defaults.setObject(QStringLiteral("tallowmark.settings.developerModeEnabled"), true);
    }

    std::unique_ptr<BrowserAutomationPermissionService> make()
    {
        return std::make_unique<BrowserAutomationPermissionService>(m_defaults, m_workspace, m_runner, m_opener);
    }

    QString lastLine() const
    {
        const QStringList lines = m_log.standardOutput();
        return lines.isEmpty() ? QString() : lines.last();
    }

    InMemoryUserDefaults m_defaults;
    FakeWorkspace m_workspace;
    FakeScriptRunner m_runner;
    FakeSystemSettingsOpener m_opener;
    RecordingSystemLog m_log;
};

} // namespace

TEST_F(BrowserAutomationPermissionServiceTest, RequestWithNoSupportedBrowserRunningIsDeferred)
{
    // Identifiers are compared exactly: a differently cased one is not a supported browser.
    m_workspace.running = {app(QStringLiteral("Safari"), QStringLiteral("com.apple.safari"))};
    auto service = make();
    EXPECT_EQ(service->statusText(), QStringLiteral("Optional"));
    service->requestWebsiteNotesPermission();
    EXPECT_TRUE(m_runner.sources.isEmpty());
    EXPECT_TRUE(service->hasRequestedBrowserURLAccess());
    EXPECT_EQ(m_defaults.object(requestedKey), QVariant(true));
    EXPECT_EQ(service->lastFailureMessage(), openBrowser);
    EXPECT_EQ(service->statusText(), QStringLiteral("Unavailable"));
    EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] browser URL access request deferred; "
                                         "reason=no supported browser running"));
}

TEST_F(BrowserAutomationPermissionServiceTest, ProbeGoesToTheFrontmostSupportedBrowserFirst)
{
    m_workspace.running = {app(QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"))};
    m_workspace.frontmost = app(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari"));
    auto service = make();
    service->requestWebsiteNotesPermission();
    ASSERT_EQ(m_runner.sources.size(), 1);
    EXPECT_EQ(m_runner.sources.first(), QStringLiteral("tell application id \"com.apple.Safari\"\n    return name\nend tell"));
    EXPECT_GT(m_runner.timeouts.front().count(), 0);
    EXPECT_TRUE(service->browserURLAccessAvailable());
    EXPECT_EQ(m_defaults.object(availableKey), QVariant(true));
    EXPECT_EQ(service->statusText(), QStringLiteral("Enabled"));
    EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] browser URL access request succeeded; browser=Safari"));

    m_workspace.frontmost.reset();
    service->requestWebsiteNotesPermission();
    EXPECT_TRUE(m_runner.sources.last().contains(QLatin1String("\"com.google.Chrome\"")));
}

TEST_F(BrowserAutomationPermissionServiceTest, LinuxBrowsersAreProbedRatherThanAskedToBeOpened)
{
    struct Case {
        const char *label;
        RunningApplication browser;
    };
    const Case cases[] = {
        {"Chrome", app(QStringLiteral("Google Chrome"), QStringLiteral("google-chrome"))},
        {"Chromium", app(QStringLiteral("Chromium"), QStringLiteral("chromium"))},
        {"Firefox ESR", app(QStringLiteral("Firefox ESR"), QStringLiteral("firefox-esr"))},
        {"Brave", app(QStringLiteral("Brave Web Browser"), QStringLiteral("brave-browser"))},
        {"Edge", app(QStringLiteral("Microsoft Edge"), QStringLiteral("microsoft-edge"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_workspace.running = {app(QStringLiteral("Terminal"), QStringLiteral("org.gnome.Terminal")), c.browser};
        auto service = make();
        const qsizetype probes = m_runner.sources.size();
        service->requestWebsiteNotesPermission();
        EXPECT_EQ(m_runner.sources.size(), probes + 1);
        EXPECT_NE(service->lastFailureMessage(), openBrowser);
    }
}

TEST_F(BrowserAutomationPermissionServiceTest, FailuresSetTheMessageAndOnlyRefusalsClearAvailability)
{
    struct Case {
        const char *label;
        std::expected<QString, ScriptError> answer;
        bool staysAvailable;
        QString message;
        QString loggedError;
    };
    const Case cases[] = {
        {"refusal, any case", FakeScriptRunner::failure(QStringLiteral("Not Authorized to send Apple events (-1743)")),
         false, unavailable, QStringLiteral("Not Authorized to send Apple events (-1743)")},
        {"this system's runner", FakeScriptRunner::failure(QStringLiteral("Apple Events are not available on this system.")),
         false, unavailable, QStringLiteral("Apple Events are not available on this system.")},
        {"other failure", FakeScriptRunner::failure(QStringLiteral("Connection is invalid.")), true, unavailable,
         QStringLiteral("Connection is invalid.")},
        {"no message", FakeScriptRunner::failure(std::nullopt), true, unavailable,
         QStringLiteral("Browser URL access could not be enabled yet.")},
        {"compile failure", FakeScriptRunner::failure(QStringLiteral("syntax"), ScriptError::Stage::compile), true,
         unavailable, QStringLiteral("Browser URL access could not be enabled yet.")},
    };
    m_workspace.frontmost = app(QStringLiteral("Arc"), QStringLiteral("company.thebrowser.Browser"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_defaults.setBool(availableKey, true);
        auto service = make();
        m_runner.answers.push_back(c.answer);
        service->requestWebsiteNotesPermission();
        EXPECT_EQ(service->browserURLAccessAvailable(), c.staysAvailable);
        EXPECT_EQ(m_defaults.boolValue(availableKey), c.staysAvailable);
        EXPECT_EQ(service->lastFailureMessage(), c.message);
        EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] browser URL access request failed; "
                                             "browser=Arc error=") + c.loggedError);
    }
}

TEST_F(BrowserAutomationPermissionServiceTest, TabReadsMoveTheStatus)
{
    auto service = make();
    service->recordFailure(QStringLiteral("Safari"), QStringLiteral("Browser did not return an active tab URL"));
    EXPECT_EQ(service->statusText(), QStringLiteral("Unavailable"));
    service->recordSuccess(QStringLiteral("Safari"));
    EXPECT_EQ(service->statusText(), QStringLiteral("Enabled"));
    EXPECT_FALSE(service->lastFailureMessage().has_value());
    // A failure that is no refusal leaves access available, with its message kept.
    service->recordFailure(QStringLiteral("Safari"), QStringLiteral("Browser did not return an active tab URL"));
    EXPECT_EQ(service->statusText(), QStringLiteral("Enabled"));
    EXPECT_EQ(service->lastFailureMessage(), unavailable);
    service->recordFailure(QStringLiteral("Safari"), QStringLiteral("automation refused"));
    EXPECT_EQ(service->statusText(), QStringLiteral("Unavailable"));
    EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] browser URL access failed; browser=Safari "
                                         "error=automation refused"));

    // The message is not kept across launches.
    m_defaults.setBool(requestedKey, true);
    EXPECT_EQ(make()->statusText(), QStringLiteral("Awaiting approval"));
}

TEST_F(BrowserAutomationPermissionServiceTest, UserVisibleMessages)
{
    EXPECT_EQ(BrowserAutomationPermissionService::userVisibleFailureMessage(QStringLiteral("Please OPEN Chrome first")), openBrowser);
    EXPECT_EQ(BrowserAutomationPermissionService::userVisibleFailureMessage(QStringLiteral("No supported browser")), openBrowser);
    EXPECT_EQ(BrowserAutomationPermissionService::userVisibleFailureMessage(QStringLiteral("not permitted")), unavailable);
    EXPECT_FALSE(BrowserAutomationPermissionService::isPermissionRelatedFailure(QStringLiteral("timed out")));
    EXPECT_TRUE(BrowserAutomationPermissionService::isPermissionRelatedFailure(QStringLiteral("error -1743")));
}

TEST_F(BrowserAutomationPermissionServiceTest, FormerFlagsAreTakenOverOnlyWhenCurrentKeysAreEmpty)
{
    m_defaults.setBool(LegacyProductMigration::browserURLAccessAvailableKey(), true);
    m_defaults.setBool(LegacyProductMigration::browserURLAccessRequestedKey(), true);
    m_defaults.setBool(requestedKey, false);
    auto service = make();
    EXPECT_TRUE(service->browserURLAccessAvailable());
    EXPECT_FALSE(service->hasRequestedBrowserURLAccess());
}

TEST_F(BrowserAutomationPermissionServiceTest, AutomationSettingsTryBothPanes)
{
    auto service = make();
    service->openAutomationSettings();
    ASSERT_EQ(m_opener.requested.size(), 2);
    EXPECT_EQ(m_opener.requested.at(0).toString(),
              QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation"));
    EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] settings open failed; target=Automation"));
    m_opener.openable.insert(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation"));
    service->openAutomationSettings();
    EXPECT_EQ(m_opener.requested.size(), 3);
    EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] settings opened; target=Automation"));
}
