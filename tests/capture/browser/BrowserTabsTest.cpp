#include "capture/ActiveAppService.h"
#include "capture/AppExclusionService.h"
#include "capture/AppIconService.h"
#include "capture/BrowserAutomationPermissionService.h"
#include "capture/BrowserContextService.h"
#include "capture/PermissionService.h"
#include "capture/ProjectContextResolver.h"
#include "capture/WebsiteIconService.h"
#include "capture/WindowTitleService.h"
#include "capture/WorkspaceFileManagerLocator.h"
#include "platform/linux/AtSpiBrowserAccessibility.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/UnavailableSystemSettingsOpener.h"
#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/X11Workspace.h"
#include "platform/SystemLog.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeHttpClient.h"
#include "support/InMemoryUserDefaults.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"
#include "support/RealBrowser.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

using namespace tallowmark;

namespace {

// A fresh profile on a loaded machine: the first window may take minutes.
constexpr int browserStartMs = 180000;
// Browsers on a loaded machine take their time to redraw and to build the page they describe
// (Firefox took 20 s once, beside a build on every core). A passing wait ends as soon as its
// condition holds; this only bounds a failing one.
constexpr int contextChangeMs = 60000;

std::string describe(const ResolvedContext &context)
{
    return (context.contextKey + QStringLiteral(" title=") + context.browserTitle.value_or(QStringLiteral("nil"))
            + QStringLiteral(" url=") + (context.browserURL ? context.browserURL->toString() : QStringLiteral("nil")))
        .toStdString();
}

// What the program logged, with the time since the test began: printed when the test fails, to
// tell a browser that never joined from one that joined late or built its page late.
class TimedLog final : public SystemLog {
public:
    TimedLog()
        : m_previous(&SystemLog::shared())
    {
        m_clock.start();
        SystemLog::setShared(this);
    }
    ~TimedLog() override { SystemLog::setShared(m_previous); }

    void writeStandardOutput(const QString &line) override
    {
        const QMutexLocker lock(&m_mutex);
        m_lines.append(QString::number(m_clock.elapsed()) + QStringLiteral(" ms ") + line);
    }
    void writeSystemLog(const QString &, const QString &, Type, const QString &) override {}

    std::string text() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines.join(QLatin1Char('\n')).toStdString();
    }

    qsizetype count(const QString &text) const
    {
        const QMutexLocker lock(&m_mutex);
        return m_lines.join(QLatin1Char('\n')).count(text);
    }

private:
    SystemLog *m_previous;
    QElapsedTimer m_clock;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// The capture hub on the real desktop with real browsers: Chromium and Firefox ESR from the
// distribution, two local pages each, read through the session's accessibility service (run by
// scripts/test inside dbus-run-session on a virtual display).
class BrowserTabsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_workspace.isAvailable()) << "needs an X11 display with a window manager";
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "needs a session bus (dbus-run-session)";
        ASSERT_TRUE(m_server.isListening());
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
        for (const auto &[path, title] : {std::pair{"/one.html", "Page One"}, std::pair{"/two.html", "Page Two"}}) {
            m_server.setResponse(QString::fromLatin1(path),
                                 LocalHttpServer::Response::withBody(
                                     "text/html; charset=utf-8",
                                     QByteArray("<!doctype html><html><head><title>") + title
                                         + "</title></head><body><h1>" + title + "</h1></body></html>"));
        }
        m_service = std::make_unique<ActiveAppService>(ActiveAppService::Collaborators{
            m_appIcons, m_permissions, m_windowTitles, m_projects, m_browserTabs, m_exclusion, m_workspace,
            m_fileManagerLocator, m_clock});
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cout << "What the program logged:\n" << m_log.text() << std::endl;
    }

    QStringList pages() const
    {
        return {m_server.url(QStringLiteral("/one.html")).toString(), m_server.url(QStringLiteral("/two.html")).toString()};
    }

    bool waitForKey(const QString &key)
    {
        return QTest::qWaitFor([&] { return m_service->currentContext().contextKey == key; }, contextChangeMs);
    }

    // The context in front is the local website, on the page of that title.
    void expectWebsite(const QString &title, const QString &path)
    {
        const bool reached = QTest::qWaitFor(
            [&] {
                const ResolvedContext &context = m_service->currentContext();
                return context.contextKey == QLatin1String("domain:127.0.0.1") && context.browserTitle == title;
            },
            contextChangeMs);
        const ResolvedContext &context = m_service->currentContext();
        ASSERT_TRUE(reached) << "expected " << title.toStdString() << ", found " << describe(context);
        EXPECT_EQ(context.contextType, AppContextType::browserDomain);
        EXPECT_EQ(context.browserDomain, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(context.displaySubtitle, QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(context.browserURL.has_value());
        EXPECT_EQ(context.browserURL->path(), path);
    }

    TimedLog m_log;
    QTemporaryDir m_dir;
    InMemoryUserDefaults m_defaults;
    LocalHttpServer m_server;
    X11Workspace m_workspace;
    X11WindowList m_windowList;
    X11AccessibilityTrust m_trust;
    UnavailableSystemSettingsOpener m_opener;
    SystemClock m_clock;
    AtSpiBrowserAccessibility m_accessibility{QDBusConnection::sessionBus()};
    FakeHttpClient m_http;
    FileManager m_fileManager{m_dir.path()};
    WebsiteIconService m_websiteIcons{m_fileManager, m_http};
    AppIconService m_appIcons{m_fileManager, m_workspace, m_websiteIcons};
    PermissionService m_permissions{m_defaults, m_trust, m_opener};
    WindowTitleService m_windowTitles{m_permissions, m_windowList, m_clock};
    ProjectContextResolver m_projects;
    BrowserAutomationPermissionService m_browserPermission{m_defaults, m_workspace, m_accessibility};
    BrowserContextService m_browserTabs{m_browserPermission, m_websiteIcons, m_accessibility, m_windowList, m_clock};
    AppExclusionService m_exclusion;
    WorkspaceFileManagerLocator m_fileManagerLocator{m_workspace};
    std::unique_ptr<ActiveAppService> m_service;
};

} // namespace

TEST_F(BrowserTabsTest, WebsiteContextsFollowTheActiveTabOfChromiumAndFirefox)
{
    ASSERT_TRUE(m_accessibility.isAvailable()) << "needs the accessibility service (at-spi2-core)";
    // As on a desktop where nobody has turned accessibility on yet.
    ASSERT_TRUE(m_accessibility.setSwitchOn(false));

    RealBrowser firefox(RealBrowser::Kind::firefox, pages());
    auto chromium = std::make_unique<RealBrowser>(RealBrowser::Kind::chromium, pages());
    const quint32 firefoxWindow = firefox.waitForWindow(QStringLiteral("Page One"), browserStartMs);
    quint32 chromiumWindow = chromium->waitForWindow(QStringLiteral("Page One"), browserStartMs);
    ASSERT_NE(firefoxWindow, 0u) << firefox.describe();
    ASSERT_NE(chromiumWindow, 0u) << chromium->describe();

    m_service->startMonitoring();
    ASSERT_TRUE(RealBrowser::activate(firefoxWindow));
    ASSERT_TRUE(waitForKey(QStringLiteral("app:firefox-esr"))) << describe(m_service->currentContext());
    EXPECT_EQ(m_browserPermission.statusText(), QStringLiteral("Optional"));

    // Firefox follows the switch: once it is on, its tabs are websites. Nothing on the desktop
    // changes meanwhile; a trigger reads the tab, and if the browser has not built its page for
    // us yet, the live context follows once it has.
    m_browserPermission.requestWebsiteNotesPermission();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_browserPermission.browserURLAccessAvailable(); }, contextChangeMs))
        << m_browserPermission.statusText().toStdString() << " " << m_browserPermission.lastFailureMessageText().toStdString();
    EXPECT_EQ(m_browserPermission.statusText(), QStringLiteral("Enabled"));
    m_service->captureContextForTrigger(OverlayTriggerSource::hotCorner);
    expectWebsite(QStringLiteral("Page One"), QStringLiteral("/one.html"));
    ASSERT_TRUE(RealBrowser::pressKeys(QStringLiteral("ctrl+Tab")));
    expectWebsite(QStringLiteral("Page Two"), QStringLiteral("/two.html"));

    // Chromium read the switch when it started, while it was off: it asks for a restart.
    ASSERT_TRUE(RealBrowser::activate(chromiumWindow));
    ASSERT_TRUE(waitForKey(QStringLiteral("app:chromium"))) << describe(m_service->currentContext());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_browserPermission.pendingApprovalMessage().has_value(); }, contextChangeMs));
    EXPECT_EQ(m_browserPermission.pendingApprovalMessage(), QStringLiteral("Restart Chromium to finish turning on website notes"));

    chromium.reset();
    chromium = std::make_unique<RealBrowser>(RealBrowser::Kind::chromium, pages());
    chromiumWindow = chromium->waitForWindow(QStringLiteral("Page One"), browserStartMs);
    ASSERT_NE(chromiumWindow, 0u) << chromium->describe();
    ASSERT_TRUE(RealBrowser::activate(chromiumWindow));
    expectWebsite(QStringLiteral("Page One"), QStringLiteral("/one.html"));
    EXPECT_FALSE(m_browserPermission.pendingApprovalMessage().has_value());
    ASSERT_TRUE(RealBrowser::pressKeys(QStringLiteral("ctrl+Tab")));
    expectWebsite(QStringLiteral("Page Two"), QStringLiteral("/two.html"));
    ASSERT_TRUE(RealBrowser::pressKeys(QStringLiteral("ctrl+Tab")));
    expectWebsite(QStringLiteral("Page One"), QStringLiteral("/one.html"));

    // Back to Firefox, on the tab it was left on; a trigger captures the same website.
    ASSERT_TRUE(RealBrowser::activate(firefoxWindow));
    expectWebsite(QStringLiteral("Page Two"), QStringLiteral("/two.html"));
    // The trigger reads the tab afresh within 150 ms: a browser busy for longer on a loaded machine
    // gives its app, as any failed read does, and is not asked again for a while. The trigger is
    // tried again once the browser has been read again, at most three times.
    const QString firefoxRead = QStringLiteral("AppleScript success; browser=Firefox ESR");
    // A read that ends late says so itself, or is found late only when its answer comes.
    const auto lateReads = [this] {
        return m_log.count(QStringLiteral("did not answer within 150 ms")) + m_log.count(QStringLiteral("reason=read came late"));
    };
    OverlayContextCapture capture;
    for (int attempt = 1;; ++attempt) {
        const qsizetype readsBefore = m_log.count(firefoxRead);
        const qsizetype lateBefore = lateReads();
        capture = m_service->captureContextForTrigger(OverlayTriggerSource::globalShortcut);
        if (capture.lockedContext && capture.lockedContext->contextKey != QLatin1String("app:firefox-esr"))
            break;
        ASSERT_TRUE(attempt < 3 && lateReads() > lateBefore) << "attempt " << attempt;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.count(firefoxRead) > readsBefore; }, contextChangeMs));
    }
    ASSERT_TRUE(capture.lockedContext.has_value());
    EXPECT_EQ(capture.lockedContext->contextKey, QStringLiteral("domain:127.0.0.1"));
    EXPECT_EQ(capture.lockedContext->browserTitle, QStringLiteral("Page Two"));

    // Turned off again: browsers are their apps once more.
    m_browserPermission.turnOffWebsiteNotes();
    EXPECT_FALSE(m_browserPermission.browserURLAccessAvailable());
    const OverlayContextCapture off = m_service->captureContextForTrigger(OverlayTriggerSource::globalShortcut);
    ASSERT_TRUE(off.lockedContext.has_value());
    EXPECT_EQ(off.lockedContext->contextKey, QStringLiteral("app:firefox-esr"));
}
