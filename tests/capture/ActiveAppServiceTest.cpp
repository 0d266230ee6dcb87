#include "capture/ActiveAppService.h"
#include "capture/AppExclusionService.h"
#include "capture/PermissionService.h"
#include "capture/ProjectContextResolver.h"
#include "capture/WindowTitleService.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeAccessibilityTrust.h"
#include "support/FakeAppIconProvider.h"
#include "support/FakeBrowserTabReader.h"
#include "support/FakeFileManagerLocator.h"
#include "support/FakeSystemSettingsOpener.h"
#include "support/FakeWindowList.h"
#include "support/FakeWorkspace.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualClock.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

RunningApplication running(const QString &name, std::optional<QString> bundleIdentifier, qint32 pid)
{
    RunningApplication application;
    application.localizedName = name;
    application.bundleIdentifier = std::move(bundleIdentifier);
    application.processIdentifier = pid;
    return application;
}

class ActiveAppServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_defaults.installAsStandard();
        TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
        m_trust.trusted = true;
        m_fileManager.name = QStringLiteral("Files");
        m_service = std::make_unique<ActiveAppService>(ActiveAppService::Collaborators{
            m_icons, m_permissions, m_windowTitles, m_projects, m_tabs, m_exclusion, m_workspace, m_fileManager, m_clock});
        m_service->setRefreshInterval(std::chrono::milliseconds(20));
    }

    void setTitle(qint32 pid, const QString &title)
    {
        m_windows.focused.insert(pid, WindowListEntry{1, title, std::nullopt, pid, 0, std::nullopt});
    }

    QStringList lines(const QString &tag) const
    {
        QStringList result;
        for (const QString &line : m_log.standardOutput()) {
            if (line.contains(tag))
                result.append(line.trimmed());
        }
        return result;
    }

    InMemoryUserDefaults m_defaults;
    RecordingSystemLog m_log;
    FakeWorkspace m_workspace;
    FakeWindowList m_windows;
    FakeAccessibilityTrust m_trust;
    FakeSystemSettingsOpener m_opener;
    FakeAppIconProvider m_icons;
    FakeBrowserTabReader m_tabs;
    FakeFileManagerLocator m_fileManager;
    ManualClock m_clock;
    PermissionService m_permissions{m_defaults, m_trust, m_opener};
    WindowTitleService m_windowTitles{m_permissions, m_windows, m_clock};
    ProjectContextResolver m_projects;
    AppExclusionService m_exclusion;
    std::unique_ptr<ActiveAppService> m_service;
};

} // namespace

TEST_F(ActiveAppServiceTest, OwnAppFrontmostFromLaunchFallsBackToTheFileManagerThenToLastReal)
{
    m_workspace.frontmost = running(QStringLiteral("TallowMark"), QStringLiteral("com.tallowmark.app"), 10);
    m_service->startMonitoring();
    EXPECT_EQ(m_service->activeApp(), ActiveAppContext::placeholder());
    EXPECT_EQ(m_service->currentContext(), ResolvedContext::placeholder());

    const OverlayContextCapture first = m_service->captureContextForTrigger(OverlayTriggerSource::hotCorner);
    EXPECT_TRUE(first.frontmostIgnored);
    EXPECT_EQ(first.frontmostAppName, QStringLiteral("TallowMark"));
    EXPECT_EQ(first.resolutionSource, OverlayContextCapture::ResolutionSource::finderFallback);
    ASSERT_TRUE(first.lockedContext.has_value());
    EXPECT_EQ(first.lockedContext->contextKey, QStringLiteral("app:com.apple.finder"));
    EXPECT_EQ(first.lockedContext->displayTitle, QStringLiteral("Files"));
    EXPECT_EQ(first.liveContext, first.lockedContext);
    EXPECT_FALSE(first.frontmostWindowTitle.has_value());
    EXPECT_EQ(m_service->lastRealResolvedContext(), first.lockedContext);
    EXPECT_FALSE(m_service->lastRealWindowTitle().has_value());
    // A capture never publishes.
    EXPECT_EQ(m_service->currentContext(), ResolvedContext::placeholder());

    const OverlayContextCapture second = m_service->captureContextForTrigger(OverlayTriggerSource::hotCorner);
    EXPECT_EQ(second.resolutionSource, OverlayContextCapture::ResolutionSource::lastReal);
    EXPECT_EQ(second.lockedContext, first.lockedContext);
    EXPECT_EQ(lines(QStringLiteral("[TallowMarkContext] captured app=TallowMark ignored=true")).size(), 1);
}

TEST_F(ActiveAppServiceTest, NoFrontmostApplicationIsUnavailableAndLoggedAsAnError)
{
    const OverlayContextCapture capture = m_service->captureContextForTrigger(OverlayTriggerSource::globalShortcut);
    EXPECT_EQ(capture.frontmostAppName, QStringLiteral("Unavailable"));
    EXPECT_FALSE(capture.frontmostBundleIdentifier.has_value());
    EXPECT_TRUE(capture.frontmostIgnored);
    EXPECT_EQ(lines(QStringLiteral("[TallowMarkContext] source=")),
              QStringList{QStringLiteral("[TallowMarkContext] source=globalShortcut captured app=Unavailable bundleIdentifier=nil "
                                         "ignored=true title=nil resolved=app:com.apple.finder resolutionSource=finderFallback")});
    EXPECT_EQ(m_log.systemLog().back().type, SystemLog::Type::Error);
}

TEST_F(ActiveAppServiceTest, AnUnreadableWindowInFrontFilesUnderTheFallbackNeverUnderTheAppUsedBefore)
{
    const RunningApplication editor = running(QStringLiteral("Code"), QStringLiteral("code"), 42);
    setTitle(42, QStringLiteral("main.cpp - my-app - Visual Studio Code"));
    m_workspace.frontmost = editor;
    const OverlayContextCapture overEditor = m_service->captureContextForTrigger(OverlayTriggerSource::globalShortcut);
    ASSERT_EQ(overEditor.resolutionSource, OverlayContextCapture::ResolutionSource::frontmostReal);
    const QString editorKey = overEditor.lockedContext->contextKey;
    EXPECT_FALSE(overEditor.frontmostUnreadable);

    // Nothing readable in front, as on the desktop's background on X11: the editor still holds the note.
    m_workspace.frontmost.reset();
    const OverlayContextCapture overDesktop = m_service->captureContextForTrigger(OverlayTriggerSource::globalShortcut);
    EXPECT_EQ(overDesktop.resolutionSource, OverlayContextCapture::ResolutionSource::lastReal);
    EXPECT_EQ(overDesktop.lockedContext->contextKey, editorKey);
    EXPECT_FALSE(overDesktop.frontmostUnreadable);
    EXPECT_FALSE(m_service->hasMetUnreadableFrontmost());

    // A window the desktop does not let us read is another application: the fallback holds it.
    m_workspace.unreadableFront = true;
    for (const OverlayTriggerSource source : {OverlayTriggerSource::globalShortcut, OverlayTriggerSource::menuBar}) {
        const OverlayContextCapture overUnreadable = m_service->captureContextForTrigger(source);
        EXPECT_TRUE(overUnreadable.frontmostUnreadable);
        EXPECT_TRUE(overUnreadable.frontmostIgnored);
        EXPECT_EQ(overUnreadable.resolutionSource, OverlayContextCapture::ResolutionSource::finderFallback);
        ASSERT_TRUE(overUnreadable.lockedContext.has_value());
        EXPECT_EQ(overUnreadable.lockedContext->contextKey, QStringLiteral("app:com.apple.finder"));
        EXPECT_EQ(overUnreadable.liveContext, overUnreadable.lockedContext);
    }
    // Remembered for the session, for the dashboard's and settings' one line.
    m_workspace.unreadableFront = false;
    m_service->captureContextForTrigger(OverlayTriggerSource::globalShortcut);
    EXPECT_TRUE(m_service->hasMetUnreadableFrontmost());
}

TEST_F(ActiveAppServiceTest, RefreshesPublishEverySecondButLogAndFetchIconsOnlyOnChange)
{
    m_workspace.frontmost = running(QStringLiteral("Terminal"), QStringLiteral("org.gnome.Terminal"), 20);
    setTitle(20, QStringLiteral("~/src"));
    QSignalSpy published(m_service.get(), &ActiveAppService::currentContextChanged);
    m_service->startMonitoring();
    EXPECT_EQ(m_service->currentContext().contextKey, QStringLiteral("app:org.gnome.Terminal"));
    EXPECT_EQ(m_service->currentContext().displaySubtitle, QStringLiteral("App notes"));
    ASSERT_TRUE(m_service->currentContext().windowContext.has_value());
    EXPECT_EQ(m_service->currentContext().windowContext->title, QStringLiteral("~/src"));
    const QDateTime firstSeen = m_service->activeApp().detectedAt;
    EXPECT_EQ(m_service->lastRealUpdateTime(), firstSeen);
    // Observers that only know Qt properties read the same values.
    EXPECT_EQ(m_service->property("currentContext").value<ResolvedContext>(), m_service->currentContext());
    EXPECT_EQ(m_service->property("activeApp").value<ActiveAppContext>().appName, QStringLiteral("Terminal"));
    EXPECT_EQ(m_service->property("lastRealResolvedContext").value<std::optional<ResolvedContext>>(),
              m_service->lastRealResolvedContext());
    EXPECT_EQ(m_service->property("windowTitlePermissionStatus").toString(), QStringLiteral("granted"));

    m_clock.advance(5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return published.count() >= 4; }, 2000));
    EXPECT_EQ(m_icons.askedApps, QStringList{QStringLiteral("Terminal")});
    EXPECT_EQ(m_service->activeApp().detectedAt, firstSeen);
    EXPECT_EQ(m_service->lastRealUpdateTime(), firstSeen);
    EXPECT_EQ(lines(QStringLiteral("[TallowMarkActiveApp]")).size(), 1);

    // A new window title makes the context unequal: one more change line.
    setTitle(20, QStringLiteral("~/src/tallowmark"));
    const int before = published.count();
    EXPECT_TRUE(QTest::qWaitFor([&] { return published.count() >= before + 2; }, 2000));
    EXPECT_EQ(lines(QStringLiteral("[TallowMarkActiveApp]")).last(),
              QStringLiteral("[TallowMarkActiveApp] appName=Terminal bundleIdentifier=org.gnome.Terminal pid=20 "
                             "windowTitle=~/src/tallowmark contextType=app contextKey=app:org.gnome.Terminal"));
    EXPECT_EQ(lines(QStringLiteral("[TallowMarkActiveApp]")).size(), 2);
}

TEST_F(ActiveAppServiceTest, OwnWindowsInFrontKeepThePreviousApplication)
{
    m_workspace.frontmost = running(QStringLiteral("Terminal"), QStringLiteral("org.gnome.Terminal"), 20);
    m_service->startMonitoring();
    for (int activation = 0; activation < 2; ++activation) {
        const int asked = m_workspace.frontmostRequests;
        m_workspace.activate(running(QStringLiteral("TallowMark"), QStringLiteral("com.tallowmark.app"), 10));
        // A refresh asks the desktop first and finishes before the loop turns again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_workspace.frontmostRequests > asked; }, 10000));
    }
    EXPECT_EQ(m_service->activeApp().appName, QStringLiteral("Terminal"));
    EXPECT_EQ(m_service->lastRealAppInfo()->appName, QStringLiteral("Terminal"));
    EXPECT_EQ(m_service->currentContext().contextKey, QStringLiteral("app:org.gnome.Terminal"));
    EXPECT_EQ(lines(QStringLiteral("ignored=true")).size(), 1);
}

TEST_F(ActiveAppServiceTest, ActivationRefreshesAndMonitoringStartsOnce)
{
    m_service->setRefreshInterval(std::chrono::hours(1));
    m_workspace.frontmost = running(QStringLiteral("Terminal"), QStringLiteral("org.gnome.Terminal"), 20);
    m_service->startMonitoring();
    m_service->startMonitoring();
    EXPECT_EQ(m_workspace.frontmostRequests, 1);

    QSignalSpy published(m_service.get(), &ActiveAppService::currentContextChanged);
    m_workspace.activate(running(QStringLiteral("My Tool 2"), std::nullopt, 30));
    // The refresh runs on a later turn of the loop, once per activation.
    EXPECT_EQ(published.count(), 0);
    EXPECT_TRUE(published.wait(1000));
    EXPECT_EQ(m_service->currentContext().contextKey, QStringLiteral("app-name:my-tool-2"));
    EXPECT_EQ(m_workspace.frontmostRequests, 2);

    m_service->stopMonitoring();
    EXPECT_FALSE(m_workspace.isObserved());
    EXPECT_FALSE(m_service->isMonitoring());
    m_workspace.activate(running(QStringLiteral("Other"), QStringLiteral("other"), 40));
    QCoreApplication::sendPostedEvents(); // a refresh, had one been asked for, would run here
    EXPECT_EQ(m_service->currentContext().contextKey, QStringLiteral("app-name:my-tool-2"));
    m_service->startMonitoring();
    EXPECT_TRUE(m_workspace.isObserved());
    EXPECT_EQ(m_service->currentContext().contextKey, QStringLiteral("app:other"));
}

TEST_F(ActiveAppServiceTest, ADesktopThatAnnouncesItsChangesIsFollowedWithoutATimer)
{
    m_workspace.announcesChanges = true;
    m_workspace.frontmost = running(QStringLiteral("Terminal"), QStringLiteral("org.gnome.Terminal"), 20);
    setTitle(20, QStringLiteral("~/src"));
    m_service->startMonitoring();
    EXPECT_TRUE(m_service->findChildren<QTimer *>().isEmpty());
    EXPECT_EQ(m_workspace.frontmostRequests, 1);

    // A burst of announcements in one turn of the loop is one refresh.
    QSignalSpy published(m_service.get(), &ActiveAppService::currentContextChanged);
    setTitle(20, QStringLiteral("~/src/tallowmark"));
    m_workspace.retitle();
    m_workspace.retitle();
    m_workspace.activate(m_workspace.frontmost);
    EXPECT_EQ(published.count(), 0);
    EXPECT_TRUE(published.wait(1000));
    EXPECT_EQ(m_workspace.frontmostRequests, 2);
    EXPECT_EQ(m_service->currentContext().windowContext->title, QStringLiteral("~/src/tallowmark"));
}

TEST_F(ActiveAppServiceTest, CaptureLinesAreWrittenOncePerOutcome)
{
    m_workspace.frontmost = running(QStringLiteral("Terminal"), QStringLiteral("org.gnome.Terminal"), 20);
    setTitle(20, QStringLiteral("one"));
    const OverlayContextCapture capture = m_service->captureContextForTrigger(OverlayTriggerSource::menuBar);
    EXPECT_FALSE(capture.frontmostIgnored);
    EXPECT_EQ(capture.frontmostWindowTitle, QStringLiteral("one"));
    EXPECT_EQ(capture.resolutionSource, OverlayContextCapture::ResolutionSource::frontmostReal);
    EXPECT_EQ(m_service->lastRealWindowTitle()->title, QStringLiteral("one"));
    m_service->captureContextForTrigger(OverlayTriggerSource::menuBar);
    setTitle(20, QStringLiteral("two"));
    m_service->captureContextForTrigger(OverlayTriggerSource::menuBar);
    EXPECT_EQ(lines(QStringLiteral("[TallowMarkContext] source=")),
              QStringList{QStringLiteral("[TallowMarkContext] source=menuBar captured app=Terminal bundleIdentifier=org.gnome.Terminal "
                                         "ignored=false title=one resolved=app:org.gnome.Terminal resolutionSource=frontmostReal")});
    m_service->captureContextForTrigger(OverlayTriggerSource::hotCorner);
    EXPECT_EQ(lines(QStringLiteral("[TallowMarkContext] source=")).size(), 2);
}

TEST_F(ActiveAppServiceTest, BrowsersAndEditorsResolveToWebsitesAndProjects)
{
    m_tabs.tab = BrowserTabContext{QUrl(QStringLiteral("https://github.com/org/repo")), QStringLiteral("repo"),
                                   QStringLiteral("github.com"), QStringLiteral("GitHub"), std::nullopt, std::nullopt};
    m_workspace.frontmost = running(QStringLiteral("Google Chrome"), QStringLiteral("google-chrome"), 50);
    // Before any refresh: a capture made for the caller, logged with the source debug.
    const ResolvedContext website = m_service->contextForLastNonTallowMarkActiveApp();
    EXPECT_EQ(website.contextKey, QStringLiteral("domain:github.com"));
    EXPECT_EQ(website.contextType, AppContextType::browserDomain);
    EXPECT_EQ(lines(QStringLiteral("source=debug")).size(), 1);
    // Read for a card, which a page still being built when last asked does not hold back; the live
    // context's refresh reads for itself.
    EXPECT_EQ(m_tabs.purposes, QList<BrowserTabReader::Purpose>{BrowserTabReader::Purpose::card});
    // A browser coming in front is told at once as what is known of it, then read.
    m_service->startMonitoring();
    EXPECT_EQ(m_tabs.purposes.last(), BrowserTabReader::Purpose::known);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_tabs.purposes.last() == BrowserTabReader::Purpose::live; }));
    EXPECT_EQ(m_service->currentContext().contextKey, QStringLiteral("domain:github.com"));
    m_service->stopMonitoring();
    const int requests = m_workspace.frontmostRequests;
    EXPECT_EQ(m_service->contextForLastNonTallowMarkActiveApp(), website);
    EXPECT_EQ(m_workspace.frontmostRequests, requests);

    m_workspace.frontmost = running(QStringLiteral("Visual Studio Code"), QStringLiteral("code"), 60);
    setTitle(60, QStringLiteral("main.cpp - my-app - Visual Studio Code"));
    const OverlayContextCapture capture = m_service->captureContextForTrigger(OverlayTriggerSource::hotCorner);
    ASSERT_TRUE(capture.lockedContext.has_value());
    EXPECT_EQ(capture.lockedContext->contextKey, QStringLiteral("project:my-app"));
    EXPECT_EQ(capture.lockedContext->displaySubtitle, QStringLiteral("Project"));
}

TEST_F(ActiveAppServiceTest, ATabThatCouldNotBeReadYetIsReadWhenTheReaderAsksAgain)
{
    m_service->setRefreshInterval(std::chrono::hours(1));
    m_workspace.frontmost = running(QStringLiteral("Chromium"), QStringLiteral("chromium"), 50);
    m_service->startMonitoring();
    EXPECT_EQ(m_service->currentContext().contextKey, QStringLiteral("app:chromium"));

    m_tabs.tab = BrowserTabContext{QUrl(QStringLiteral("https://github.com/org/repo")), QStringLiteral("repo"),
                                   QStringLiteral("github.com"), QStringLiteral("GitHub"), std::nullopt, std::nullopt};
    ASSERT_TRUE(m_tabs.onRetryDue);
    m_tabs.onRetryDue();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_service->currentContext().contextKey == QLatin1String("domain:github.com"); }));

    // Only while following the front application (nothing is even scheduled); a capture reads afresh anyway.
    m_service->stopMonitoring();
    const qsizetype asked = m_tabs.askedApps.size();
    m_tabs.onRetryDue();
    QCoreApplication::sendPostedEvents(); // a refresh, had one been scheduled, would run here
    EXPECT_EQ(m_tabs.askedApps.size(), asked);
}
