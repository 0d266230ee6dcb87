#include "app/WindowCoordinator.h"
#include "capture/BrowserAutomationPermissionService.h"
#include "capture/PermissionService.h"
#include "onboarding/OnboardingWindowController.h"
#include "capture/LinkMetadataService.h"
#include "capture/WebsiteIconService.h"
#include "overlay/GlobalShortcutService.h"
#include "overlay/HotCornerService.h"
#include "overlay/OnboardingStateService.h"
#include "overlay/OverlayWindowController.h"
#include "settings/DataTransfers.h"
#include "settings/SettingsService.h"
#include "store/MediaStorageService.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeAccessibilityTrust.h"
#include "support/FakeApplicationAppearance.h"
#include "support/FakeFileDialogs.h"
#include "support/FakeHotKeyCenter.h"
#include "support/FakeHttpClient.h"
#include "support/FakeLoginItem.h"
#include "support/FakeOverlayContextSource.h"
#include "support/FakePanelSurface.h"
#include "support/FakePasteboard.h"
#include "support/FakePointerAndScreens.h"
#include "support/FakePointerMotionWatch.h"
#include "support/FakeBrowserAccessibility.h"
#include "support/FakeSystemSettingsOpener.h"
#include "support/FakeWorkspace.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/TemporaryStore.h"
#include "support/VerboseLogCapture.h"
#include "transfer/ExportService.h"
#include "transfer/ImportService.h"
#include "transfer/TransferPool.h"
#include "views/ViewEnvironment.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// The coordinator over the real overlay controller, trigger services and settings store, with the
// capture, the panels, the screens and the desktop faked, on a real store in a temporary folder.
class WindowCoordinatorTest : public testing::Test {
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
        screens.attached = {mainScreen(), sideScreen()};
        screens.main = mainScreen();
        screens.pointer = QPointF(300, 300);
        capture.lockedContext = project(QStringLiteral("my-app"));
        capture.liveContext = capture.lockedContext;
        capture.resolutionSource = OverlayContextCapture::ResolutionSource::frontmostReal;
        coordinator = std::make_unique<WindowCoordinator>(WindowCoordinator::Services{
            [this](OverlayTriggerSource source) {
                capturedSources.push_back(source);
                OverlayContextCapture result = capture;
                result.triggerSource = source;
                return result;
            },
            source, *store.contexts, *store.notes, *store.attachments, *store.projects, media, links, icons, screens,
            panels, hotCorner, shortcut, settings, onboarding, permissions, browserPermission, workspace, defaults,
            pasteboard});
    }

    ~WindowCoordinatorTest() override
    {
        coordinator.reset();
        pool.stopAndWait();
    }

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
    InMemoryUserDefaults defaults;
    TemporaryStore store;
    FakeHttpClient http;
    WebsiteIconService icons{store.fileManager, http};
    LinkMetadataService links{http, icons};
    MediaStorageService media{store.fileManager};
    FakeOverlayContextSource source;
    FakePointerAndScreens screens;
    FakePointerMotionWatch motion;
    FakePanelFactory panels;
    HotCornerService hotCorner{defaults, screens, motion, store.clock};
    FakeHotKeyCenter hotKeys;
    GlobalShortcutService shortcut{defaults, hotKeys};
    OnboardingStateService onboarding{defaults, QStringLiteral("com.tallowmark.app"), QStringLiteral("1.0.0"),
                                      QStringLiteral("/usr/bin/tallowmark")};
    TransferPool pool;
    FakeFileDialogs dialogs;
    ExportService exporter{*store.manager, store.fileManager, dialogs, pool, store.clock};
    ImportService importer{*store.manager, store.fileManager, dialogs, pool};
    ServiceDataTransfers transfers{exporter, importer};
    FakeLoginItem loginItem;
    FakeApplicationAppearance appearance;
    FakeWorkspace workspace;
    SettingsService settings{{*store.manager, hotCorner, onboarding, transfers, defaults, store.fileManager, loginItem,
                              appearance, store.changes, pool, workspace}};
    FakeAccessibilityTrust trust;
    FakeSystemSettingsOpener settingsOpener;
    PermissionService permissions{defaults, trust, settingsOpener};
    FakePasteboard pasteboard;
    FakeBrowserAccessibility browserAccessibility;
    BrowserAutomationPermissionService browserPermission{defaults, workspace, browserAccessibility};
    OverlayContextCapture capture;
    std::vector<OverlayTriggerSource> capturedSources;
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
    EXPECT_EQ(TallowMarkDiagnostics::inferredLevel(QStringLiteral("source=globalShortcut open skipped; no valid target context")),
              TallowMarkDiagnosticsLevel::warning);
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

TEST_F(WindowCoordinatorTest, RequestsForWindowsNotYetBuiltAreLoggedAndLeaveTheCardAsItIs)
{
    trigger(OverlayTriggerSource::globalShortcut, true);
    ASSERT_TRUE(cardShown());

    // The card's own Ctrl+D and its settings button.
    panels.overlayCallbacks.onOpenDashboardPressed();
    coordinator->overlayWindowController().callbacks().onShowSettings();
    coordinator->showSettings(SettingsSection::about);
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(linesWith("[TallowMarkDashboard]"),
              (QStringList{QStringLiteral("[TallowMarkDashboard] open requested source=overlay contextId=nil"),
                           QStringLiteral("[TallowMarkDashboard] warning: dashboard window not built yet; request "
                                          "dropped source=overlay")}));
    EXPECT_EQ(linesWith("[TallowMarkSettings] warning"),
              (QStringList{QStringLiteral("[TallowMarkSettings] warning: settings window not built yet; request dropped "
                                          "section=general"),
                           QStringLiteral("[TallowMarkSettings] warning: settings window not built yet; request dropped "
                                          "section=about")}));
}

TEST_F(WindowCoordinatorTest, ATriggerWhileTheOnboardingIsUpOnlyBringsItForward)
{
    ViewEnvironment::setMotionEnabled(false);
    EXPECT_EQ(coordinator->builtOnboardingWindowController(), nullptr);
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

TEST_F(WindowCoordinatorTest, FinishingTheOnboardingClosesItThenOpensTheCard)
{
    ViewEnvironment::setMotionEnabled(false);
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

    // From the settings it starts again; finishing toward the dashboard asks for the dashboard.
    coordinator->showOnboarding(QStringLiteral("settings"));
    while (onboardingWindow.currentStep() != OnboardingFlowStep::ready)
        onboardingWindow.flowController()->advance();
    onboardingWindow.flowController()->finish(OnboardingDestination::dashboard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !linesWith("open requested source=onboarding").isEmpty(); }));
    EXPECT_FALSE(onboardingWindow.isVisible());
    EXPECT_EQ(capturedSources.size(), 1u);
}

TEST_F(WindowCoordinatorTest, AnotherStartShowsTheCardUntilTheDashboardExists)
{
    coordinator->showForAnotherStart();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(capturedSources, std::vector{OverlayTriggerSource::menuBar});
    coordinator->showForAnotherStart();
    EXPECT_TRUE(cardShown()) << "a second request leaves the card open";
}

TEST_F(WindowCoordinatorTest, OwnWindowsStopTheCornerUnderThePointerAndWhileTheyHaveTheKeyboard)
{
    EXPECT_FALSE(hotCorner.shouldIgnoreTriggers());
    QWidget window;
    window.setGeometry(1000, 600, 300, 200);
    window.show();
    QApplication::setActiveWindow(&window);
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
