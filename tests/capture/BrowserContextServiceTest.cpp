#include "capture/BrowserAutomationPermissionService.h"
#include "capture/BrowserContextService.h"
#include "capture/WebsiteIconService.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeBrowserAccessibility.h"
#include "support/FakeHttpClient.h"
#include "support/FakeWindowList.h"
#include "support/FakeWorkspace.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;
using Kind = AccessibleTabError::Kind;

namespace {

constexpr qint32 browserPid = 321;

ActiveAppContext browserApp(const QString &name, std::optional<QString> bundleIdentifier)
{
    ActiveAppContext context;
    context.appName = name;
    context.bundleIdentifier = std::move(bundleIdentifier);
    context.processIdentifier = browserPid;
    return context;
}

FakeBrowserAccessibility::TabAnswer tab(const QString &address, const QString &title)
{
    return AccessibleTab{address, title};
}

FakeBrowserAccessibility::TabAnswer failure(Kind kind, const QString &message)
{
    return std::unexpected(FakeBrowserAccessibility::failure(kind, message));
}

const ActiveAppContext chromium = browserApp(QStringLiteral("Chromium"), QStringLiteral("chromium"));

class BrowserContextServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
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

    QStringList errorLines() const
    {
        QStringList result;
        for (const RecordingSystemLog::Entry &entry : m_log.systemLog()) {
            if (entry.type == SystemLog::Type::Error)
                result.append(entry.message);
        }
        return result;
    }

    // The browser process's window in front, under the title.
    void focusWindowTitled(qint32 process, const QString &windowTitle)
    {
        WindowListEntry window;
        window.name = windowTitle;
        m_windows.focused.insert(process, window);
    }
    // Chromium as another process than the one before, its window in front under the title.
    ActiveAppContext chromiumProcessUnderWindowTitled(qint32 process, const QString &windowTitle)
    {
        ActiveAppContext browser = chromium;
        browser.processIdentifier = process;
        focusWindowTitled(process, windowTitle);
        return browser;
    }
    // What Chromium's tab reads as under a window of the title.
    auto chromiumTabUnderWindowTitled(const QString &windowTitle,
                                      BrowserTabReader::Purpose purpose = BrowserTabReader::Purpose::live)
    {
        focusWindowTitled(browserPid, windowTitle);
        return m_service.activeTabContext(chromium, purpose);
    }
    auto chromiumCardUnderWindowTitled(const QString &windowTitle)
    {
        return chromiumTabUnderWindowTitled(windowTitle, BrowserTabReader::Purpose::card);
    }

    QTemporaryDir m_dir;
    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
    FakeWorkspace m_workspace;
    FakeBrowserAccessibility m_accessibility;
    FakeWindowList m_windows;
    FakeHttpClient m_http;
    FileManager m_fileManager{m_dir.path()};
    WebsiteIconService m_icons{m_fileManager, m_http};
    BrowserAutomationPermissionService m_permission{m_defaults, m_workspace, m_accessibility};
    ManualClock m_clock;
    BrowserContextService m_service{m_permission, m_icons, m_accessibility, m_windows, m_clock};
};

} // namespace

TEST_F(BrowserContextServiceTest, BrowserTargetsFollowTheTable)
{
    struct Case {
        const char *label;
        ActiveAppContext app;
        std::optional<QString> applicationName; // absent: not read
    };
    const Case cases[] = {
        {"Safari by identifier, own letter case", browserApp(QStringLiteral("Safari"), QStringLiteral("com.apple.Safari")), QStringLiteral("Safari")},
        {"Chrome", browserApp(QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome")), QStringLiteral("Google Chrome")},
        {"Arc", browserApp(QStringLiteral("Arc"), QStringLiteral("company.thebrowser.Browser")), QStringLiteral("Arc")},
        {"Linux Firefox ESR", browserApp(QStringLiteral("Firefox ESR"), QStringLiteral("firefox-esr")), QStringLiteral("Firefox ESR")},
        {"Firefox, readable here", browserApp(QStringLiteral("Firefox"), QStringLiteral("org.mozilla.firefox")), QStringLiteral("Firefox")},
        {"Linux Chromium", browserApp(QStringLiteral("Chromium Web Browser"), QStringLiteral("chromium")), QStringLiteral("Chromium")},
        {"a Chrome by name keeps its name", browserApp(QStringLiteral("Google Chrome Dev"), QStringLiteral("google-chrome-unstable")),
         QStringLiteral("Google Chrome Dev")},
        {"a Firefox by name", browserApp(QStringLiteral("Firefox Developer Edition"), QStringLiteral("firefox-developer-edition")),
         QStringLiteral("Firefox Developer Edition")},
        {"Arc by name", browserApp(QStringLiteral("Arc"), std::nullopt), QStringLiteral("Arc")},
        {"arc inside a word is no browser", browserApp(QStringLiteral("Archive Utility"), std::nullopt), std::nullopt},
        {"safari by name", browserApp(QStringLiteral("Safari Technology Preview"), QStringLiteral("x")), QStringLiteral("Safari")},
        {"no row", browserApp(QStringLiteral("Terminal"), QStringLiteral("org.gnome.Terminal")), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto target = BrowserContextService::browserTarget(c.app);
        ASSERT_EQ(target.has_value(), c.applicationName.has_value());
        if (!target)
            continue;
        EXPECT_EQ(target->applicationName, *c.applicationName);
        EXPECT_EQ(target->bundleIdentifier, c.app.bundleIdentifier);
    }
}

TEST_F(BrowserContextServiceTest, TheWindowInFrontIsReadWithinTheDeadline)
{
    WindowListEntry window;
    window.name = QStringLiteral("Page One - Chromium");
    window.ownerPID = browserPid;
    window.frame = QRect(10, 10, 945, 1060);
    m_windows.focused.insert(browserPid, window);
    m_accessibility.defaultTab = tab(QStringLiteral("https://example.com/"), QStringLiteral("Example"));
    ASSERT_TRUE(m_service.activeTabContext(chromium).has_value());
    ASSERT_EQ(m_accessibility.reads.size(), 1);
    EXPECT_EQ(m_accessibility.reads.first().processIdentifier, browserPid);
    EXPECT_EQ(m_accessibility.reads.first().title, QStringLiteral("Page One - Chromium"));
    EXPECT_EQ(m_accessibility.reads.first().frame, QRect(10, 10, 945, 1060));
    EXPECT_EQ(m_accessibility.deadlines.back(), std::chrono::milliseconds(150));
}

TEST_F(BrowserContextServiceTest, ReadTabBecomesAWebsiteWithItsCachedFavicon)
{
    const QString iconPath = QDir(m_icons.cacheDirectory()).filePath(WebsiteIconService::sanitizedCacheFilename(QStringLiteral("github.com")) + QStringLiteral(".png"));
    QDir().mkpath(m_icons.cacheDirectory());
    QImage favicon(16, 16, QImage::Format_ARGB32);
    favicon.fill(Qt::green);
    ASSERT_TRUE(favicon.save(iconPath, "PNG"));

    m_accessibility.defaultTab = tab(QStringLiteral("https://user:pw@WWW.GitHub.com/org/repo?token=secret#readme"),
                                     QStringLiteral("  repo: the code  "));
    const auto context = m_service.activeTabContext(browserApp(QStringLiteral("Google Chrome"), QStringLiteral("google-chrome")));
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->domain, QStringLiteral("github.com"));
    EXPECT_EQ(context->title, QStringLiteral("repo: the code"));
    EXPECT_EQ(context->iconPath, iconPath);
    ASSERT_TRUE(context->icon.has_value());
    EXPECT_EQ(context->icon->size(), QSize(16, 16));
    EXPECT_TRUE(m_permission.browserURLAccessAvailable());

    const QString success = lines().last();
    EXPECT_TRUE(success.startsWith(QLatin1String("AppleScript success; browser=Google Chrome activeURL=")));
    EXPECT_TRUE(success.endsWith(QLatin1String("normalizedDomain=github.com finalContextKey=domain:github.com")));
    EXPECT_FALSE(success.contains(QLatin1String("secret")));
    EXPECT_FALSE(success.contains(QLatin1String("pw@")));
    EXPECT_FALSE(success.contains(QLatin1String("readme")));
}

TEST_F(BrowserContextServiceTest, APageWithoutANameIsCalledAsItsWindowWithoutTheBrowser)
{
    struct Case {
        const char *label;
        QString windowTitle;
        std::optional<QString> title;
    };
    const Case cases[] = {
        {"Chromium", QStringLiteral("report.pdf - Chromium"), QStringLiteral("report.pdf")},
        {"Firefox, its first title still empty", QStringLiteral("Page One — Mozilla Firefox"), QStringLiteral("Page One")},
        {"Firefox private window", QStringLiteral("A - B — Mozilla Firefox Private Browsing"), QStringLiteral("A - B")},
        {"dashes inside the page's own title", QStringLiteral("a - b - c - Google Chrome"), QStringLiteral("a - b - c")},
        {"only the browser's name", QStringLiteral("Mozilla Firefox"), std::nullopt},
        {"nothing before the dash", QStringLiteral(" - Chromium"), std::nullopt},
    };
    m_accessibility.defaultTab = tab(QStringLiteral("https://example.com/report.pdf"), QStringLiteral("  "));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BrowserContextService::titleWithoutBrowserSuffix(c.windowTitle), c.title);
        const auto context = chromiumTabUnderWindowTitled(c.windowTitle);
        ASSERT_TRUE(context.has_value());
        EXPECT_EQ(context->title, c.title);
    }
}

TEST_F(BrowserContextServiceTest, PageTitlesShowTheirCharactersInOrderAndAtMostATitlesLength)
{
    struct Case {
        const char *label;
        QString tabTitle;
        QString windowTitle;
        std::optional<QString> title;
    };
    const Case cases[] = {
        {"a right-to-left override in the tab's title", QStringLiteral("\u202Eevil\u202C page"), QString(),
         QStringLiteral("evil page")},
        {"a huge tab title", QStringLiteral("x").repeated(1'500'000), QString(), QStringLiteral("x").repeated(300)},
        {"an isolate in the window's title",
         QString(), QStringLiteral("\u2067report\u2069.pdf - Chromium"), QStringLiteral("report.pdf")},
        {"a huge window title keeps losing the browser's name",
         QString(), QStringLiteral("y").repeated(5000) + QStringLiteral(" - Chromium"), QStringLiteral("y").repeated(300)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_accessibility.defaultTab = tab(QStringLiteral("https://example.com/report.pdf"), c.tabTitle);
        const auto context = chromiumTabUnderWindowTitled(c.windowTitle);
        ASSERT_TRUE(context.has_value());
        EXPECT_EQ(context->title, c.title);
    }
}

TEST_F(BrowserContextServiceTest, AFailedReadPausesThatBrowserForTenSeconds)
{
    m_accessibility.tabAnswers.push_back(tab(QStringLiteral("https://example.com"), QStringLiteral("Example")));
    EXPECT_TRUE(m_service.activeTabContext(chromium).has_value());
    m_accessibility.reads.clear();
    m_accessibility.defaultTab = failure(Kind::failed, QStringLiteral("The browser answered with an error"));
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 1);
    EXPECT_EQ(lines().at(lines().size() - 2), QStringLiteral("AppleScript failure; browser=Chromium error=The browser answered with an error"));
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium reason=AppleScript failed or permission missing"));
    // Not a refusal: access stays available, with the message kept.
    EXPECT_TRUE(m_permission.browserURLAccessAvailable());
    EXPECT_EQ(m_permission.lastFailureMessage(),
              QStringLiteral("Website detection unavailable. TallowMark will save to the browser app instead."));

    m_clock.advance(9900);
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 1);
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium reason=recent AppleScript failure throttled"));
    // Another browser is not paused.
    m_service.activeTabContext(browserApp(QStringLiteral("Firefox ESR"), QStringLiteral("firefox-esr")));
    EXPECT_EQ(m_accessibility.reads.size(), 2);

    m_clock.advance(100);
    m_accessibility.defaultTab = tab(QStringLiteral("https://example.com"), QStringLiteral("Example"));
    EXPECT_TRUE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 3);
    EXPECT_FALSE(m_permission.lastFailureMessage().has_value());
}

TEST_F(BrowserContextServiceTest, ALateAnswerHoldsTheBrowserBackOnlyUntilItIsAskedAgainShortly)
{
    // A browser that answered before comes late once (a loaded machine): the next card, moments later,
    // reads its page again instead of waiting out the whole pause.
    int retries = 0;
    m_service.onRetryDue = [&] { ++retries; };
    constexpr std::chrono::milliseconds firstDelay{10};
    m_service.setPageRetryDelay(firstDelay);
    m_accessibility.tabAnswers.push_back(tab(QStringLiteral("https://example.com"), QStringLiteral("Example")));
    ASSERT_TRUE(m_service.activeTabContext(chromium).has_value());
    m_accessibility.reads.clear();

    m_accessibility.tabAnswers.push_back(failure(Kind::timedOut, QStringLiteral("The browser did not answer within 150 ms")));
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium reason=read came late"));
    // Nothing is wrong as far as the user can tell: no failure is shown or logged as an error.
    EXPECT_FALSE(m_permission.lastFailureMessage().has_value());
    EXPECT_TRUE(errorLines().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return retries == 1; }));

    m_clock.advance(firstDelay.count());
    m_accessibility.defaultTab = tab(QStringLiteral("https://example.com/docs"), QStringLiteral("Docs"));
    const auto context = m_service.activeTabContext(chromium);
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->domain, QStringLiteral("example.com"));
    EXPECT_EQ(m_accessibility.reads.size(), 2);

    // One that keeps coming late is asked a few times, each after longer, then paused in full.
    m_accessibility.reads.clear();
    m_accessibility.defaultTab = failure(Kind::timedOut, QStringLiteral("The browser did not answer within 150 ms"));
    std::chrono::milliseconds delay = firstDelay;
    for (int ask = 0; ask < BrowserContextService::pageRetries; ++ask) {
        SCOPED_TRACE(ask);
        EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
        EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium reason=read came late"));
        m_clock.advance(delay.count());
        delay *= 2;
    }
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium reason=AppleScript failed or permission missing"));
    m_clock.advance(9000);
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium reason=recent AppleScript failure throttled"));
    EXPECT_EQ(m_accessibility.reads.size(), BrowserContextService::pageRetries + 1);
}

TEST_F(BrowserContextServiceTest, ACardOverAWindowReadMomentsBeforeTakesThatPageWhenItsReadComesLateOrIsHeldBack)
{
    // The context line read the page as the window came up; the card's own read comes late on a loaded
    // machine, or is held back by that lateness, moments after.
    const QString pageWindow = QStringLiteral("Local notes page - Chromium");
    m_accessibility.tabAnswers.push_back(tab(QStringLiteral("http://127.0.0.1:8080/notes.html"), QStringLiteral("Local notes page")));
    ASSERT_TRUE(chromiumTabUnderWindowTitled(pageWindow).has_value());
    m_accessibility.defaultTab = failure(Kind::timedOut, QStringLiteral("The browser did not answer within 150 ms"));
    m_accessibility.reads.clear();

    m_clock.advance(2000);
    for (const char *read : {"late", "held back"}) {
        SCOPED_TRACE(read);
        const auto context = chromiumTabUnderWindowTitled(pageWindow);
        ASSERT_TRUE(context.has_value());
        EXPECT_EQ(context->domain, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(context->title, QStringLiteral("Local notes page"));
    }
    EXPECT_EQ(m_accessibility.reads.size(), 1);

    // The browser building the same page anew (it tells no page for a moment): the page stands too.
    m_clock.advance(1000);
    m_accessibility.tabAnswers.push_back(failure(Kind::pageNotReady, QStringLiteral("Browser did not return an active tab URL")));
    const auto rebuilt = chromiumTabUnderWindowTitled(pageWindow);
    ASSERT_TRUE(rebuilt.has_value());
    EXPECT_EQ(rebuilt->domain, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m_accessibility.reads.size(), 2);
    // Its window not found for a moment (Firefox, a loaded machine): the page stands as well.
    m_clock.advance(BrowserContextService::pageRetryDelay.count());
    m_accessibility.tabAnswers.push_back(failure(Kind::noWindow, QStringLiteral("No accessible window of the browser matches its window in front")));
    const auto windowLost = m_service.activeTabContext(chromium, BrowserTabReader::Purpose::card);
    ASSERT_TRUE(windowLost.has_value());
    EXPECT_EQ(windowLost->domain, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m_accessibility.reads.size(), 3);

    // Another title is another page, and a page read long ago may have changed: neither stands.
    EXPECT_FALSE(chromiumTabUnderWindowTitled(QStringLiteral("Other page - Chromium")).has_value());
    m_clock.advance(BrowserContextService::readPageStands.count());
    EXPECT_FALSE(chromiumTabUnderWindowTitled(pageWindow).has_value());
    // Nor does the page of another process of the browser.
    m_clock.advance(60000);
    m_accessibility.tabAnswers.push_back(tab(QStringLiteral("http://127.0.0.1:8080/notes.html"), QStringLiteral("Local notes page")));
    ASSERT_TRUE(chromiumTabUnderWindowTitled(pageWindow).has_value());
    const ActiveAppContext restarted = chromiumProcessUnderWindowTitled(browserPid + 1, pageWindow);
    EXPECT_FALSE(m_service.activeTabContext(restarted).has_value());
}

TEST_F(BrowserContextServiceTest, APageBeingBuiltHoldsBackTheLiveContextsReadsButNotACards)
{
    // A browser started on a page: the live context asks as its window comes up, before the page is
    // built; the user opens a card moments later.
    const QString pageWindow = QStringLiteral("Local notes page - Chromium");
    m_accessibility.tabAnswers.push_back(failure(Kind::pageNotReady, QStringLiteral("Browser did not return an active tab URL")));
    EXPECT_FALSE(chromiumTabUnderWindowTitled(pageWindow).has_value());
    EXPECT_FALSE(chromiumTabUnderWindowTitled(pageWindow).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 1);

    // The card asks again within its deadline while the page is still being built.
    m_accessibility.tabAnswers.push_back(failure(Kind::pageNotReady, QStringLiteral("Browser did not return an active tab URL")));
    m_accessibility.tabAnswers.push_back(tab(QStringLiteral("http://127.0.0.1:8080/notes.html"), QStringLiteral("Local notes page")));
    const auto card = m_service.activeTabContext(chromium, BrowserTabReader::Purpose::card);
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->domain, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m_accessibility.reads.size(), 3);
    // The browser has answered: the card waits for its answer, within the card's wait.
    EXPECT_LE(m_accessibility.deadlines.back(), BrowserContextService::cardPageWait);

    // A browser that failed outright is held back for cards too.
    m_accessibility.defaultTab = failure(Kind::failed, QStringLiteral("The browser refused"));
    m_clock.advance(60000);
    EXPECT_FALSE(chromiumTabUnderWindowTitled(QStringLiteral("Other page - Chromium")).has_value());
    EXPECT_FALSE(m_service.activeTabContext(chromium, BrowserTabReader::Purpose::card).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 4);
}

TEST_F(BrowserContextServiceTest, ACardOverAWindowTitledForAPageWaitsForTheBrowserBuildingIt)
{
    // A browser started on a page builds the page's tree only once asked, on a loaded machine for
    // longer than one read may take; the user sees the page and opens a card.
    using Answers = std::deque<FakeBrowserAccessibility::TabAnswer>;
    const FakeBrowserAccessibility::TabAnswer notBuilt = failure(Kind::pageNotReady, QStringLiteral("Browser did not return an active tab URL"));
    const FakeBrowserAccessibility::TabAnswer noWindow = failure(Kind::noWindow, QStringLiteral("No accessible window matches"));
    const FakeBrowserAccessibility::TabAnswer late = failure(Kind::timedOut, QStringLiteral("The browser did not answer within 150 ms"));
    const FakeBrowserAccessibility::TabAnswer refused = failure(Kind::failed, QStringLiteral("The browser refused"));
    const FakeBrowserAccessibility::TabAnswer page = tab(QStringLiteral("http://127.0.0.1:8080/notes.html"), QStringLiteral("Local notes page"));
    const QString pageWindow = QStringLiteral("Local notes page - Chromium");
    // More asks than fit in one read's deadline.
    Answers slowPage(BrowserContextService::readDeadline / BrowserContextService::cardAskAgain + 4, notBuilt);
    slowPage.push_back(page);
    struct Case {
        const char *label;
        QString windowTitle;
        Answers answers;
        bool filedUnderPage;
        qsizetype reads;
        // Each ask waits for its answer past one read's deadline, within the card's wait.
        bool waitsForTheAnswer = true;
    };
    const Case cases[] = {
        {"a page built after many asks", pageWindow, slowPage, true, qsizetype(slowPage.size())},
        // Firefox names its window's tree some time after the window.
        {"the window's tree named late", pageWindow, {noWindow, noWindow, page}, true, 3},
        {"a browser that answered, late to answer again", pageWindow, {notBuilt, late, page}, true, 3},
        // A freshly started browser builds its tree on the first ask, slowly under load.
        {"a browser that has not answered yet, late", pageWindow, {late, page}, true, 2},
        {"a browser that fails", pageWindow, {notBuilt, refused, page}, false, 2},
        {"a window titled for no page", QStringLiteral("Chromium"), slowPage, false, -1, false},
    };
    qint32 process = browserPid;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const ActiveAppContext browser = chromiumProcessUnderWindowTitled(++process, c.windowTitle);
        m_accessibility.reads.clear();
        m_accessibility.deadlines.clear();
        m_accessibility.tabAnswers = c.answers;
        m_accessibility.defaultTab = refused;

        const auto card = m_service.activeTabContext(browser, BrowserTabReader::Purpose::card);
        EXPECT_EQ(card.has_value(), c.filedUnderPage);
        if (c.reads >= 0) {
            EXPECT_EQ(m_accessibility.reads.size(), c.reads);
        } else { // Each ask a pause apart, within one read's deadline.
            EXPECT_LE(m_accessibility.reads.size(), BrowserContextService::readDeadline / BrowserContextService::cardAskAgain + 1);
        }
        ASSERT_FALSE(m_accessibility.deadlines.empty());
        for (const auto deadline : m_accessibility.deadlines) {
            if (c.waitsForTheAnswer) {
                EXPECT_GT(deadline, BrowserContextService::readDeadline);
                EXPECT_LE(deadline, BrowserContextService::cardPageWait);
            } else {
                EXPECT_LE(deadline, BrowserContextService::readDeadline);
            }
        }
        m_clock.advance(60000);
    }

    // A browser heard from before (the context line found its page not built yet) is waited for
    // from the card's first ask: it answers late on a loaded machine.
    m_accessibility.deadlines.clear();
    m_accessibility.tabAnswers = {notBuilt, page};
    EXPECT_FALSE(chromiumTabUnderWindowTitled(pageWindow).has_value());
    ASSERT_TRUE(chromiumCardUnderWindowTitled(pageWindow).has_value());
    EXPECT_GT(m_accessibility.deadlines.back(), BrowserContextService::readDeadline);
    EXPECT_LE(m_accessibility.deadlines.back(), BrowserContextService::cardPageWait);

    // A page never built ends the wait at its bound.
    m_service.setCardPageWait(BrowserContextService::readDeadline * 2);
    m_accessibility.defaultTab = notBuilt;
    EXPECT_FALSE(chromiumCardUnderWindowTitled(QStringLiteral("Other page - Chromium")).has_value());
}

TEST_F(BrowserContextServiceTest, NoPauseLeftByAPageStillLoadingHoldsBackACard)
{
    // The live context asked while the page was loading and was held back; the user, who sees the
    // page, opens a card: the card reads for itself. A late answer of a browser that answered before
    // waits for its short ask again; a page still not built when the asks are spent waits the full pause.
    struct Case {
        const char *label;
        Kind kind;
        const char *message;
        bool answeredBefore;
        int failedAsks;
    };
    const Case cases[] = {
        {"late once", Kind::timedOut, "The browser did not answer within 150 ms", true, 1},
        {"page not built, asks spent", Kind::pageNotReady, "Browser did not return an active tab URL", false,
         BrowserContextService::pageRetries + 1},
        {"no first answer, asks spent", Kind::timedOut, "The browser did not answer within 150 ms", false,
         BrowserContextService::pageRetries + 1},
    };
    const QString pageWindow = QStringLiteral("Local notes page - Chromium");
    m_service.setPageRetryDelay(std::chrono::milliseconds(10));
    qint32 process = browserPid;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const ActiveAppContext browser = chromiumProcessUnderWindowTitled(++process, pageWindow);
        if (c.answeredBefore) {
            // Under a title that names no page, so that no page read moments before stands.
            focusWindowTitled(browser.processIdentifier, QStringLiteral("Chromium"));
            m_accessibility.tabAnswers.push_back(tab(QStringLiteral("http://127.0.0.1:8080/notes.html"), QString()));
            ASSERT_TRUE(m_service.activeTabContext(browser).has_value());
            focusWindowTitled(browser.processIdentifier, pageWindow);
        }
        m_accessibility.defaultTab = failure(c.kind, QString::fromLatin1(c.message));
        for (int ask = 0; ask < c.failedAsks; ++ask) {
            if (ask > 0)
                m_clock.advance(1000);
            EXPECT_FALSE(m_service.activeTabContext(browser).has_value());
        }
        m_accessibility.reads.clear();
        EXPECT_FALSE(m_service.activeTabContext(browser).has_value());
        EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium reason=recent AppleScript failure throttled"));
        EXPECT_TRUE(m_accessibility.reads.isEmpty());

        m_accessibility.tabAnswers.push_back(tab(QStringLiteral("http://127.0.0.1:8080/notes.html"), QStringLiteral("Local notes page")));
        const auto card = m_service.activeTabContext(browser, BrowserTabReader::Purpose::card);
        ASSERT_TRUE(card.has_value());
        EXPECT_EQ(card->domain, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(m_accessibility.reads.size(), 1);
        m_clock.advance(60000);
    }
}

TEST_F(BrowserContextServiceTest, APageReadBeforeTheSwitchTurnedOffDoesNotStand)
{
    // Read, then late (the browser is held back for a moment), then the switch turned off: the card
    // opened next is the browser's app, held back or read.
    const QString pageWindow = QStringLiteral("Local notes page - Chromium");
    m_accessibility.tabAnswers.push_back(tab(QStringLiteral("http://127.0.0.1:8080/notes.html"), QStringLiteral("Local notes page")));
    ASSERT_TRUE(chromiumTabUnderWindowTitled(pageWindow).has_value());
    m_accessibility.tabAnswers.push_back(failure(Kind::timedOut, QStringLiteral("The browser did not answer within 150 ms")));
    ASSERT_TRUE(chromiumTabUnderWindowTitled(pageWindow).has_value());

    m_accessibility.turnSwitch(false);
    m_accessibility.defaultTab = failure(Kind::switchedOff, QStringLiteral("The accessibility switch is off"));
    EXPECT_FALSE(chromiumTabUnderWindowTitled(pageWindow).has_value());
    m_clock.advance(BrowserContextService::pageRetryDelay.count());
    EXPECT_FALSE(chromiumTabUnderWindowTitled(pageWindow).has_value());
}

TEST_F(BrowserContextServiceTest, ABrowserStartedAnewIsAskedAtOnce)
{
    m_accessibility.defaultTab = failure(Kind::notJoined, QStringLiteral("The browser has not joined the accessibility bus"));
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 1);

    ActiveAppContext restarted = chromium;
    restarted.processIdentifier = browserPid + 1;
    m_accessibility.defaultTab = tab(QStringLiteral("https://example.com/"), QStringLiteral("Example"));
    EXPECT_TRUE(m_service.activeTabContext(restarted).has_value());
    EXPECT_EQ(m_accessibility.reads.last().processIdentifier, browserPid + 1);
}

// A native Wayland window names no process: its browser's process is looked up by the app it is and
// the window's title, and the browser is read from then on as any other, each process paused for its
// own failures. Not finding it is the program's own lookup failing, which sets no pause.
TEST_F(BrowserContextServiceTest, AWindowWithoutAProcessIsReadAsTheProcessFoundForItsAppAndTitle)
{
    ActiveAppContext firefox = browserApp(QStringLiteral("Firefox ESR"), QStringLiteral("firefox-esr"));
    firefox.processIdentifier = 0;
    const QString windowTitle = QStringLiteral("Page One \u2014 Mozilla Firefox");
    focusWindowTitled(0, windowTitle);
    for (const Kind kind : {Kind::notJoined, Kind::noWindow, Kind::timedOut}) {
        SCOPED_TRACE(int(kind));
        m_accessibility.processAnswers.push_back(std::unexpected(FakeBrowserAccessibility::failure(kind)));
        const qsizetype lookups = m_accessibility.processLookups.size();
        EXPECT_FALSE(m_service.activeTabContext(firefox, BrowserTabReader::Purpose::card).has_value());
        ASSERT_EQ(m_accessibility.processLookups.size(), lookups + 1);
        EXPECT_EQ(m_accessibility.processLookups.last().application, QStringLiteral("firefox-esr"));
        EXPECT_EQ(m_accessibility.processLookups.last().title, windowTitle);
    }
    EXPECT_TRUE(m_accessibility.reads.isEmpty());

    // Found: read as that process, and its failure pauses it.
    m_accessibility.defaultProcess = 4242;
    m_accessibility.defaultTab = failure(Kind::failed, QStringLiteral("scripted failure"));
    EXPECT_FALSE(m_service.activeTabContext(firefox).has_value());
    ASSERT_EQ(m_accessibility.reads.size(), 1);
    EXPECT_EQ(m_accessibility.reads.last().processIdentifier, 4242);
    EXPECT_EQ(m_accessibility.reads.last().title, windowTitle);
    EXPECT_FALSE(m_service.activeTabContext(firefox).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 1);
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Firefox ESR reason=recent AppleScript failure throttled"));

    // The browser started anew is another process, asked at once.
    m_accessibility.defaultProcess = 4343;
    m_accessibility.defaultTab = tab(QStringLiteral("http://127.0.0.1/one.html"), QStringLiteral("Page One"));
    const auto read = m_service.activeTabContext(firefox, BrowserTabReader::Purpose::card);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->domain, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m_accessibility.reads.last().processIdentifier, 4343);
}

TEST_F(BrowserContextServiceTest, ABrowserThatWasBusyIsAskedAgainWhenItsPauseEnds)
{
    // Nothing else wakes a refresh while the page in front stays the same.
    int retries = 0;
    m_service.onRetryDue = [&] { ++retries; };
    m_service.setFailurePause(std::chrono::milliseconds(50));
    m_accessibility.tabAnswers.push_back(tab(QStringLiteral("https://example.com"), QStringLiteral("Example")));
    EXPECT_TRUE(m_service.activeTabContext(chromium).has_value());
    m_accessibility.defaultTab = failure(Kind::timedOut, QStringLiteral("The browser did not answer within 150 ms"));
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return retries == 1; }));
}

TEST_F(BrowserContextServiceTest, TurningTheAccessibilitySwitchMakesTheBrowserInFrontWorthReadingAgain)
{
    // Nothing on the desktop moves when the switch turns: the live context must still follow it.
    int retries = 0;
    m_service.onRetryDue = [&] { ++retries; };
    m_accessibility.turnSwitch(false);
    EXPECT_EQ(retries, 1);
    m_accessibility.turnSwitch(false);
    EXPECT_EQ(retries, 1);
    m_accessibility.turnSwitch(true);
    EXPECT_EQ(retries, 2);
}

TEST_F(BrowserContextServiceTest, ABrowserOffTheBusIsReadAgainOnceAnApplicationJoins)
{
    int retries = 0;
    m_service.onRetryDue = [&] { ++retries; };
    m_accessibility.defaultTab = failure(Kind::notJoined, QStringLiteral("The browser has not joined the accessibility bus"));
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 1);

    emit m_accessibility.applicationsChanged();
    EXPECT_EQ(retries, 1);
    m_accessibility.defaultTab = tab(QStringLiteral("https://example.com/"), QStringLiteral("Example"));
    EXPECT_TRUE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 2);

    // A browser paused for another reason stays paused, and nothing is asked for.
    m_accessibility.defaultTab = failure(Kind::failed, QStringLiteral("scripted failure"));
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    emit m_accessibility.applicationsChanged();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 3);
}

TEST_F(BrowserContextServiceTest, ARefusedPageRecordsNothingAndSetsNoPause)
{
    m_accessibility.defaultTab = tab(QStringLiteral("chrome://settings/"), QStringLiteral("Settings"));
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium rawURL=chrome://settings/ reason=unsupported or invalid URL"));
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 2);
    EXPECT_EQ(m_permission.statusText(), QStringLiteral("Optional"));
}

TEST_F(BrowserContextServiceTest, AnApplicationThatIsNoBrowserIsNotRead)
{
    EXPECT_FALSE(m_service.activeTabContext(browserApp(QStringLiteral("Terminal"), QStringLiteral("org.gnome.Terminal"))).has_value());
    EXPECT_TRUE(m_accessibility.reads.isEmpty());
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Terminal reason=unsupported browser scripting"));
}

TEST_F(BrowserContextServiceTest, APageBeingBuiltIsAskedForAgainAfterLongerAndLongerDelays)
{
    // A page not built yet, or a browser that has not answered yet and is slow: it builds its page.
    struct Case {
        const char *label;
        Kind kind;
        const char *message;
    };
    const Case cases[] = {
        {"no page yet", Kind::pageNotReady, "Browser did not return an active tab URL"},
        {"first answer late", Kind::timedOut, "The browser did not answer within 150 ms"},
    };
    constexpr std::chrono::milliseconds firstDelay{10};
    m_service.setPageRetryDelay(firstDelay);
    qint32 process = browserPid;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case a browser process of its own.
        ActiveAppContext browser = chromium;
        browser.processIdentifier = ++process;
        int retries = 0;
        m_service.onRetryDue = [&] { ++retries; };
        m_accessibility.reads.clear();
        m_accessibility.defaultTab = failure(c.kind, QString::fromLatin1(c.message));

        std::chrono::milliseconds delay = firstDelay;
        for (int ask = 0; ask < BrowserContextService::pageRetries; ++ask) {
            SCOPED_TRACE(ask);
            EXPECT_FALSE(m_service.activeTabContext(browser).has_value());
            EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium reason=page not built yet"));
            EXPECT_FALSE(m_permission.lastFailureMessage().has_value());
            EXPECT_TRUE(errorLines().isEmpty());
            // Asked again when the browser has had time to build it, not before.
            m_clock.advance(delay.count() - 1);
            EXPECT_FALSE(m_service.activeTabContext(browser).has_value());
            EXPECT_EQ(m_accessibility.reads.size(), ask + 1);
            m_clock.advance(1);
            delay *= 2;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return retries == BrowserContextService::pageRetries; }));

        // Still nothing: an ordinary failure with its ten-second pause.
        EXPECT_FALSE(m_service.activeTabContext(browser).has_value());
        EXPECT_EQ(lines().at(lines().size() - 2),
                  QStringLiteral("AppleScript failure; browser=Chromium error=") + QString::fromLatin1(c.message));
        m_clock.advance(9000);
        EXPECT_FALSE(m_service.activeTabContext(browser).has_value());
        EXPECT_EQ(m_accessibility.reads.size(), BrowserContextService::pageRetries + 1);

        // Read at last: the next page not built yet is asked for shortly again.
        m_clock.advance(1000);
        m_accessibility.tabAnswers.push_back(tab(QStringLiteral("https://example.com/"), QStringLiteral("Example")));
        EXPECT_TRUE(m_service.activeTabContext(browser).has_value());
        m_accessibility.defaultTab = failure(Kind::pageNotReady, QStringLiteral("Browser did not return an active tab URL"));
        EXPECT_FALSE(m_service.activeTabContext(browser).has_value());
        EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium reason=page not built yet"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return retries == BrowserContextService::pageRetries + 1; }));
        m_clock.advance(firstDelay.count());
        m_permission.recordSuccess(QStringLiteral("Chromium"));
        m_log.clear();
    }
}

TEST_F(BrowserContextServiceTest, AWindowOrPageNotBuiltYetHoldsBackOnlyItsOwnTitle)
{
    // A browser's first window is in front, titled by the browser alone, before it has built its
    // window or page; once the page has loaded the window takes the page's title. A window of the
    // browser not matched to the one in front holds nothing back: the match is the program's own.
    struct Case {
        const char *label;
        Kind kind;
        const char *message;
        bool readUnderSameTitle;
        bool readUnderNewTitle;
    };
    const Case cases[] = {
        {"no page yet", Kind::pageNotReady, "Browser did not return an active tab URL", false, true},
        {"no window yet", Kind::noWindow, "No accessible window of the browser matches its window in front", true, true},
        // A slow browser is not asked again on every change of tab.
        {"no answer", Kind::timedOut, "The browser did not answer within 150 ms", false, false},
    };
    qint32 process = browserPid;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_accessibility.tabAnswers.push_back(tab(QStringLiteral("https://example.com/"), QStringLiteral("Example")));
        const ActiveAppContext browser = chromiumProcessUnderWindowTitled(++process, QStringLiteral("Chromium"));
        // The process has answered once already, so a late answer is no page being built.
        ASSERT_TRUE(m_service.activeTabContext(browser).has_value());
        m_accessibility.reads.clear();

        m_accessibility.defaultTab = failure(c.kind, QString::fromLatin1(c.message));
        EXPECT_FALSE(m_service.activeTabContext(browser).has_value());
        EXPECT_FALSE(m_service.activeTabContext(browser).has_value());
        const qsizetype reads = c.readUnderSameTitle ? 2 : 1;
        EXPECT_EQ(m_accessibility.reads.size(), reads);

        focusWindowTitled(browser.processIdentifier, QStringLiteral("Local notes page - Chromium"));
        m_accessibility.defaultTab = tab(QStringLiteral("http://127.0.0.1:8080/notes.html"), QStringLiteral("Local notes page"));
        const auto context = m_service.activeTabContext(browser);
        EXPECT_EQ(context.has_value(), c.readUnderNewTitle);
        EXPECT_EQ(m_accessibility.reads.size(), c.readUnderNewTitle ? reads + 1 : reads);
        if (context) {
            EXPECT_EQ(context->domain, QStringLiteral("127.0.0.1"));
        }
    }
}

TEST_F(BrowserContextServiceTest, AFrameNamedLaterThanItsWindowIsAskedForAgainShortlyWithoutAPause)
{
    // Firefox under load names its frame for the page a while after the desktop names its window:
    // nothing else wakes a read once it does, so the browser is asked again shortly, a few times,
    // while every other read goes through at once.
    constexpr std::chrono::milliseconds firstDelay{10};
    m_service.setPageRetryDelay(firstDelay);
    int retries = 0;
    m_service.onRetryDue = [&] { ++retries; };
    const QString pageWindow = QStringLiteral("Local notes page - Chromium");
    m_accessibility.defaultTab = failure(Kind::noWindow, QStringLiteral("No accessible window of the browser matches its window in front"));
    for (int ask = 1; ask <= BrowserContextService::pageRetries; ++ask) {
        SCOPED_TRACE(ask);
        EXPECT_FALSE(chromiumTabUnderWindowTitled(pageWindow).has_value());
        EXPECT_EQ(m_accessibility.reads.size(), ask);
        ASSERT_TRUE(QTest::qWaitFor([&] { return retries == ask; }));
    }
    // The short asks are the same few a page being built has: once spent, the browser's next failure
    // is an ordinary one.
    m_accessibility.defaultTab = failure(Kind::pageNotReady, QStringLiteral("Browser did not return an active tab URL"));
    EXPECT_FALSE(chromiumTabUnderWindowTitled(pageWindow).has_value());
    EXPECT_EQ(lines().at(lines().size() - 2),
              QStringLiteral("AppleScript failure; browser=Chromium error=Browser did not return an active tab URL"));
    m_clock.advance(BrowserContextService::failurePause.count());

    // An answer gives the asks back.
    m_accessibility.tabAnswers.push_back(tab(QStringLiteral("http://127.0.0.1:8080/notes.html"), QStringLiteral("Local notes page")));
    ASSERT_TRUE(chromiumTabUnderWindowTitled(pageWindow).has_value());
    m_accessibility.defaultTab = failure(Kind::noWindow, QStringLiteral("No accessible window of the browser matches its window in front"));
    EXPECT_FALSE(chromiumTabUnderWindowTitled(QStringLiteral("Other page - Chromium")).has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return retries == BrowserContextService::pageRetries + 1; }));
}

TEST_F(BrowserContextServiceTest, WithTheSwitchOffABrowserIsItsAppAndNothingIsWrong)
{
    m_permission.recordSuccess(QStringLiteral("Chromium"));
    m_log.clear();
    m_accessibility.defaultTab = failure(Kind::switchedOff, QStringLiteral("The accessibility switch is off"));
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(lines().last(), QStringLiteral("fallback to app context; browser=Chromium reason=accessibility switch off"));
    EXPECT_FALSE(m_permission.browserURLAccessAvailable());
    EXPECT_FALSE(m_permission.lastFailureMessage().has_value());
    EXPECT_TRUE(errorLines().isEmpty());
    // Nothing to wait for: the next read asks again.
    EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
    EXPECT_EQ(m_accessibility.reads.size(), 2);
}

TEST_F(BrowserContextServiceTest, ABrowserOffTheBusIsToldApartForTheUser)
{
    const QString notJoined = QStringLiteral("The browser has not joined the accessibility bus");
    struct Case {
        const char *label;
        QString desktopFile;
        AccessibleTabError error;
        std::optional<QString> failureMessage;
        std::optional<QString> pendingMessage;
    };
    const Case cases[] = {
        {"started before the switch", QStringLiteral("/usr/share/applications/chromium.desktop"), {Kind::notJoined, notJoined},
         std::nullopt, QStringLiteral("Restart Chromium to finish turning on website notes")},
        {"Flatpak", QStringLiteral("/var/lib/flatpak/exports/share/applications/org.chromium.Chromium.desktop"),
         {Kind::notJoined, notJoined},
         QStringLiteral("Chromium runs in a Flatpak or Snap sandbox, which hides its tabs from TallowMark."), std::nullopt},
        {"Snap", QStringLiteral("/var/lib/snapd/desktop/applications/chromium_chromium.desktop"), {Kind::notJoined, notJoined},
         QStringLiteral("Chromium runs in a Flatpak or Snap sandbox, which hides its tabs from TallowMark."), std::nullopt},
        {"switched off by its environment", QStringLiteral("/usr/share/applications/chromium.desktop"),
         {Kind::turnedOffByEnvironment, QStringLiteral("The browser was started with accessibility turned off (ACCESSIBILITY_ENABLED=0)")},
         QStringLiteral("Chromium was started with accessibility turned off, so TallowMark cannot read its tabs."), std::nullopt},
        {"no accessibility service", QStringLiteral("/usr/share/applications/chromium.desktop"),
         {Kind::busUnavailable, QStringLiteral("The accessibility bus is not available")},
         QStringLiteral("Website notes need the desktop's accessibility service (the at-spi2-core package)."), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        BrowserContextService service(m_permission, m_icons, m_accessibility, m_windows, m_clock);
        ActiveAppContext browser = chromium;
        browser.bundleURL = QUrl::fromLocalFile(c.desktopFile);
        m_accessibility.defaultTab = std::unexpected(c.error);
        EXPECT_FALSE(service.activeTabContext(browser).has_value());
        EXPECT_EQ(m_permission.lastFailureMessage(), c.failureMessage);
        EXPECT_EQ(m_permission.pendingApprovalMessage(), c.pendingMessage);
    }
}

TEST_F(BrowserContextServiceTest, ARepeatedFailureIsAnErrorOnceThenOnlyItsChangesAndToldEachTimeInDeveloperMode)
{
    const auto failEvery10Seconds = [&](int reads) {
        for (int i = 0; i < reads; ++i) {
            EXPECT_FALSE(m_service.activeTabContext(chromium).has_value());
            m_clock.advance(10000);
        }
    };

    m_accessibility.defaultTab = failure(Kind::notJoined, QStringLiteral("The browser has not joined the accessibility bus"));
    failEvery10Seconds(4);
    EXPECT_EQ(m_accessibility.reads.size(), 4);
    const QStringList first = errorLines();
    ASSERT_EQ(first.size(), 3) << first.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(first.at(0).contains(QLatin1String("browser URL access failed; browser=Chromium")));
    EXPECT_TRUE(first.at(1).contains(QLatin1String("AppleScript failure; browser=Chromium error=The browser has not joined")));
    EXPECT_TRUE(first.at(2).contains(QLatin1String("reason=AppleScript failed or permission missing")));
    EXPECT_EQ(lines().count(QStringLiteral("AppleScript failure; browser=Chromium error=The browser has not joined the accessibility bus")), 4);
    EXPECT_EQ(lines().count(QStringLiteral("fallback to app context; browser=Chromium reason=AppleScript failed or permission missing")), 4);

    // Another error is news; so is the same error again after a success.
    m_accessibility.defaultTab = failure(Kind::failed, QStringLiteral("The browser answered with an error"));
    failEvery10Seconds(2);
    EXPECT_EQ(errorLines().size(), 6);
    m_accessibility.defaultTab = tab(QStringLiteral("https://example.com"), QStringLiteral("Example"));
    EXPECT_TRUE(m_service.activeTabContext(chromium).has_value());
    m_accessibility.defaultTab = failure(Kind::failed, QStringLiteral("The browser answered with an error"));
    failEvery10Seconds(2);
    EXPECT_EQ(errorLines().size(), 9);
}
