#include "app/WindowCoordinator.h"
#include "onboarding/OnboardingWindowController.h"
#include "capture/AppIconService.h"
#include "capture/LinkMetadataService.h"
#include "capture/WebsiteIconService.h"
#include "dashboard/DashboardWindow.h"
#include "dashboard/DashboardWindowController.h"
#include "overlay/OverlayWindowController.h"
#include "settings/SettingsWindowFixture.h"
#include "store/MediaStorageService.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeHttpClient.h"
#include "support/FakeOverlayContextSource.h"
#include "support/FakePanelSurface.h"
#include "support/FakePasteboard.h"
#include "support/QtPrinters.h"
#include "support/VerboseLogCapture.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// The coordinator over the real overlay controller, trigger services, settings store and windows,
// with the capture, the panels, the screens and the desktop faked, on a real store in a temporary
// folder.
class WindowCoordinatorTest : public settingstest::SettingsWindowFixture {
protected:
    // A 1440 x 900 screen whose top 25 are a panel bar, and a second one to its right.
    static ScreenGeometry mainScreen() { return {QStringLiteral("Main"), QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)}; }
    static ScreenGeometry sideScreen()
    {
        return {QStringLiteral("Side"), QRectF(1440, 0, 1280, 1024), QRectF(1440, 0, 1280, 1024)};
    }
    static ResolvedContext project(const QString &name)
    {
        return TemporaryStore::resolved(QStringLiteral("project:") + name, name, AppContextType::project,
                                        QStringLiteral("code"), QStringLiteral("Visual Studio Code"));
    }

    WindowCoordinatorTest()
    {
        pointer.attached = {mainScreen(), sideScreen()};
        pointer.main = mainScreen();
        pointer.pointer = QPointF(300, 300);
        capture.lockedContext = project(QStringLiteral("my-app"));
        capture.liveContext = capture.lockedContext;
        capture.resolutionSource = OverlayContextCapture::ResolutionSource::frontmostReal;
        coordinator = std::make_unique<WindowCoordinator>(
            WindowCoordinator::Services{activeApp,
                                        [this](OverlayTriggerSource source) {
                                            capturedSources.push_back(source);
                                            OverlayContextCapture result = capture;
                                            result.triggerSource = source;
                                            return result;
                                        },
                                        source,
                                        *store.contexts,
                                        *store.notes,
                                        *store.attachments,
                                        *store.projects,
                                        store.changes,
                                        media,
                                        appIcons,
                                        links,
                                        icons,
                                        browser,
                                        hotCorner,
                                        shortcut,
                                        service(),
                                        onboarding,
                                        pointer,
                                        panels,
                                        workspace,
                                        pasteboard,
                                        defaults},
            WindowCoordinator::Callbacks{[this] { ++quits; }, [this](QWidget &window) { builtWindows.append(&window); }});
    }

    ~WindowCoordinatorTest() override { coordinator.reset(); }

    void trigger(OverlayTriggerSource source, bool toggles,
                 const std::optional<HotCornerActivation> &activation = std::nullopt)
    {
        coordinator->openOverlayFromTrigger(source, activation, toggles);
        QCoreApplication::processEvents();
    }

    QStringList linesWith(const char *tag) const { return log.linesWith(QString::fromLatin1(tag)); }
    FakePanelSurface *card() const { return panels.overlayPanel; }
    bool cardShown() const { return card() && card()->isShown(); }

    VerboseLogCapture log;
    FakeHttpClient http;
    WebsiteIconService icons{store.fileManager, http};
    LinkMetadataService links{http, icons};
    AppIconService appIcons{store.fileManager, workspace, icons};
    MediaStorageService media{store.fileManager};
    FakeOverlayContextSource source;
    FakePanelFactory panels;
    FakePasteboard pasteboard;
    OverlayContextCapture capture;
    std::vector<OverlayTriggerSource> capturedSources;
    QList<QWidget *> builtWindows;
    std::unique_ptr<WindowCoordinator> coordinator;
};

} // namespace

TEST_F(WindowCoordinatorTest, BuildsNoWindowUntilATriggerNeedsTheCard)
{
    EXPECT_EQ(coordinator->builtOverlayWindowController(), nullptr);
    // The hot corner asks on every poll; a card never opened is not visible and nothing is built.
    ASSERT_TRUE(hotCorner.isOverlayVisible);
    EXPECT_FALSE(hotCorner.isOverlayVisible());
    EXPECT_FALSE(hotCorner.isPointOverTallowMarkOwnedWindow(QPointF(1400, 880)));
    EXPECT_EQ(coordinator->builtOverlayWindowController(), nullptr);
    EXPECT_EQ(panels.overlayPanelsMade, 0);
}

TEST_F(WindowCoordinatorTest, ShortcutOpensTheCardOnTheCapturedContextThenClosesItWithCooldown)
{
    trigger(OverlayTriggerSource::globalShortcut, true);
    ASSERT_TRUE(cardShown());
    EXPECT_EQ(capturedSources, std::vector{OverlayTriggerSource::globalShortcut});
    OverlayWindowController &controller = coordinator->overlayWindowController();
    EXPECT_EQ(controller.presentationState(), OverlayPresentationState::openQuickCard);
    ASSERT_TRUE(controller.lockedOverlayContext());
    EXPECT_EQ(controller.lockedOverlayContext()->contextKey, QStringLiteral("project:my-app"));
    // The configured corner (bottom right) of the screen under the pointer.
    EXPECT_TRUE(QRectF(mainScreen().visibleFrame).contains(card()->frame()));
    EXPECT_GT(card()->frame().center().x(), 720);
    EXPECT_GT(card()->frame().center().y(), 450);
    EXPECT_TRUE(hotCorner.isOverlayVisible());
    EXPECT_TRUE(hotCorner.isPointOverTallowMarkOwnedWindow(QPointF(card()->frame().center())));

    trigger(OverlayTriggerSource::globalShortcut, true);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(controller.presentationState(), OverlayPresentationState::closed);
    EXPECT_EQ(linesWith("[TallowMarkTrigger]"),
              (QStringList{QStringLiteral("[TallowMarkTrigger] source=globalShortcut state=closed"),
                           QStringLiteral("[TallowMarkTrigger] source=globalShortcut opened context=project:my-app "
                                          "resolutionSource=frontmostReal"),
                           QStringLiteral("[TallowMarkTrigger] source=globalShortcut state=openQuickCard"),
                           QStringLiteral("[TallowMarkTrigger] source=globalShortcut toggled close")}));
    // The hide started the hot corner's cooldown.
    EXPECT_EQ(linesWith("cooldown started"), QStringList{QStringLiteral("[TallowMarkHotCorner] cooldown started ms=600")});
    EXPECT_EQ(capturedSources.size(), 1u) << "closing captures nothing";
}

TEST_F(WindowCoordinatorTest, HotCornerOpensAtTheCornerAndOnTheScreenThatFired)
{
    const HotCornerActivation activation{HotCorner::topLeft, sideScreen(), QPointF(1441, 1)};
    ASSERT_TRUE(hotCorner.onTrigger);
    hotCorner.onTrigger(activation);
    QCoreApplication::processEvents();
    ASSERT_TRUE(cardShown());
    const QRect frame = card()->frame();
    EXPECT_TRUE(sideScreen().visibleFrame.contains(QRectF(frame)));
    EXPECT_LT(frame.center().x(), 1440 + 640);
    EXPECT_LT(frame.center().y(), 512);
    EXPECT_EQ(capturedSources, std::vector{OverlayTriggerSource::hotCorner});

    // The hot corner never toggles: a second fire while the card is open is a duplicate.
    hotCorner.onTrigger(activation);
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(linesWith("[TallowMarkTrigger]").last(),
              QStringLiteral("[TallowMarkTrigger] source=hotCorner duplicate ignored; overlay already open"));
}

TEST_F(WindowCoordinatorTest, TrayShowCommandLeavesAnOpenCardOpenAndItsClickClosesIt)
{
    trigger(OverlayTriggerSource::menuBar, false);
    ASSERT_TRUE(cardShown());
    trigger(OverlayTriggerSource::menuBar, false);
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(linesWith("[TallowMarkTrigger]").last(),
              QStringLiteral("[TallowMarkTrigger] source=menuBar duplicate ignored; overlay already open"));
    trigger(OverlayTriggerSource::menuBar, true);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(linesWith("[TallowMarkTrigger]").last(), QStringLiteral("[TallowMarkTrigger] source=menuBar toggled close"));
}

TEST_F(WindowCoordinatorTest, EmptyCaptureIsSkippedAsAWarningAndShowsNothing)
{
    capture.lockedContext.reset();
    capture.liveContext.reset();
    capture.resolutionSource = OverlayContextCapture::ResolutionSource::unavailable;
    trigger(OverlayTriggerSource::globalShortcut, true);
    EXPECT_EQ(panels.overlayPanelsMade, 0);
    EXPECT_EQ(linesWith("[TallowMarkTrigger]").last(),
              QStringLiteral("[TallowMarkTrigger] source=globalShortcut open skipped; no valid target context"));
    // Written as a warning: at the system log's error type, whether developer mode is on or not.
    EXPECT_EQ(log.typesWith(QStringLiteral("open skipped")), std::vector<SystemLog::Type>{SystemLog::Type::Error});
}

TEST_F(WindowCoordinatorTest, ControllerRefusingOurOwnContextEndsInTheRejectedLine)
{
    // Only this program's own window was found, and nothing real before it.
    capture.lockedContext = TemporaryStore::resolved(QStringLiteral("app:com.tallowmark.app"), QStringLiteral("TallowMark"),
                                                     AppContextType::app, QStringLiteral("com.tallowmark.app"),
                                                     QStringLiteral("TallowMark"));
    capture.liveContext.reset();
    trigger(OverlayTriggerSource::globalShortcut, true);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(linesWith("[TallowMarkTrigger]").last(),
              QStringLiteral("[TallowMarkTrigger] source=globalShortcut ignored; overlay controller rejected open"));
}

TEST_F(WindowCoordinatorTest, EscapeOnTheCardHidesItAndCoolsTheCornerDown)
{
    trigger(OverlayTriggerSource::globalShortcut, true);
    ASSERT_TRUE(cardShown());
    ASSERT_TRUE(panels.overlayCallbacks.onEscapePressed);
    panels.overlayCallbacks.onEscapePressed();
    EXPECT_FALSE(cardShown());
    EXPECT_FALSE(hotCorner.isOverlayVisible());
    EXPECT_EQ(linesWith("cooldown started").size(), 1);
}

TEST_F(WindowCoordinatorTest, DashboardAndSettingsAreBuiltOnFirstRequestAndTheCardClosesForTheDashboard)
{
    trigger(OverlayTriggerSource::globalShortcut, true);
    ASSERT_TRUE(cardShown());
    EXPECT_EQ(coordinator->builtSettingsWindowController(), nullptr);
    EXPECT_EQ(coordinator->builtDashboardWindowController(), nullptr);

    // The card's settings button: the settings window opens at General beside the open card.
    coordinator->overlayWindowController().callbacks().onShowSettings();
    ASSERT_NE(coordinator->builtSettingsWindowController(), nullptr);
    EXPECT_TRUE(coordinator->settingsWindowController().window().isVisible());
    EXPECT_EQ(coordinator->settingsWindowController().selectedSection(), SettingsSection::general);
    EXPECT_TRUE(cardShown());
    coordinator->showSettings(SettingsSection::about);
    EXPECT_EQ(coordinator->settingsWindowController().selectedSection(), SettingsSection::about);

    // The card's Ctrl+D: the card hides (and the corner cools down), then the dashboard shows.
    panels.overlayCallbacks.onOpenDashboardPressed();
    EXPECT_FALSE(cardShown());
    ASSERT_NE(coordinator->builtDashboardWindowController(), nullptr);
    EXPECT_TRUE(coordinator->dashboardWindowController().window().isVisible());
    EXPECT_EQ(linesWith("[TallowMarkDashboard] open requested").first(),
              QStringLiteral("[TallowMarkDashboard] open requested source=overlay contextId=nil"));
    EXPECT_EQ(linesWith("cooldown started").size(), 1);

    // Each window was built once, and got the application's commands then.
    EXPECT_EQ(builtWindows, (QList<QWidget *>{&coordinator->settingsWindowController().window(),
                                              &coordinator->dashboardWindowController().window()}));
    coordinator->showSettings(std::nullopt);
    coordinator->showDashboard(std::nullopt, QStringLiteral("menuBar"));
    EXPECT_EQ(builtWindows.size(), 2);
}

TEST_F(WindowCoordinatorTest, AHiddenSettingsWindowIsLetGoUnlessASheetOfItStillAsks)
{
    coordinator->showSettings(SettingsSection::about);
    QWidget *window = &coordinator->settingsWindowController().window();
    {
        QWidget sheet(window, Qt::Dialog);
        sheet.show();
        window->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !linesWith("[TallowMarkSettings] hidden window kept").isEmpty(); }));
        EXPECT_NE(coordinator->builtSettingsWindowController(), nullptr);
    }
    coordinator->showSettings(std::nullopt);
    window->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->builtSettingsWindowController() == nullptr; }));
    EXPECT_EQ(linesWith("[TallowMarkSettings] hidden window let go").size(), 1);

    // Built again on the next request, with the application's commands, at General.
    coordinator->showSettings(std::nullopt);
    ASSERT_NE(coordinator->builtSettingsWindowController(), nullptr);
    EXPECT_TRUE(coordinator->settingsWindowController().window().isVisible());
    EXPECT_EQ(coordinator->settingsWindowController().selectedSection(), SettingsSection::general);
    EXPECT_EQ(builtWindows.last(), &coordinator->settingsWindowController().window());
}

TEST_F(WindowCoordinatorTest, WindowsReachEachOtherThroughTheCoordinator)
{
    coordinator->showSettings(std::nullopt);
    QWidget &general = *coordinator->settingsWindowController().page();
    QTest::mouseClick(&button(general, QStringLiteral("Open Dashboard")), Qt::LeftButton);
    EXPECT_TRUE(coordinator->dashboardWindowController().window().isVisible());
    EXPECT_EQ(linesWith("[TallowMarkDashboard] open requested").first(),
              QStringLiteral("[TallowMarkDashboard] open requested source=settings contextId=nil"));
    QTest::mouseClick(&button(general, QStringLiteral("Quit")), Qt::LeftButton);
    EXPECT_EQ(quits, 1);
    QTest::mouseClick(&button(general, QStringLiteral("Show onboarding")), Qt::LeftButton);
    ASSERT_NE(coordinator->builtOnboardingWindowController(), nullptr);
    EXPECT_TRUE(coordinator->onboardingWindowController().isVisible());
    EXPECT_EQ(linesWith("[TallowMarkOnboarding] onboarding shown"),
              QStringList{QStringLiteral("[TallowMarkOnboarding] onboarding shown; source=settings")});
    EXPECT_EQ(builtWindows.last(), coordinator->onboardingWindowController().window());
}

TEST_F(WindowCoordinatorTest, ATriggerWhileTheOnboardingIsUpOnlyBringsItForward)
{
    coordinator->showOnboarding(QStringLiteral("launch"));
    OnboardingWindowController &onboardingWindow = coordinator->onboardingWindowController();
    ASSERT_TRUE(onboardingWindow.isVisible());
    onboardingWindow.flowController()->advance();
    onboardingWindow.flowController()->advance();

    trigger(OverlayTriggerSource::hotCorner, false);
    trigger(OverlayTriggerSource::globalShortcut, true);
    EXPECT_TRUE(capturedSources.empty()) << "no capture, no card";
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(onboardingWindow.isVisible());
    EXPECT_EQ(onboardingWindow.currentStep(), OnboardingFlowStep::localPrivacy) << "the user's place is kept";
    EXPECT_EQ(linesWith("onboarding shown; source=").size(), 3);
    EXPECT_EQ(linesWith("onboarding shown; source=globalShortcut").size(), 1);

    // On the ready step triggers open the card as usual, over the onboarding.
    while (onboardingWindow.currentStep() != OnboardingFlowStep::ready)
        onboardingWindow.flowController()->advance();
    trigger(OverlayTriggerSource::globalShortcut, true);
    EXPECT_TRUE(cardShown());
    EXPECT_TRUE(onboardingWindow.isVisible());
}

TEST_F(WindowCoordinatorTest, FinishingTheOnboardingClosesItThenOpensTheCardOrTheDashboard)
{
    coordinator->showOnboarding(QStringLiteral("launch"));
    OnboardingWindowController &onboardingWindow = coordinator->onboardingWindowController();
    onboardingWindow.setFinishDelay(std::chrono::milliseconds(10));
    while (onboardingWindow.currentStep() != OnboardingFlowStep::ready)
        onboardingWindow.flowController()->advance();
    onboardingWindow.flowController()->finish(OnboardingDestination::quickCard);
    EXPECT_TRUE(onboarding.hasCompletedOnboarding());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardShown(); }));
    EXPECT_FALSE(onboardingWindow.isVisible());
    EXPECT_EQ(capturedSources, std::vector{OverlayTriggerSource::onboarding});

    // From the settings it starts again; finishing toward the dashboard shows the dashboard.
    coordinator->showOnboarding(QStringLiteral("settings"));
    EXPECT_EQ(onboardingWindow.currentStep(), OnboardingFlowStep::welcome);
    while (onboardingWindow.currentStep() != OnboardingFlowStep::ready)
        onboardingWindow.flowController()->advance();
    onboardingWindow.flowController()->finish(OnboardingDestination::dashboard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->builtDashboardWindowController() != nullptr; }));
    EXPECT_TRUE(coordinator->dashboardWindowController().window().isVisible());
    EXPECT_FALSE(onboardingWindow.isVisible());
    EXPECT_EQ(linesWith("[TallowMarkDashboard] open requested").last(),
              QStringLiteral("[TallowMarkDashboard] open requested source=onboarding contextId=nil"));
    EXPECT_EQ(capturedSources.size(), 1u);
}

TEST_F(WindowCoordinatorTest, AnotherStartShowsTheDashboard)
{
    coordinator->showForAnotherStart();
    ASSERT_NE(coordinator->builtDashboardWindowController(), nullptr);
    EXPECT_TRUE(coordinator->dashboardWindowController().window().isVisible());
    EXPECT_EQ(linesWith("[TallowMarkDashboard] open requested").first(),
              QStringLiteral("[TallowMarkDashboard] open requested source=reopen contextId=nil"));
    EXPECT_TRUE(capturedSources.empty()) << "no capture, no card";
}

TEST_F(WindowCoordinatorTest, OwnWindowsStopTheCornerUnderThePointerAndWhileTheyHaveTheKeyboard)
{
    EXPECT_FALSE(hotCorner.shouldIgnoreTriggers());
    QWidget window;
    window.setGeometry(1000, 600, 300, 200);
    window.show();
    // Deprecated from Qt 6.5 on; kept so the window is made active the same way on every Qt.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(&window);
    QT_WARNING_POP
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(hotCorner.isPointOverTallowMarkOwnedWindow(QPointF(frame.center())));
    EXPECT_TRUE(hotCorner.isPointOverTallowMarkOwnedWindow(QPointF(frame.topLeft())));
    EXPECT_FALSE(hotCorner.isPointOverTallowMarkOwnedWindow(QPointF(frame.right() + 1, frame.bottom() + 1)));
    EXPECT_TRUE(hotCorner.shouldIgnoreTriggers());

    window.hide();
    EXPECT_FALSE(hotCorner.isPointOverTallowMarkOwnedWindow(QPointF(frame.center())));
    EXPECT_FALSE(hotCorner.shouldIgnoreTriggers());
}

TEST_F(WindowCoordinatorTest, HooksAnswerFalseAndDoNothingOnceTheCoordinatorIsGone)
{
    coordinator.reset();
    EXPECT_FALSE(hotCorner.isOverlayVisible());
    EXPECT_FALSE(hotCorner.isPointOverTallowMarkOwnedWindow(QPointF(10, 10)));
    hotCorner.onTrigger({HotCorner::bottomRight, mainScreen(), QPointF(1439, 899)});
    EXPECT_TRUE(capturedSources.empty());
}
