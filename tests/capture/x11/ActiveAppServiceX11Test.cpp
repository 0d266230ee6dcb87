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
#include "platform/linux/SystemClock.h"
#include "platform/linux/UnavailableSystemSettingsOpener.h"
#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/X11Workspace.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeBrowserAccessibility.h"
#include "support/FakeHttpClient.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"
#include "support/X11TestClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace tallowmark;

namespace {

void writeDesktopEntry(const QString &id, const QByteArray &content)
{
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    QDir().mkpath(applications);
    QFile file(applications + QLatin1Char('/') + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The real capture hub on the real desktop: X11 workspace, window list and trust; no browser here.
class ActiveAppServiceX11Test : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        writeDesktopEntry(QStringLiteral("code"), "[Desktop Entry]\nType=Application\nName=Visual Studio Code\n"
                                                  "StartupWMClass=Code\n");
        writeDesktopEntry(QStringLiteral("org.example.Notes"), "[Desktop Entry]\nType=Application\nName=Notes\n"
                                                               "StartupWMClass=ExampleNotes\n");
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_client.isValid());
        ASSERT_TRUE(m_workspace.isAvailable());
        m_defaults.installAsStandard();
        m_service = std::make_unique<ActiveAppService>(ActiveAppService::Collaborators{
            m_appIcons, m_permissions, m_windowTitles, m_projects, m_browserTabs, m_exclusion, m_workspace,
            m_fileManagerLocator, m_clock});
    }

    // The first look at an app reads its desktop entry and draws its icon: slow on a busy machine.
    bool waitForKey(const QString &key)
    {
        return QTest::qWaitFor([&] { return m_service->currentContext().contextKey == key; }, 10000);
    }

    QTemporaryDir m_dir;
    X11TestClient m_client;
    InMemoryUserDefaults m_defaults;
    X11Workspace m_workspace;
    X11WindowList m_windowList;
    X11AccessibilityTrust m_trust;
    UnavailableSystemSettingsOpener m_opener;
    FakeBrowserAccessibility m_accessibility;
    SystemClock m_clock;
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

TEST_F(ActiveAppServiceX11Test, FollowsTheActiveWindowIntoProjectAndAppContexts)
{
    const quint32 editor = m_client.createWindow(
        {QStringLiteral("main.cpp - my-app - Visual Studio Code"), QStringLiteral("code"), QStringLiteral("Code"), {}, false});
    const quint32 notes = m_client.createWindow(
        {QStringLiteral("Shopping list"), QStringLiteral("notes"), QStringLiteral("ExampleNotes"), {}, false});
    ASSERT_TRUE(m_client.waitUntilManaged(editor));
    ASSERT_TRUE(m_client.waitUntilManaged(notes));
    m_service->startMonitoring();

    ASSERT_TRUE(m_client.activate(editor));
    ASSERT_TRUE(waitForKey(QStringLiteral("project:my-app"))) << m_service->currentContext().contextKey.toStdString();
    EXPECT_EQ(m_service->currentContext().displayTitle, QStringLiteral("My App"));
    EXPECT_EQ(m_service->activeApp().bundleIdentifier, QStringLiteral("code"));
    EXPECT_EQ(m_service->activeApp().appName, QStringLiteral("Visual Studio Code"));
    EXPECT_EQ(m_service->activeApp().processIdentifier, m_client.pid());
    EXPECT_TRUE(m_service->activeApp().icon.has_value());
    EXPECT_EQ(m_service->windowTitlePermissionStatus(), WindowTitlePermissionStatus::granted);

    ASSERT_TRUE(m_client.activate(notes));
    ASSERT_TRUE(waitForKey(QStringLiteral("app:org.example.Notes"))) << m_service->currentContext().contextKey.toStdString();
    ASSERT_TRUE(m_service->currentContext().windowContext.has_value());
    EXPECT_EQ(m_service->currentContext().windowContext->title, QStringLiteral("Shopping list"));

    // A new title of the window in front is followed as soon as the window announces it.
    m_client.setTitle(notes, QStringLiteral("Packing list"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto &window = m_service->currentContext().windowContext;
        return window && window->title == QStringLiteral("Packing list");
    }, 10000));

    ASSERT_TRUE(m_client.activate(editor));
    const OverlayContextCapture capture = m_service->captureContextForTrigger(OverlayTriggerSource::hotCorner);
    EXPECT_EQ(capture.resolutionSource, OverlayContextCapture::ResolutionSource::frontmostReal);
    ASSERT_TRUE(capture.lockedContext.has_value());
    EXPECT_EQ(capture.lockedContext->contextKey, QStringLiteral("project:my-app"));
    EXPECT_EQ(capture.frontmostWindowTitle, QStringLiteral("main.cpp - my-app - Visual Studio Code"));
}

TEST_F(ActiveAppServiceX11Test, OurOwnWindowInFrontIsNeverAContext)
{
    const quint32 notes = m_client.createWindow(
        {QStringLiteral("Shopping list"), QStringLiteral("notes"), QStringLiteral("ExampleNotes"), {}, false});
    m_service->startMonitoring();
    ASSERT_TRUE(m_client.activate(notes));
    ASSERT_TRUE(waitForKey(QStringLiteral("app:org.example.Notes")));

    QWidget own;
    own.setWindowTitle(QStringLiteral("main.cpp - other-project - Visual Studio Code"));
    own.resize(320, 200);
    own.show();
    TallowMarkDiagnostics::developerModeEnabledKey.write(m_defaults, true);
    RecordingSystemLog log;
    ASSERT_TRUE(m_client.activate(quint32(own.winId())));
    // The service says so once it has seen our window in front and passed it over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.standardOutput().join(QLatin1Char('\n')).contains(QLatin1String("ignored=true")); },
                                10000));
    EXPECT_EQ(m_service->currentContext().contextKey, QStringLiteral("app:org.example.Notes"));

    const OverlayContextCapture capture = m_service->captureContextForTrigger(OverlayTriggerSource::globalShortcut);
    EXPECT_TRUE(capture.frontmostIgnored);
    EXPECT_EQ(capture.frontmostBundleIdentifier, QStringLiteral("com.tallowmark.app"));
    EXPECT_EQ(capture.resolutionSource, OverlayContextCapture::ResolutionSource::lastReal);
    EXPECT_EQ(capture.lockedContext->contextKey, QStringLiteral("app:org.example.Notes"));
}
