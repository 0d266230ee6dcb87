#include "onboarding/OnboardingFixture.h"
#include "onboarding/OnboardingIntroPage.h"
#include "onboarding/OnboardingNoticeBanner.h"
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
#include "views/ConfirmationSheet.h"
#include "views/KeyboardNavigation.h"
#include "views/ToggleSwitch.h"
#include "support/InMemoryUserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QPointer>
#include <QMenu>
#include <QTest>

#include <algorithm>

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

// Keys go where the desktop sends them: to the focused control, else to the window.
void typeKey(QWidget &window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &window ? focus : &window, key, modifiers);
}

TEST_F(OnboardingWindowTest, EveryStepGoesOnWithReturnAndTabShowsTheRing)
{
    controller().show(QStringLiteral("launch"));
    QWidget &window = *controller().window();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QList<OnboardingFlowStep> steps{OnboardingFlowStep::howItWorks, OnboardingFlowStep::localPrivacy,
                                          OnboardingFlowStep::permissions, OnboardingFlowStep::triggerSetup,
                                          OnboardingFlowStep::ready};
    for (const OnboardingFlowStep next : steps) {
        typeKey(window, Qt::Key_Return);
        ASSERT_EQ(page()->step(), next) << "Return goes on from every step";
    }

    // Tab reaches the buttons with a ring in the theme around each; Return then presses the one
    // that has the focus, not the default.
    auto *ready = qobject_cast<OnboardingReadyPage *>(page());
    ASSERT_NE(ready, nullptr);
    for (int tabs = 0; tabs < 6 && QApplication::focusWidget() != ready->dashboardButton(); ++tabs)
        typeKey(window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ready->dashboardButton());
    EXPECT_EQ(KeyboardNavigation::focusRingTarget(), ready->dashboardButton());
    typeKey(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QStringList{QStringLiteral("dashboard")});
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The keyboard stays on a button of the same name from step to step: each step's title is said as
// it comes. On the trigger step the shortcut is a Tab stop, read as the shortcut it is.
TEST_F(OnboardingWindowTest, EachStepIsSaidAsItComesAndTheShortcutIsATabStop)
{
    controller().show(QStringLiteral("launch"));
    QWidget &window = *controller().window();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (int step = 0; step < 4; ++step) {
        typeKey(window, Qt::Key_Return);
        const QString title = page()->stepView()->props().title;
        SCOPED_TRACE(title.toStdString());
        const QList<QWidget *> announcers = window.findChildren<QWidget *>(QStringLiteral("Announcer"));
        EXPECT_TRUE(std::ranges::any_of(announcers, [&](QWidget *each) { return each->isVisible() && each->accessibleName() == title; }));
    }
    ASSERT_EQ(page()->step(), OnboardingFlowStep::triggerSetup);
    const QString shortcut = controller().flowController()->viewState().shortcutText;
    bool reached = false;
    for (TriggerValuePill *pill : page()->findChildren<TriggerValuePill *>()) {
        if (pill->props().text == shortcut)
            reached = (pill->focusPolicy() & Qt::TabFocus) != 0;
    }
    EXPECT_TRUE(reached) << shortcut.toStdString();
}
#endif

TEST_F(OnboardingWindowTest, WebsiteNotesAskInASheetOfTheWindow)
{
    controller().show(QStringLiteral("launch"));
    while (page()->step() != OnboardingFlowStep::permissions)
        press(QStringLiteral("Continue"));
    browserAccessibility.turnSwitch(false);
    auto *permissions = qobject_cast<OnboardingPermissionsPage *>(page());
    ASSERT_NE(permissions, nullptr);
    QTest::mouseClick(permissions->row(OnboardingPermission::websiteNotes)->actionButton(), Qt::LeftButton);
    ConfirmationSheet *sheet = ConfirmationSheet::openOn(controller().window());
    ASSERT_NE(sheet, nullptr) << "asked inside the window, not in a box of the desktop's style";
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && qobject_cast<QDialog *>(top)) << "no dialog window of its own";
    EXPECT_EQ(sheet->props().question, QStringLiteral("Turn on website notes?"));
    EXPECT_TRUE(browserAccessibility.switchRequests.isEmpty()) << "nothing changes before the answer";

    sheet->cancelButton().click();
    EXPECT_TRUE(browserAccessibility.switchRequests.isEmpty());
    EXPECT_EQ(ConfirmationSheet::openOn(controller().window()), nullptr);

    QTest::mouseClick(permissions->row(OnboardingPermission::websiteNotes)->actionButton(), Qt::LeftButton);
    sheet = ConfirmationSheet::openOn(controller().window());
    ASSERT_NE(sheet, nullptr);
    sheet->acceptButton().click();
    EXPECT_EQ(browserAccessibility.switchRequests, QList<bool>{true});
    EXPECT_EQ(controller().flowController()->viewState().permissionRows[1].statusText, QStringLiteral("Needs setup"));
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

// A settings file that could not be read starts the onboarding again; its welcome page says why,
// and where the old file is kept, once.
TEST_F(OnboardingWindowTest, SettingsThatCouldNotBeReadAreAnnouncedOnTheWelcomePage)
{
    controller().show(QStringLiteral("launch"));
    EXPECT_TRUE(controller().view()->notice()->isHidden()) << "readable settings: nothing to say";

    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("com.tallowmark.app/defaults.json"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    {
        QFile broken(file);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("{ half a settings fi");
    }
    JsonFileUserDefaults unreadable(config.path(), QStringLiteral("com.tallowmark.app"));
    OnboardingWindowController window(services(), workspace, unreadable, {});
    window.show(QStringLiteral("launch"));
    const OnboardingNoticeBanner *notice = window.view()->notice();
    EXPECT_FALSE(notice->isHidden());
    EXPECT_TRUE(notice->text().contains(file + QStringLiteral(".unreadable"))) << notice->text().toStdString();

    // The window's first writes set the file aside where the notice said.
    unreadable.setBool(QStringLiteral("probe"), true);
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".unreadable")));
    EXPECT_EQ(unreadable.unreadableFileKeptAt(), file + QStringLiteral(".unreadable"));

    for (QAbstractButton *button : window.view()->page()->findChildren<QAbstractButton *>()) {
        if (button->text() == QStringLiteral("Continue"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    ASSERT_EQ(window.view()->page()->step(), OnboardingFlowStep::howItWorks);
    EXPECT_TRUE(notice->isHidden()) << "said once, on the welcome page";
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
