#include "app/AppDelegate.h"
#include "app/AppServices.h"
#include "app/ApplicationMenu.h"
#include "app/WindowCoordinator.h"
#include "onboarding/OnboardingWindowController.h"
#include "dashboard/DashboardWindow.h"
#include "dashboard/DashboardWindowController.h"
#include "overlay/GlobalShortcutService.h"
#include "overlay/HotCornerService.h"
#include "overlay/HotCornerSettings.h"
#include "overlay/OnboardingStateService.h"
#include "overlay/OverlayPanelRootView.h"
#include "overlay/OverlayWindowController.h"
#include "store/LegacyProductMigration.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/QtPrinters.h"
#include "support/TemporaryStore.h"
#include "support/VerboseLogCapture.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayHostingContainerController.h"
#include "views/ViewEnvironment.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tallowmark;

namespace {

// The real start-up on the test's temporary home, with the standard settings held in memory.
class AppDelegateTest : public testing::Test {
protected:
    AppDelegateTest()
    {
        // The onboarding window opens at a first launch; its animations stay still in tests.
        ViewEnvironment::setMotionEnabled(false);
    }

    static int visibleWindows()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return static_cast<int>(std::count_if(windows.begin(), windows.end(), [](QWidget *w) { return w->isVisible(); }));
    }

    // The start, and the rest of it that follows the tray icon (seconds, sanitized on a loaded machine).
    static bool launched(AppDelegate &delegate)
    {
        delegate.applicationDidFinishLaunching();
        return QTest::qWaitFor([&] { return delegate.hasFinishedLaunching(); }, 20000);
    }

    VerboseLogCapture log;
};

} // namespace

TEST_F(AppDelegateTest, FirstLaunchBuildsEveryServiceStartsTheMonitorsAndAsksForOnboarding)
{
    AppDelegate delegate;
    EXPECT_EQ(delegate.windowCoordinator(), nullptr) << "nothing before launching has finished";

    delegate.applicationDidFinishLaunching();
    // The tray icon first; the store, the windows' icon and the monitors once the event loop runs.
    ASSERT_TRUE(delegate.menuBarController());
    EXPECT_FALSE(delegate.services());
    EXPECT_FALSE(delegate.hasFinishedLaunching());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.hasFinishedLaunching(); }, 20000));
    ASSERT_TRUE(delegate.services());
    ASSERT_TRUE(delegate.windowCoordinator());
    ASSERT_TRUE(delegate.settingsService());
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    // The icon every window carries to the X server stays small.
    const QList<QSize> iconSizes = QApplication::windowIcon().availableSizes();
    ASSERT_FALSE(iconSizes.isEmpty());
    EXPECT_EQ(iconSizes.last(), QSize(128, 128));
    EXPECT_TRUE(delegate.hotCornerService()->isMonitoring());
    EXPECT_TRUE(delegate.globalShortcutService()->hasStarted());
    // Windows are built on first use: launching builds only the onboarding, not the card's controller.
    EXPECT_EQ(delegate.windowCoordinator()->builtOverlayWindowController(), nullptr);
    EXPECT_EQ(visibleWindows(), 1);
    ASSERT_NE(delegate.windowCoordinator()->builtOnboardingWindowController(), nullptr);
    EXPECT_TRUE(delegate.windowCoordinator()->builtOnboardingWindowController()->isVisible());
    EXPECT_EQ(log.linesWith(QStringLiteral("[TallowMarkOnboarding] onboarding shown")),
              QStringList{QStringLiteral("[TallowMarkOnboarding] onboarding shown; source=launch")});
    // The status item came before the monitors, and the shortcut last.
    const QStringList lines = log.linesWith({});
    const auto indexOf = [&lines](const QString &text) {
        return std::find_if(lines.begin(), lines.end(), [&text](const QString &line) { return line.contains(text); })
            - lines.begin();
    };
    EXPECT_LT(indexOf(QStringLiteral("[TallowMarkMenuBar] status item ready")),
              indexOf(QStringLiteral("[TallowMarkHotCorner] monitoring started")));

    delegate.applicationWillTerminate();
    EXPECT_FALSE(delegate.hotCornerService()->isMonitoring());
    EXPECT_FALSE(delegate.globalShortcutService()->hasStarted());
    EXPECT_FALSE(delegate.globalShortcutService()->isRegistered());
}

TEST_F(AppDelegateTest, FormerProductSettingsAreInPlaceBeforeTheServicesReadThem)
{
    HotCornerSettings former;
    former.corner = HotCorner::topLeft;
    log.defaults().setPersistentDomain(LegacyProductMigration::bundleIdentifier(),
                                 {{LegacyProductMigration::hotCornerSettingsKey(), *former.toJson()},
                                  {LegacyProductMigration::onboardingCompletionKey(), true}});

    AppDelegate delegate;
    ASSERT_TRUE(launched(delegate));
    EXPECT_EQ(delegate.hotCornerService()->settings().corner, HotCorner::topLeft);
    EXPECT_TRUE(delegate.onboardingStateService()->hasCompletedOnboarding());
    EXPECT_EQ(delegate.windowCoordinator()->builtOnboardingWindowController(), nullptr)
        << "after completion no window opens at launch";
}

TEST_F(AppDelegateTest, QuitWaitsForARunningTransferToStop)
{
    AppDelegate delegate;
    ASSERT_TRUE(launched(delegate));
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    delegate.services()->transfers.start([&](const std::stop_token &stop) {
        started = true;
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        finished = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }));

    delegate.applicationWillTerminate();
    EXPECT_TRUE(finished) << "the worker ended before termination returned";
}

// Also when it comes while the start is still under way: it is answered once the rest is built.
TEST_F(AppDelegateTest, AnotherStartShowsTheDashboardWithTheApplicationKeys)
{
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    ASSERT_FALSE(delegate.hasFinishedLaunching());
    delegate.applicationShouldHandleReopen();
    EXPECT_EQ(log.linesWith(QStringLiteral("[TallowMarkApp] another start asked for the window")).size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.hasFinishedLaunching(); }, 20000));
    DashboardWindowController *dashboard = delegate.windowCoordinator()->builtDashboardWindowController();
    ASSERT_TRUE(dashboard);
    EXPECT_TRUE(dashboard->window().isVisible());
    EXPECT_TRUE(dashboard->window().actions().contains(&delegate.applicationMenu()->quitAction()));
    dashboard->window().close();
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed()) << "closing it leaves the program running";
}

TEST_F(AppDelegateTest, TheCardsPanelHostsTheRootViewAndTypedNotesAreSaved)
{
    AppDelegate delegate;
    ASSERT_TRUE(launched(delegate));
    delegate.onboardingStateService()->markCompleted();
    OverlayWindowController &controller = delegate.windowCoordinator()->overlayWindowController();
    const ResolvedContext context =
        TemporaryStore::resolved(QStringLiteral("app:com.example.editor"), QStringLiteral("Editor"));
    ASSERT_TRUE(controller.openOverlay(context, context, OverlayTriggerSource::debug, HotCorner::bottomRight));

    auto *panel = dynamic_cast<QWidget *>(controller.panel());
    ASSERT_TRUE(panel);
    auto *container = panel->findChild<OverlayHostingContainerController *>();
    ASSERT_TRUE(container) << "the panel shows the card's body";
    auto *root = qobject_cast<OverlayPanelRootView *>(container->rootView());
    ASSERT_TRUE(root) << "hosting the card's root view";
    EXPECT_TRUE(container->actions().contains(&delegate.applicationMenu()->quitAction()));

    // Typed into the composer and saved with Return, the note reaches the store and the card's rows.
    root->rebuildNow();
    OverlayComposerField *composer = root->quickCard().composer();
    QTest::keyClicks(composer->textView(), QStringLiteral("Ship the build"));
    QTest::keyClick(composer->textView(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.recentItems().empty(); }));
    EXPECT_EQ(controller.recentItems().front().content, QStringLiteral("Ship the build"));
    EXPECT_TRUE(controller.draftNote().isEmpty());

    // The image preview panel is given its content too.
    EXPECT_TRUE(controller.callbacks().makeMediaPreviewContent);
    controller.hideOverlay();
}

TEST(ApplicationMenuTest, SettingsAndQuitKeysWorkInsideAttachedWindows)
{
    QStringList calls;
    ApplicationMenu menu({[&] { calls.append(QStringLiteral("about")); }, [&] { calls.append(QStringLiteral("settings")); },
                          [&] { calls.append(QStringLiteral("quit")); }});
    EXPECT_EQ(menu.aboutAction().text(), QStringLiteral("About TallowMark"));
    EXPECT_TRUE(menu.aboutAction().shortcut().isEmpty());
    EXPECT_EQ(menu.settingsAction().text(), QStringLiteral("Settings"));
    EXPECT_EQ(menu.quitAction().text(), QStringLiteral("Quit TallowMark"));

    QWidget window;
    auto *content = new QWidget(&window);
    content->setFocusPolicy(Qt::StrongFocus);
    menu.attachTo(*content);
    window.show();
    // Deprecated from Qt 6.5 on; kept so the window is made active the same way on every Qt.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(&window);
    QT_WARNING_POP
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    content->setFocus();

    QTest::keyClick(content, Qt::Key_Comma, Qt::ControlModifier);
    QTest::keyClick(content, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("settings"), QStringLiteral("quit")}));
    menu.aboutAction().trigger();
    EXPECT_EQ(calls.last(), QStringLiteral("about"));
}
