#include "capture/BrowserAutomationPermissionService.h"
#include "store/LegacyProductMigration.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeBrowserAccessibility.h"
#include "support/FakeWorkspace.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;
using Kind = AccessibleTabError::Kind;

namespace {

const QString availableKey = BrowserAutomationPermissionService::browserURLAccessAvailableKey.name();
const QString requestedKey = BrowserAutomationPermissionService::browserURLAccessRequestedKey.name();
const QString openBrowser = QStringLiteral("Open Firefox, Chrome, Chromium, Brave, or Edge, then try again.");
const QString unavailable =
    QStringLiteral("Website detection unavailable. TallowMark will save to the browser app instead.");

RunningApplication app(const QString &name, const QString &bundleIdentifier, qint32 pid = 100)
{
    RunningApplication application;
    application.localizedName = name;
    application.bundleIdentifier = bundleIdentifier;
    application.processIdentifier = pid;
    return application;
}

std::unexpected<AccessibleTabError> notJoined()
{
    return std::unexpected(FakeBrowserAccessibility::failure(Kind::notJoined, QStringLiteral("The browser has not joined the accessibility bus")));
}

class BrowserAutomationPermissionServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
        m_accessibility.switchOn = false;
    }

    std::unique_ptr<BrowserAutomationPermissionService> make()
    {
        return std::make_unique<BrowserAutomationPermissionService>(m_defaults, m_workspace, m_accessibility);
    }

    QString lastLine() const
    {
        const QStringList lines = m_log.standardOutput();
        return lines.isEmpty() ? QString() : lines.last();
    }

    InMemoryUserDefaults m_defaults;
    FakeWorkspace m_workspace;
    FakeBrowserAccessibility m_accessibility;
    RecordingSystemLog m_log;
};

} // namespace

TEST_F(BrowserAutomationPermissionServiceTest, ARequestTurnsTheSwitchOnAndProbesTheFrontmostBrowserFirst)
{
    m_workspace.running = {app(QStringLiteral("Google Chrome"), QStringLiteral("google-chrome"), 200)};
    m_workspace.frontmost = app(QStringLiteral("Firefox ESR"), QStringLiteral("firefox-esr"), 300);
    auto service = make();
    EXPECT_EQ(service->statusText(), QStringLiteral("Optional"));
    EXPECT_FALSE(service->isAccessibilitySwitchOn());

    service->requestWebsiteNotesPermission();
    EXPECT_EQ(m_accessibility.switchRequests, QList<bool>{true});
    EXPECT_TRUE(service->isAccessibilitySwitchOn());
    EXPECT_EQ(m_accessibility.probes, QList<qint32>{300});
    EXPECT_TRUE(service->browserURLAccessAvailable());
    EXPECT_EQ(m_defaults.object(availableKey), QVariant(true));
    EXPECT_EQ(m_defaults.object(requestedKey), QVariant(true));
    EXPECT_EQ(service->statusText(), QStringLiteral("Enabled"));
    EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] browser URL access request succeeded; browser=Firefox ESR"));

    m_workspace.frontmost.reset();
    service->requestWebsiteNotesPermission();
    EXPECT_EQ(m_accessibility.probes.last(), 200);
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
        const qsizetype probes = m_accessibility.probes.size();
        service->requestWebsiteNotesPermission();
        EXPECT_EQ(m_accessibility.probes.size(), probes + 1);
        EXPECT_NE(service->lastFailureMessage(), openBrowser);
    }
}

TEST_F(BrowserAutomationPermissionServiceTest, ARequestWithNoBrowserRunningStillTurnsTheSwitchOn)
{
    // Identifiers are compared exactly: a differently cased one is not a supported browser.
    m_workspace.running = {app(QStringLiteral("Safari"), QStringLiteral("com.apple.safari"))};
    auto service = make();
    service->requestWebsiteNotesPermission();
    EXPECT_TRUE(m_accessibility.probes.isEmpty());
    EXPECT_TRUE(m_accessibility.switchOn);
    EXPECT_TRUE(service->hasRequestedBrowserURLAccess());
    EXPECT_EQ(service->lastFailureMessage(), openBrowser);
    EXPECT_EQ(service->statusText(), QStringLiteral("Unavailable"));
    EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] browser URL access request deferred; "
                                         "reason=no supported browser running"));
}

TEST_F(BrowserAutomationPermissionServiceTest, ABrowserThatJoinsAfterTheSwitchIsAskedWhenTheServiceAnnouncesIt)
{
    m_workspace.frontmost = app(QStringLiteral("Firefox ESR"), QStringLiteral("firefox-esr"));
    m_accessibility.probeAnswers = {notJoined(), std::unexpected(FakeBrowserAccessibility::failure(Kind::timedOut))};
    auto service = make();
    service->requestWebsiteNotesPermission();
    EXPECT_EQ(service->statusText(), QStringLiteral("Awaiting approval"));
    EXPECT_EQ(m_accessibility.probes.size(), 1);

    // Each application that joins is a reason to ask; a browser still busy joining is waited for.
    emit m_accessibility.applicationsChanged();
    EXPECT_EQ(m_accessibility.probes.size(), 2);
    EXPECT_EQ(service->statusText(), QStringLiteral("Awaiting approval"));
    EXPECT_FALSE(service->lastFailureMessage().has_value());
    emit m_accessibility.applicationsChanged();
    EXPECT_EQ(m_accessibility.probes.size(), 3);
    EXPECT_TRUE(service->browserURLAccessAvailable());
    EXPECT_EQ(service->statusText(), QStringLiteral("Enabled"));

    // Done: later arrivals ask nothing.
    emit m_accessibility.applicationsChanged();
    EXPECT_EQ(m_accessibility.probes.size(), 3);
}

TEST_F(BrowserAutomationPermissionServiceTest, ABrowserThatReadsTheSwitchOnlyAtItsStartMustBeRestarted)
{
    m_workspace.frontmost = app(QStringLiteral("Chromium"), QStringLiteral("chromium"));
    m_accessibility.defaultProbe = notJoined();
    auto service = make();
    service->setJoinWait(std::chrono::milliseconds(50));
    service->requestWebsiteNotesPermission();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->pendingApprovalMessage().has_value(); }, 10000));
    EXPECT_EQ(m_accessibility.probes.size(), 2);
    EXPECT_EQ(service->pendingApprovalMessage(), QStringLiteral("Restart Chromium to finish turning on website notes"));
    EXPECT_EQ(service->statusText(), QStringLiteral("Awaiting approval"));
    EXPECT_FALSE(service->browserURLAccessAvailable());
    EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] browser URL access request failed; browser=Chromium "
                                         "error=The browser has not joined the accessibility bus"));

    // Read after the restart: done.
    service->recordSuccess(QStringLiteral("Chromium"));
    EXPECT_FALSE(service->pendingApprovalMessage().has_value());
    EXPECT_EQ(service->statusText(), QStringLiteral("Enabled"));
}

TEST_F(BrowserAutomationPermissionServiceTest, ABrowserThatJoinsAfterItWasToldToRestartIsTakenAtOnce)
{
    // A loaded machine: the browser follows the switch, later than it is waited for.
    m_workspace.frontmost = app(QStringLiteral("Firefox ESR"), QStringLiteral("firefox-esr"));
    m_accessibility.defaultProbe = notJoined();
    auto service = make();
    service->setJoinWait(std::chrono::milliseconds(50));
    service->requestWebsiteNotesPermission();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->pendingApprovalMessage().has_value(); }, 10000));
    emit m_accessibility.applicationsChanged();
    EXPECT_TRUE(service->pendingApprovalMessage().has_value());

    m_accessibility.defaultProbe = {};
    emit m_accessibility.applicationsChanged();
    EXPECT_TRUE(service->browserURLAccessAvailable());
    EXPECT_FALSE(service->pendingApprovalMessage().has_value());
    EXPECT_EQ(service->statusText(), QStringLiteral("Enabled"));

    // Turned off, or asked anew: an earlier request waits no more.
    const qsizetype probes = m_accessibility.probes.size();
    m_accessibility.defaultProbe = notJoined();
    service->requestWebsiteNotesPermission();
    service->turnOffWebsiteNotes();
    emit m_accessibility.applicationsChanged();
    EXPECT_EQ(m_accessibility.probes.size(), probes + 1);
}

TEST_F(BrowserAutomationPermissionServiceTest, FailedRequestsSayWhyAndOnlyAMissingServiceEndsAvailability)
{
    struct Case {
        const char *label;
        RunningApplication browser;
        bool serviceAvailable;
        FakeBrowserAccessibility::ProbeAnswer answer;
        bool staysAvailable;
        QString message;
        QString line;
    };
    RunningApplication flatpak = app(QStringLiteral("Firefox"), QStringLiteral("org.mozilla.firefox"));
    flatpak.bundlePath = QStringLiteral("/var/lib/flatpak/exports/share/applications/org.mozilla.firefox.desktop");
    const RunningApplication chromium = app(QStringLiteral("Chromium"), QStringLiteral("chromium"));
    const Case cases[] = {
        {"no accessibility service", chromium, false, {}, false,
         QStringLiteral("Website notes need the desktop's accessibility service (the at-spi2-core package)."),
         QStringLiteral("browser URL access request failed; browser=nil error=The accessibility bus is not available")},
        {"a sandboxed browser", flatpak, true, notJoined(), true,
         QStringLiteral("Firefox runs in a Flatpak or Snap sandbox, which hides its tabs from TallowMark."),
         QStringLiteral("browser URL access request failed; browser=Firefox error=The browser runs in a sandbox that hides it "
                        "from the accessibility bus")},
        {"switched off by its environment", chromium, true,
         std::unexpected(FakeBrowserAccessibility::failure(Kind::turnedOffByEnvironment, QStringLiteral("ACCESSIBILITY_ENABLED=0"))),
         true, QStringLiteral("Chromium was started with accessibility turned off, so TallowMark cannot read its tabs."),
         QStringLiteral("browser URL access request failed; browser=Chromium error=ACCESSIBILITY_ENABLED=0")},
        {"a browser that does not answer", chromium, true,
         std::unexpected(FakeBrowserAccessibility::failure(Kind::timedOut, QStringLiteral("no answer"))), true, unavailable,
         QStringLiteral("browser URL access request failed; browser=Chromium error=no answer")},
        {"a failure that says nothing", chromium, true,
         std::unexpected(FakeBrowserAccessibility::failure(Kind::failed, QString())), true, unavailable,
         QStringLiteral("browser URL access request failed; browser=Chromium error=Browser URL access could not be "
                        "enabled yet.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_defaults.setBool(availableKey, true);
        m_workspace.frontmost = c.browser;
        m_accessibility.available = c.serviceAvailable;
        m_accessibility.defaultProbe = c.answer;
        auto service = make();
        // A browser that does not answer may be busy joining: it is told about once the wait is over.
        service->setJoinWait(std::chrono::milliseconds(1));
        service->requestWebsiteNotesPermission();
        EXPECT_TRUE(QTest::qWaitFor([&] { return service->lastFailureMessage().has_value(); }));
        EXPECT_EQ(service->browserURLAccessAvailable(), c.staysAvailable);
        EXPECT_EQ(m_defaults.boolValue(availableKey), c.staysAvailable);
        EXPECT_EQ(service->lastFailureMessage(), c.message);
        EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] ") + c.line);
    }
}

TEST_F(BrowserAutomationPermissionServiceTest, TabReadsMoveTheStatus)
{
    const AccessibleTabError noPage{Kind::pageNotReady, QStringLiteral("Browser did not return an active tab URL")};
    auto service = make();
    service->recordFailure(QStringLiteral("Chromium"), noPage);
    EXPECT_EQ(service->statusText(), QStringLiteral("Unavailable"));
    service->recordSuccess(QStringLiteral("Chromium"));
    EXPECT_EQ(service->statusText(), QStringLiteral("Enabled"));
    EXPECT_FALSE(service->lastFailureMessage().has_value());
    // A failure of one browser leaves access available, with its message kept.
    service->recordFailure(QStringLiteral("Chromium"), noPage);
    EXPECT_EQ(service->statusText(), QStringLiteral("Enabled"));
    EXPECT_EQ(service->lastFailureMessage(), unavailable);
    service->recordFailure(QStringLiteral("Chromium"), {Kind::busUnavailable, QStringLiteral("The accessibility bus is not available")});
    EXPECT_EQ(service->statusText(), QStringLiteral("Unavailable"));
    EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] browser URL access failed; browser=Chromium "
                                         "error=The accessibility bus is not available"));

    // The message is not kept across launches.
    m_defaults.setBool(requestedKey, true);
    EXPECT_EQ(make()->statusText(), QStringLiteral("Awaiting approval"));
}

TEST_F(BrowserAutomationPermissionServiceTest, TheSwitchTurnedOffHereOrElsewhereEndsAccess)
{
    m_accessibility.switchOn = true;
    m_defaults.setBool(availableKey, true);
    m_defaults.setBool(requestedKey, true);
    auto service = make();
    QSignalSpy turned(service.get(), &BrowserAutomationPermissionService::accessibilitySwitchChanged);
    m_accessibility.turnSwitch(false);
    EXPECT_FALSE(service->browserURLAccessAvailable());
    EXPECT_EQ(service->statusText(), QStringLiteral("Awaiting approval"));
    ASSERT_EQ(turned.size(), 1);
    EXPECT_EQ(turned.first().first(), QVariant(false));

    m_accessibility.turnSwitch(true);
    m_defaults.setBool(availableKey, true);
    auto again = make();
    again->turnOffWebsiteNotes();
    EXPECT_EQ(m_accessibility.switchRequests.last(), false);
    EXPECT_FALSE(again->isAccessibilitySwitchOn());
    EXPECT_FALSE(again->browserURLAccessAvailable());
    EXPECT_FALSE(m_defaults.boolValue(availableKey));
    EXPECT_EQ(lastLine(), QStringLiteral("[TallowMarkBrowserPermission] accessibility switch turned off"));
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
