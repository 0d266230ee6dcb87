#include "capture/BrowserAutomationPermissionService.h"
#include "capture/BrowserContextService.h"
#include "capture/WebsiteIconService.h"
#include "platform/linux/UnavailableScriptRunner.h"
#include "support/FakeHttpClient.h"
#include "support/FakeScriptRunner.h"
#include "support/FakeSystemSettingsOpener.h"
#include "support/FakeWorkspace.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualClock.h"
#include "support/RecordingSystemLog.h"

#include "QStringPrinter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

ActiveAppContext app(const QString &name, std::optional<QString> bundleIdentifier)
{
    ActiveAppContext context;
    context.appName = name;
    context.bundleIdentifier = std::move(bundleIdentifier);
    context.processIdentifier = 321;
    return context;
}

const QString safariBody = QStringLiteral(
    "\n    if not (exists front window) then return \"\"\n"
    "    set tabURL to URL of current tab of front window\n"
    "    set tabTitle to name of current tab of front window\n"
    "    return tabURL & linefeed & tabTitle\nend tell");
const QString chromiumBody = QStringLiteral(
    "\n    if not (exists front window) then return \"\"\n"
    "    set activeTab to active tab of front window\n"
    "    set tabURL to URL of activeTab\n"
    "    set tabTitle to title of activeTab\n"
    "    return tabURL & linefeed & tabTitle\nend tell");

class BrowserContextServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_defaults.installAsStandard();
        m_defaults.setObject(QStringLiteral("tallowmark.settings.developerModeEnabled"), true);
    }

    QStringList lines() const
    {
        QStringList result;
        for (const QString &line : m_log.standardOutput()) {
            if (line.startsWith(QLatin1String("[TallowMarkBrowserContext] ")))
                result.append(line.mid(int(qstrlen("[TallowMarkBrowserContext] "))));
        }
        return result;
    }

    QTemporaryDir m_dir;
    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
    FakeWorkspace m_workspace;
    FakeScriptRunner m_runner;
    FakeSystemSettingsOpener m_opener;
    FakeHttpClient m_http;
    FileManager m_fileManager{m_dir.path()};
    WebsiteIconService m_icons{m_fileManager, m_http};
    BrowserAutomationPermissionService m_permission{m_defaults, m_workspace, m_runner, m_opener};
    ManualClock m_clock;
    BrowserContextService m_service{m_permission, m_icons, m_runner, m_clock};
};

} // namespace

TEST_F(BrowserContextServiceTest, ScriptTargetsFollowTheTable)
{
    struct Case {
        const char *label;
        ActiveAppContext app;
        std::optional<QString> applicationName; // absent: no target
        bool safari;
    };
    const Case cases[] = {
        {"Safari by identifier, own letter case", app(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari")),
         QStringLiteral("Safari"), true},
        {"Chrome", app(QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome")), QStringLiteral("Google Chrome"), false},
        {"Arc", app(QStringLiteral("Arc"), QStringLiteral("company.thebrowser.Browser")), QStringLiteral("Arc"), false},
        {"Firefox has no script", app(QStringLiteral("Firefox"), QStringLiteral("org.mozilla.firefox")), std::nullopt, false},
        {"Linux Firefox", app(QStringLiteral("Firefox ESR"), QStringLiteral("firefox-esr")), std::nullopt, false},
        {"a Chrome by name keeps its name", app(QStringLiteral("Google Chrome Beta"), QStringLiteral("google-chrome-beta")),
         QStringLiteral("Google Chrome Beta"), false},
        {"anything named with arc", app(QStringLiteral("Archive Utility"), std::nullopt), QStringLiteral("Archive Utility"), false},
        {"safari by name", app(QStringLiteral("Safari Technology Preview"), QStringLiteral("x")), QStringLiteral("Safari"), true},
        {"no row", app(QStringLiteral("Terminal"), QStringLiteral("org.gnome.Terminal")), std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto target = BrowserContextService::scriptTarget(c.app);
        ASSERT_EQ(target.has_value(), c.applicationName.has_value());
        if (!target)
            continue;
        EXPECT_EQ(target->applicationName, *c.applicationName);
        EXPECT_EQ(target->bundleIdentifier, c.app.bundleIdentifier);
        EXPECT_EQ(target->usesSafariScript, c.safari);
    }
}

TEST_F(BrowserContextServiceTest, ScriptsAreAddressedWithEscapedTexts)
{
    struct Case {
        const char *label;
        ActiveAppContext app;
        QString expected;
    };
    const Case cases[] = {
        {"Safari", app(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari")),
         QStringLiteral("tell application id \"com.apple.Safari\"") + safariBody},
        {"Chromium body", app(QStringLiteral("Brave Browser"), QStringLiteral("com.brave.Browser")),
         QStringLiteral("tell application id \"com.brave.Browser\"") + chromiumBody},
        {"name with quote and backslash", app(QStringLiteral("Arc \"Nightly\\Beta"), std::nullopt),
         QStringLiteral("tell application \"Arc \\\"Nightly\\\\Beta\"") + chromiumBody},
        // Any program chooses its own identity: it must not be able to end the string early.
        {"hostile identifier", app(QStringLiteral("Edge"), QStringLiteral("x\" to do shell script \"rm -rf ~")),
         QStringLiteral("tell application id \"x\\\" to do shell script \\\"rm -rf ~\"") + chromiumBody},
    };
    m_runner.defaultAnswer = QStringLiteral("https://example.com/\nExample");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_service.activeTabContext(c.app);
        EXPECT_EQ(m_runner.sources.last(), c.expected);
        const auto timeout = m_runner.timeouts.back();
        EXPECT_GT(timeout.count(), 0);
        EXPECT_LE(timeout, std::chrono::milliseconds(2000));
    }
}

TEST_F(BrowserContextServiceTest, ScriptAnswersAreParsed)
{
    struct Case {
        const char *label;
        QString answer;
        std::optional<QString> url;
        std::optional<QString> title;
    };
    const Case cases[] = {
        {"URL and title", QStringLiteral("  https://a.example.com/x \nA title "), QStringLiteral("https://a.example.com/x"),
         QStringLiteral("A title")},
        {"blank title", QStringLiteral("https://a.example.com\n   "), QStringLiteral("https://a.example.com"), std::nullopt},
        {"title over lines", QStringLiteral("https://a.example.com\nOne\rTwo\u2028Three"), QStringLiteral("https://a.example.com"),
         QStringLiteral("One Two Three")},
        {"empty", QString(), std::nullopt, std::nullopt},
        {"no URL line", QStringLiteral("  \nTitle"), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto tab = BrowserContextService::parseScriptResult(c.answer);
        ASSERT_EQ(tab.has_value(), c.url.has_value());
        if (!tab)
            continue;
        EXPECT_EQ(tab->urlString, *c.url);
        EXPECT_EQ(tab->title, c.title);
    }
}

TEST_F(BrowserContextServiceTest, ReadTabBecomesAWebsiteWithItsCachedFavicon)
{
    const QString iconPath = QDir(m_icons.cacheDirectory()).filePath(WebsiteIconService::sanitizedCacheFilename(QStringLiteral("github.com")) + QStringLiteral(".png"));
    QDir().mkpath(m_icons.cacheDirectory());
    QImage favicon(16, 16, QImage::Format_ARGB32);
    favicon.fill(Qt::green);
    ASSERT_TRUE(favicon.save(iconPath, "PNG"));

    m_runner.defaultAnswer = QStringLiteral("https://user:pw@WWW.GitHub.com/org/repo?token=secret#readme\nrepo: the code  ");
    const auto tab = m_service.activeTabContext(app(QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome")));
    ASSERT_TRUE(tab.has_value());
    EXPECT_EQ(tab->domain, QStringLiteral("github.com"));
    EXPECT_EQ(tab->title, QStringLiteral("repo: the code"));
    EXPECT_EQ(tab->iconPath, iconPath);
    ASSERT_TRUE(tab->icon.has_value());
    EXPECT_EQ(tab->icon->size(), QSize(16, 16));
    EXPECT_TRUE(m_permission.browserURLAccessAvailable());

    const QString success = lines().last();
    EXPECT_TRUE(success.startsWith(QLatin1String("AppleScript success; browser=Google Chrome activeURL=")));
    EXPECT_TRUE(success.endsWith(QLatin1String("normalizedDomain=github.com finalContextKey=domain:github.com")));
    EXPECT_FALSE(success.contains(QLatin1String("secret")));
    EXPECT_FALSE(success.contains(QLatin1String("pw@")));
    EXPECT_FALSE(success.contains(QLatin1String("readme")));
}

TEST_F(BrowserContextServiceTest, FailedScriptPausesThatBrowserForTenSeconds)
{
    m_permission.recordSuccess(QStringLiteral("Safari"));
    const ActiveAppContext safari = app(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari"));
    m_runner.defaultAnswer = QString(); // no front window
    EXPECT_FALSE(m_service.activeTabContext(safari).has_value());
    EXPECT_EQ(m_runner.sources.size(), 1);
    EXPECT_EQ(lines().at(lines().size() - 2), QStringLiteral("AppleScript failure; browser=Safari error=Browser did not return an active tab URL"));
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Safari reason=AppleScript failed or permission missing"));
    // Not a refusal: access stays available, with the message kept.
    EXPECT_TRUE(m_permission.browserURLAccessAvailable());
    EXPECT_TRUE(m_permission.lastFailureMessage().has_value());

    m_clock.advance(9900);
    EXPECT_FALSE(m_service.activeTabContext(safari).has_value());
    EXPECT_EQ(m_runner.sources.size(), 1);
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Safari reason=recent AppleScript failure throttled"));
    // Another browser is not paused.
    m_service.activeTabContext(app(QStringLiteral("Arc"), QStringLiteral("company.thebrowser.Browser")));
    EXPECT_EQ(m_runner.sources.size(), 2);

    m_clock.advance(100);
    m_runner.defaultAnswer = QStringLiteral("https://example.com\nExample");
    EXPECT_TRUE(m_service.activeTabContext(safari).has_value());
    EXPECT_EQ(m_runner.sources.size(), 3);
}

TEST_F(BrowserContextServiceTest, RefusedPageRecordsNothingAndSetsNoPause)
{
    m_runner.defaultAnswer = QStringLiteral("chrome://settings/\nSettings");
    const ActiveAppContext chrome = app(QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"));
    EXPECT_FALSE(m_service.activeTabContext(chrome).has_value());
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Google Chrome rawURL=chrome://settings/ reason=unsupported or invalid URL"));
    EXPECT_FALSE(m_service.activeTabContext(chrome).has_value());
    EXPECT_EQ(m_runner.sources.size(), 2);
    EXPECT_EQ(m_permission.statusText(), QStringLiteral("Optional"));
}

TEST_F(BrowserContextServiceTest, UnsupportedBrowserRunsNoScript)
{
    EXPECT_FALSE(m_service.activeTabContext(app(QStringLiteral("Firefox"), QStringLiteral("org.mozilla.firefox"))).has_value());
    EXPECT_TRUE(m_runner.sources.isEmpty());
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Firefox reason=unsupported browser scripting"));
}

TEST_F(BrowserContextServiceTest, OnThisSystemTabsAreNeverReadAndWebsiteNotesShowUnavailable)
{
    UnavailableScriptRunner runner;
    BrowserAutomationPermissionService permission(m_defaults, m_workspace, runner, m_opener);
    BrowserContextService service(permission, m_icons, runner, m_clock);
    EXPECT_FALSE(service.activeTabContext(app(QStringLiteral("Google Chrome"), QStringLiteral("google-chrome"))).has_value());
    EXPECT_FALSE(permission.browserURLAccessAvailable());
    EXPECT_EQ(permission.statusText(), QStringLiteral("Unavailable"));
    EXPECT_EQ(permission.lastFailureMessage(),
              QStringLiteral("Website detection unavailable. TallowMark will save to the browser app instead."));
    EXPECT_TRUE(lines().contains(QStringLiteral(
        "AppleScript failure; browser=Google Chrome error=Apple Events are not available on this system.")));
}

TEST_F(BrowserContextServiceTest, ARepeatedFailureIsLoggedOnceThenOnlyItsChanges)
{
    const auto errorLines = [this] {
        QStringList lines;
        for (const RecordingSystemLog::Entry &entry : m_log.systemLog()) {
            if (entry.type == SystemLog::Type::Error)
                lines.append(entry.message);
        }
        return lines;
    };
    const ActiveAppContext chrome = app(QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"));
    const auto failEvery10Seconds = [&](int reads) {
        for (int i = 0; i < reads; ++i) {
            EXPECT_FALSE(m_service.activeTabContext(chrome).has_value());
            m_clock.advance(10000);
        }
    };

    m_runner.defaultAnswer = FakeScriptRunner::failure(QStringLiteral("Connection is invalid."));
    failEvery10Seconds(4);
    EXPECT_EQ(m_runner.sources.size(), 4);
    const QStringList first = errorLines();
    ASSERT_EQ(first.size(), 3) << first.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(first.at(0).contains(QLatin1String("browser URL access failed; browser=Google Chrome")));
    EXPECT_TRUE(first.at(1).contains(QLatin1String("AppleScript failure; browser=Google Chrome error=Connection is invalid.")));
    EXPECT_TRUE(first.at(2).contains(QLatin1String("reason=AppleScript failed or permission missing")));

    // Another error is news; so is the same error again after a success.
    m_runner.defaultAnswer = FakeScriptRunner::failure(QStringLiteral("Browser is busy."));
    failEvery10Seconds(2);
    EXPECT_EQ(errorLines().size(), 6);
    m_runner.defaultAnswer = QStringLiteral("https://example.com\nExample");
    EXPECT_TRUE(m_service.activeTabContext(chrome).has_value());
    m_runner.defaultAnswer = FakeScriptRunner::failure(QStringLiteral("Browser is busy."));
    failEvery10Seconds(2);
    EXPECT_EQ(errorLines().size(), 9);
}
