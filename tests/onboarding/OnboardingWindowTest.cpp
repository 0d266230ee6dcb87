#include "onboarding/OnboardingFixture.h"
#include "onboarding/OnboardingIntroPage.h"
#include "onboarding/OnboardingPermissionsPage.h"
#include "onboarding/OnboardingReadyPage.h"
#include "onboarding/OnboardingStepView.h"
#include "onboarding/OnboardingTriggerSetupPage.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/OnboardingWindowController.h"
#include "onboarding/OnboardingWindowFrame.h"
#include "onboarding/CompactPermissionRow.h"
#include "onboarding/ReadyInfoChip.h"
#include "onboarding/TriggerValuePill.h"
#include "views/BrandViews.h"
#include "onboarding/OnboardingAnimatedIconStrip.h"
#include "onboarding/OnboardingQuickCardMock.h"
#include "views/ToggleSwitch.h"

#include "support/InMemoryUserDefaults.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QMenu>
#include <QTest>

using namespace tallowmark;
using namespace tallowmark::onboardingtest;

namespace {

class OnboardingWindowTest : public OnboardingFixture {
protected:
    OnboardingWindowController &controller()
    {
        if (!m_controller) {
            OnboardingWindowController::Callbacks callbacks;
            callbacks.onOpenSettings = [this](std::optional<SettingsSection> section) { events.append(section ? rawValue(*section) : QString()); };
            callbacks.onFinishOnboarding = [this] { finished(QStringLiteral("quickCard")); };
            callbacks.onOpenDashboard = [this] { finished(QStringLiteral("dashboard")); };
            m_controller = std::make_unique<OnboardingWindowController>(services(), workspace, defaults, callbacks);
            m_controller->setFinishDelay(std::chrono::milliseconds(20));
        }
        return *m_controller;
    }

    OnboardingPage *page() { return controller().view()->page(); }

    // Presses the button of the shown page that carries the text.
    void press(const QString &text)
    {
        for (QAbstractButton *button : page()->findChildren<QAbstractButton *>()) {
            if (button->text() == text && button->isVisible()) {
                ASSERT_TRUE(button->isEnabled()) << text.toStdString();
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no button " << text.toStdString() << " on step " << int(page()->step());
    }

    bool hasButton(const QString &text)
    {
        const auto buttons = page()->findChildren<QAbstractButton *>();
        return std::ranges::any_of(buttons, [&](QAbstractButton *b) { return b->text() == text && b->isVisible(); });
    }

    void finished(const QString &destination)
    {
        // The window is gone before the coordinator is asked for anything.
        EXPECT_FALSE(controller().isVisible());
        EXPECT_TRUE(onboarding.hasCompletedOnboarding());
        events.append(destination);
    }

    QStringList events;

private:
    std::unique_ptr<OnboardingWindowController> m_controller;
};

} // namespace

TEST_F(OnboardingWindowTest, NothingIsBuiltBeforeTheFirstShow)
{
    EXPECT_EQ(controller().window(), nullptr);
    EXPECT_FALSE(controller().isVisible());
    EXPECT_EQ(controller().currentStep(), std::nullopt);
    controller().show(QStringLiteral("launch"));
    ASSERT_NE(controller().window(), nullptr);
    EXPECT_EQ(controller().window()->windowTitle(), QStringLiteral("TallowMark Onboarding"));
    EXPECT_EQ(controller().window()->objectName(), QStringLiteral("TallowMarkOnboardingWindow"));
    EXPECT_TRUE(controller().isVisible());
    EXPECT_EQ(controller().currentStep(), OnboardingFlowStep::welcome);
    EXPECT_EQ(onboarding.currentVisibleStep(), OnboardingStateService::Step::welcome);
    EXPECT_TRUE(onboardingLines().contains(QStringLiteral("onboarding shown; source=launch")));
}

TEST_F(OnboardingWindowTest, AWalkFromWelcomeToReadyRecordsTheCompletion)
{
    controller().show(QStringLiteral("launch"));
    EXPECT_FALSE(hasButton(QStringLiteral("Back"))) << "the welcome page has no way back";
    press(QStringLiteral("Continue"));
    ASSERT_EQ(page()->step(), OnboardingFlowStep::howItWorks);
    press(QStringLiteral("Back"));
    ASSERT_EQ(page()->step(), OnboardingFlowStep::welcome);
    press(QStringLiteral("Continue"));
    press(QStringLiteral("Continue"));
    ASSERT_EQ(page()->step(), OnboardingFlowStep::localPrivacy);
    press(QStringLiteral("Continue"));
    ASSERT_EQ(page()->step(), OnboardingFlowStep::permissions);
    press(QStringLiteral("Skip setup"));
    ASSERT_EQ(page()->step(), OnboardingFlowStep::triggerSetup);
    EXPECT_EQ(onboarding.currentVisibleStep(), OnboardingStateService::Step::triggerSetup);
    press(QStringLiteral("Continue"));
    ASSERT_EQ(page()->step(), OnboardingFlowStep::ready);
    EXPECT_TRUE(controller().isShowingReadyStep());
    EXPECT_FALSE(onboarding.hasCompletedOnboarding());

    press(QStringLiteral("Start using TallowMark"));
    auto *ready = qobject_cast<OnboardingReadyPage *>(page());
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(ready->startButton()->isEnabled());
    EXPECT_FALSE(ready->dashboardButton()->isEnabled());
    EXPECT_EQ(ready->startButton()->text(), QStringLiteral("Opening TallowMark..."));
    EXPECT_TRUE(onboarding.hasCompletedOnboarding());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QStringList{QStringLiteral("quickCard")});
    EXPECT_EQ(onboarding.currentVisibleStep(), std::nullopt);
    EXPECT_TRUE(onboardingLines().contains(QStringLiteral("step completed; step=ready")));
}

TEST_F(OnboardingWindowTest, TheFinishIsCertainWhenThePageThatAskedForItIsReplaced)
{
    controller().show(QStringLiteral("launch"));
    while (page()->step() != OnboardingFlowStep::ready)
        press(QStringLiteral("Continue"));
    press(QStringLiteral("Open Dashboard"));
    QPointer<OnboardingReadyPage> ready = qobject_cast<OnboardingReadyPage *>(page());
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->startButton()->text(), QStringLiteral("Start using TallowMark"));
    // The back button still works during the wait; the page that asked goes, the finish stays.
    press(QStringLiteral("Back"));
    EXPECT_EQ(page()->step(), OnboardingFlowStep::triggerSetup);
    controller().show(QStringLiteral("settings"));
    EXPECT_TRUE(controller().hasPendingFinish());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.isNull(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QStringList{QStringLiteral("dashboard")});
    EXPECT_FALSE(controller().hasPendingFinish());
}

TEST_F(OnboardingWindowTest, ClosingDuringTheWaitStillFinishes)
{
    controller().show(QStringLiteral("launch"));
    controller().setFinishDelay(std::chrono::hours(1));
    while (page()->step() != OnboardingFlowStep::ready)
        press(QStringLiteral("Continue"));
    press(QStringLiteral("Start using TallowMark"));
    controller().window()->close();
    EXPECT_EQ(events, QStringList{QStringLiteral("quickCard")});
}

TEST_F(OnboardingWindowTest, ATriggerWhileUpOnlyBringsTheWindowForward)
{
    controller().show(QStringLiteral("launch"));
    press(QStringLiteral("Continue"));
    press(QStringLiteral("Continue"));
    press(QStringLiteral("Continue"));
    ASSERT_EQ(page()->step(), OnboardingFlowStep::permissions);
    press(QStringLiteral("Skip setup"));
    press(QStringLiteral("Back"));
    ASSERT_EQ(page()->step(), OnboardingFlowStep::permissions);

    controller().show(QStringLiteral("hotCorner"));
    EXPECT_TRUE(controller().isVisible());
    EXPECT_EQ(controller().currentStep(), OnboardingFlowStep::permissions);
    EXPECT_TRUE(controller().flowController()->flow().isSkipped(OnboardingPermission::websiteNotes))
        << "the skip marks stay too";
    EXPECT_FALSE(onboarding.hasCompletedOnboarding());

    // Closed and shown again from the settings: the place is kept as well.
    controller().window()->close();
    EXPECT_EQ(onboarding.currentVisibleStep(), std::nullopt);
    controller().show(QStringLiteral("settings"));
    EXPECT_EQ(controller().currentStep(), OnboardingFlowStep::permissions);
    EXPECT_EQ(onboarding.currentVisibleStep(), OnboardingStateService::Step::permissions);
}

TEST_F(OnboardingWindowTest, AShowAfterAFinishedFlowStartsAgain)
{
    controller().show(QStringLiteral("launch"));
    while (page()->step() != OnboardingFlowStep::ready)
        press(QStringLiteral("Continue"));
    press(QStringLiteral("Start using TallowMark"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }));
    controller().show(QStringLiteral("settings"));
    EXPECT_EQ(controller().currentStep(), OnboardingFlowStep::welcome);
    while (page()->step() != OnboardingFlowStep::ready)
        press(QStringLiteral("Continue"));
    EXPECT_TRUE(qobject_cast<OnboardingReadyPage *>(page())->startButton()->isEnabled());
}

TEST_F(OnboardingWindowTest, PermissionRowsAskAndOpenTheRightSettingsPage)
{
    loginItem.currentStatus = LoginItem::Status::requiresApproval;
    controller().show(QStringLiteral("launch"));
    while (page()->step() != OnboardingFlowStep::permissions)
        press(QStringLiteral("Continue"));
    auto *permissionsPage = qobject_cast<OnboardingPermissionsPage *>(page());
    ASSERT_NE(permissionsPage, nullptr);

    CompactPermissionRow *launch = permissionsPage->row(OnboardingPermission::launchAtLogin);
    ASSERT_NE(launch->actionButton(), nullptr);
    EXPECT_EQ(launch->actionButton()->text(), QStringLiteral("Open Settings"));
    QTest::mouseClick(launch->actionButton(), Qt::LeftButton);
    EXPECT_EQ(events, QStringList{QStringLiteral("general")});

    CompactPermissionRow *accessibility = permissionsPage->row(OnboardingPermission::accessibility);
    trust.promptGrants = true;
    QTest::mouseClick(accessibility->actionButton(), Qt::LeftButton);
    EXPECT_EQ(accessibility->props().statusText, QStringLiteral("Enabled"));
    EXPECT_EQ(accessibility->actionButton()->text(), QStringLiteral("Open Settings"));
    QTest::mouseClick(accessibility->actionButton(), Qt::LeftButton);
    EXPECT_EQ(events, (QStringList{QStringLiteral("general"), QStringLiteral("permissions")}));
    EXPECT_EQ(page()->step(), OnboardingFlowStep::permissions) << "the window stays on its page";
}

TEST_F(OnboardingWindowTest, TheTriggerPageWritesTheHotCornerAndShowsTheShortcut)
{
    controller().show(QStringLiteral("launch"));
    while (page()->step() != OnboardingFlowStep::triggerSetup)
        press(QStringLiteral("Continue"));
    auto *triggers = qobject_cast<OnboardingTriggerSetupPage *>(page());
    ASSERT_NE(triggers, nullptr);
    EXPECT_EQ(triggers->cornerPill()->text(), QStringLiteral("Bottom Right"));
    EXPECT_EQ(triggers->shortcutPill()->text(), QStringLiteral("Ctrl+Shift+Space"));

    triggers->cornerMenu()->actions().at(1)->trigger();
    EXPECT_EQ(hotCorner.settings().corner, HotCorner::topLeft);
    EXPECT_EQ(triggers->cornerPill()->text(), QStringLiteral("Top Left"));

    QTest::mouseClick(triggers->hotCornerSwitch(), Qt::LeftButton);
    EXPECT_FALSE(hotCorner.settings().enabled);
    EXPECT_EQ(triggers->cornerPill()->text(), QStringLiteral("Off"));
    EXPECT_FALSE(triggers->cornerPill()->isEnabled()) << "the corner menu cannot be opened while off";

    QTest::mouseClick(triggers->shortcutSettingsButton(), Qt::LeftButton);
    EXPECT_EQ(events, QStringList{QStringLiteral("triggers")});

    press(QStringLiteral("Continue"));
    auto *ready = qobject_cast<OnboardingReadyPage *>(page());
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->hotCornerChip()->value(), QStringLiteral("Off"));
    EXPECT_EQ(ready->stepView()->props().subtitle, QStringLiteral("Open it from the corner or press Ctrl+Shift+Space."));
    shortcut.updateShortcut({122, GlobalShortcut::commandModifier, QString(), QStringLiteral("F1")});
    EXPECT_EQ(ready->stepView()->props().subtitle, QStringLiteral("Open it from the corner or press Ctrl+F1."));
    EXPECT_EQ(ready->shortcutChip()->value(), QStringLiteral("Ctrl+F1"));
}

TEST_F(OnboardingWindowTest, TheWindowOpensAtLeastAtItsLeastSize)
{
    struct Case {
        const char *saved;
        QSize expected;
    };
    // A larger size comes back as far as the screen allows.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const Case cases[] = {
        {nullptr, {1080, 780}},
        {"10 10 900 600", {1080, 780}},
        {"10 10 1300 900", QSize(1300, 900).boundedTo(screen).expandedTo({1080, 780})},
        {"10 10 0 900", {1080, 780}},
        {"nonsense", {1080, 780}},
        {"0 0 32767 32767", screen.expandedTo({1080, 780})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "none");
        if (c.saved)
            defaults.setString(QString::fromLatin1(OnboardingWindowFrame::settingsKey), QString::fromLatin1(c.saved));
        OnboardingWindowController window(services(), workspace, defaults, {});
        window.show(QStringLiteral("launch"));
        EXPECT_EQ(window.window()->size(), c.expected);
    }
}

TEST_F(OnboardingWindowTest, AnimationsRunOnlyWhileTheWindowIsShown)
{
    ViewEnvironment::setMotionEnabled(true);
    controller().show(QStringLiteral("launch"));
    auto *welcome = qobject_cast<OnboardingIntroPage *>(page());
    ASSERT_NE(welcome, nullptr);
    ASSERT_NE(welcome->iconStrip(), nullptr);
    EXPECT_TRUE(welcome->iconStrip()->isAnimating());
    EXPECT_TRUE(welcome->quickCardMock()->isCycling());
    controller().window()->hide();
    EXPECT_FALSE(welcome->iconStrip()->isAnimating());
    EXPECT_FALSE(welcome->quickCardMock()->isCycling());
    controller().show(QStringLiteral("settings"));
    EXPECT_TRUE(welcome->iconStrip()->isAnimating());
    controller().window()->showMinimized();
    EXPECT_FALSE(welcome->iconStrip()->isAnimating()) << "a minimised window keeps its widgets visible";
    EXPECT_FALSE(welcome->quickCardMock()->isCycling());
    controller().show(QStringLiteral("hotCorner"));
    EXPECT_TRUE(welcome->quickCardMock()->isCycling());
    ViewEnvironment::setMotionEnabled(false);
}

TEST_F(OnboardingWindowTest, AnimationsStopWhenTheDesktopAsksForReducedMotionWhileShown)
{
    ViewEnvironment::setMotionEnabled(true);
    controller().show(QStringLiteral("launch"));
    auto *welcome = qobject_cast<OnboardingIntroPage *>(page());
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(welcome->iconStrip()->isAnimating());
    ASSERT_TRUE(welcome->quickCardMock()->isCycling());

    ViewEnvironment::setMotionEnabled(false);
    // The band at its next frame, the card at its next step (one showcase later) without changing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !welcome->iconStrip()->isAnimating(); }));
    EXPECT_EQ(welcome->iconStrip()->currentOffset(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !welcome->quickCardMock()->isCycling(); }, 10000));
    EXPECT_EQ(welcome->quickCardMock()->showcaseIndex(), 0);

    // Motion back on: both run again from the window's next show.
    ViewEnvironment::setMotionEnabled(true);
    controller().window()->hide();
    controller().show(QStringLiteral("settings"));
    EXPECT_TRUE(welcome->iconStrip()->isAnimating());
    EXPECT_TRUE(welcome->quickCardMock()->isCycling());
    ViewEnvironment::setMotionEnabled(false);
}

TEST(OnboardingWindowFrameTest, TheRememberedSizeIsBoundedByTheScreenAndGrownToTheLeastSize)
{
    const struct {
        const char *saved;
        QSize area;
        QSize expected;
    } cases[] = {
        {nullptr, {1920, 1080}, {1080, 780}},
        {"10 10 1300 900", {1920, 1080}, {1300, 900}},
        {"0 0 32767 32767", {1920, 1080}, {1920, 1080}},
        {"0 0 32767 500", {2560, 1400}, {2560, 780}},
        {"0 0 32767 32767", {800, 600}, {1080, 780}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "none");
        InMemoryUserDefaults defaults;
        if (c.saved)
            defaults.setString(QString::fromLatin1(OnboardingWindowFrame::settingsKey), QString::fromLatin1(c.saved));
        EXPECT_EQ(OnboardingWindowFrame::openingSize(defaults, c.area), c.expected);
    }
}
