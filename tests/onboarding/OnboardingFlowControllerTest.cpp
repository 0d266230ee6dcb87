#include "onboarding/OnboardingFixture.h"

#include <QSignalSpy>

using namespace tallowmark;
using namespace tallowmark::onboardingtest;

namespace {

class OnboardingFlowControllerTest : public OnboardingFixture {
protected:
    OnboardingFlowController &controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<OnboardingFlowController>(services());
            m_controller->onOpenSettings = [this](std::optional<SettingsSection> section) { opened.append(section); };
            m_controller->onFinishRequested = [this](OnboardingDestination destination) {
                finishes.append(destination);
            };
        }
        return *m_controller;
    }

    void walkTo(OnboardingFlowStep step)
    {
        while (controller().flow().step() != step)
            controller().advance();
    }

    QList<std::optional<SettingsSection>> opened;
    QList<OnboardingDestination> finishes;

private:
    std::unique_ptr<OnboardingFlowController> m_controller;
};

} // namespace

TEST_F(OnboardingFlowControllerTest, ThePublishedStepFollowsTheScreen)
{
    controller().advance();
    EXPECT_EQ(onboarding.currentVisibleStep(), std::nullopt) << "nothing is published off screen";
    controller().appeared();
    EXPECT_EQ(onboarding.currentVisibleStep(), OnboardingStateService::Step::howItWorks);
    controller().advance();
    EXPECT_EQ(onboarding.currentVisibleStep(), OnboardingStateService::Step::localPrivacy);
    controller().goBack();
    EXPECT_EQ(onboarding.currentVisibleStep(), OnboardingStateService::Step::howItWorks);
    controller().disappeared();
    EXPECT_EQ(onboarding.currentVisibleStep(), std::nullopt);
    EXPECT_FALSE(onboarding.hasCompletedOnboarding()) << "closing records nothing";
    EXPECT_EQ(onboardingLines(), (QStringList{QStringLiteral("step completed; step=welcome"),
                                              QStringLiteral("step completed; step=howItWorks")}));
}

TEST_F(OnboardingFlowControllerTest, AdvanceOnReadyLogsAndStays)
{
    walkTo(OnboardingFlowStep::ready);
    log.clear();
    controller().advance();
    EXPECT_EQ(controller().flow().step(), OnboardingFlowStep::ready);
    EXPECT_EQ(onboardingLines(), QStringList{QStringLiteral("step completed; step=ready")});
}

TEST_F(OnboardingFlowControllerTest, AccessibilityIsAskedThenOpenedInTheSettings)
{
    // A desktop with a pane to finish in: the second press goes there.
    settingsOpener.openable.insert(
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
    controller().requestPermission(OnboardingPermission::accessibility);
    EXPECT_EQ(trust.prompts, 1);
    EXPECT_TRUE(permissions.hasRequestedAccessibilityPermission());
    EXPECT_TRUE(settingsOpener.requested.isEmpty());

    // Asked before and still not granted: the second press goes to the system's settings.
    controller().requestPermission(OnboardingPermission::accessibility);
    EXPECT_EQ(trust.prompts, 1);
    EXPECT_FALSE(settingsOpener.requested.isEmpty());
    EXPECT_EQ(onboardingLines().count(QStringLiteral("permission requested; permission=accessibility")), 2);

    trust.trusted = true;
    permissions.checkAccessibilityPermission(false);
    log.clear();
    controller().requestPermission(OnboardingPermission::accessibility);
    EXPECT_TRUE(onboardingLines().isEmpty()) << "nothing is asked once granted";
}

TEST_F(OnboardingFlowControllerTest, TheSecondEnableChecksAgainWhereNoPaneOpens)
{
    // This desktop has no pane to finish in: the row's "Check Again" checks again, as the settings'
    // does, and the row shows what the check found in the settings' words.
    trust.trusted = false;
    permissions.setPollingInterval(std::chrono::hours(1));
    controller().permissionAction(OnboardingPermission::accessibility);
    CompactPermissionRow::Props row = controller().viewState().permissionRows[0];
    EXPECT_EQ(row.statusText, QStringLiteral("Unavailable on this desktop"));
    EXPECT_EQ(row.actionTitle, QStringLiteral("Check Again"));
    EXPECT_EQ(row.statusTone, PermissionExplainerTone::attention);

    // Meanwhile a window manager that reports the active window started.
    trust.trusted = true;
    const int prompts = trust.prompts;
    controller().permissionAction(OnboardingPermission::accessibility);
    EXPECT_EQ(trust.prompts, prompts + 1) << "checked again";
    row = controller().viewState().permissionRows[0];
    EXPECT_EQ(row.statusText, QStringLiteral("Enabled"));
    EXPECT_EQ(row.statusTone, PermissionExplainerTone::enabled);
    EXPECT_EQ(row.helperText, QStringLiteral("Project-aware notes are ready."));
    EXPECT_FALSE(permissions.isPolling());
}

TEST_F(OnboardingFlowControllerTest, SkipsLogOnceAndARequestClearsThem)
{
    QSignalSpy changed(&controller(), &OnboardingFlowController::changed);
    controller().skipPermission(OnboardingPermission::launchAtLogin);
    controller().skipPermission(OnboardingPermission::launchAtLogin);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(controller().viewState().permissionRows[2].helperText,
              QStringLiteral("You can turn this on later in Settings > General."));

    controller().requestPermission(OnboardingPermission::launchAtLogin);
    EXPECT_EQ(loginItem.registrations, 1);
    EXPECT_TRUE(service().launchAtLoginEnabled());
    EXPECT_FALSE(controller().flow().isSkipped(OnboardingPermission::launchAtLogin));
    EXPECT_EQ(controller().viewState().permissionRows[2].statusText, QStringLiteral("Enabled"));
    controller().skipPermission(OnboardingPermission::launchAtLogin);
    EXPECT_EQ(onboardingLines(), (QStringList{QStringLiteral("permission skipped; permission=launchAtLogin"),
                                              QStringLiteral("permission requested; permission=launchAtLogin")}))
        << "a skip while on is no skip";
}

TEST_F(OnboardingFlowControllerTest, LaunchAtLoginIsNotAskedWhileUnavailable)
{
    loginItem.available = false;
    service().refreshLaunchAtLoginStatus();
    controller().requestPermission(OnboardingPermission::launchAtLogin);
    controller().permissionAction(OnboardingPermission::launchAtLogin);
    EXPECT_EQ(loginItem.registrations, 0);
    EXPECT_TRUE(onboardingLines().isEmpty());
}

TEST_F(OnboardingFlowControllerTest, RowButtonsOpenTheSettingsWhereThePermissionLives)
{
    trust.trusted = true;
    permissions.checkAccessibilityPermission(false);
    controller().permissionAction(OnboardingPermission::accessibility);

    loginItem.currentStatus = LoginItem::Status::requiresApproval;
    service().refreshLaunchAtLoginStatus();
    controller().permissionAction(OnboardingPermission::launchAtLogin);
    controller().openTriggerSettings();
    EXPECT_EQ(opened, (QList<std::optional<SettingsSection>>{SettingsSection::permissions, SettingsSection::general,
                                                             SettingsSection::triggers}));
    EXPECT_EQ(loginItem.registrations, 0);
}

TEST_F(OnboardingFlowControllerTest, SkipSetupMarksWhatIsOffThenMovesOn)
{
    trust.trusted = true;
    permissions.checkAccessibilityPermission(false);
    walkTo(OnboardingFlowStep::permissions);
    log.clear();
    controller().skipSetup();
    EXPECT_EQ(controller().flow().step(), OnboardingFlowStep::triggerSetup);
    EXPECT_FALSE(controller().flow().isSkipped(OnboardingPermission::accessibility));
    EXPECT_TRUE(controller().flow().isSkipped(OnboardingPermission::websiteNotes));
    EXPECT_TRUE(controller().flow().isSkipped(OnboardingPermission::launchAtLogin));
    EXPECT_EQ(onboardingLines(), (QStringList{QStringLiteral("permission skipped; permission=websiteNotes"),
                                              QStringLiteral("permission skipped; permission=launchAtLogin"),
                                              QStringLiteral("step completed; step=permissions")}));
}

TEST_F(OnboardingFlowControllerTest, TheHotCornerSwitchAndMenuWriteTheWholeSettings)
{
    controller().setHotCorner(HotCorner::topLeft);
    controller().setHotCornerEnabled(false);
    HotCornerSettings expected;
    expected.corner = HotCorner::topLeft;
    expected.enabled = false;
    EXPECT_EQ(hotCorner.settings(), expected);
    EXPECT_EQ(HotCornerSettings::load(defaults), expected);
    EXPECT_EQ(controller().viewState().hotCornerText, QStringLiteral("Off"));
    controller().setHotCornerEnabled(true);
    EXPECT_EQ(controller().viewState().hotCornerText, QStringLiteral("Top Left"));
}

TEST_F(OnboardingFlowControllerTest, TheShortcutIsShownInThisDesktopsWords)
{
    EXPECT_EQ(controller().viewState().shortcutText, QStringLiteral("Ctrl+Shift+Space"));
    QSignalSpy changed(&controller(), &OnboardingFlowController::changed);
    shortcut.updateShortcut({40, GlobalShortcut::commandModifier | GlobalShortcut::optionModifier, QStringLiteral("k"),
                             QStringLiteral("K")});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(controller().viewState().shortcutText, QStringLiteral("Ctrl+Alt+K"));
}

TEST_F(OnboardingFlowControllerTest, AFinishRecordsTheCompletionOnceBeforeHandingOver)
{
    walkTo(OnboardingFlowStep::ready);
    controller().onFinishRequested = [this](OnboardingDestination destination) {
        EXPECT_TRUE(onboarding.hasCompletedOnboarding()) << "recorded before the window goes";
        finishes.append(destination);
    };
    QSignalSpy completed(&onboarding, &OnboardingStateService::hasCompletedOnboardingChanged);
    controller().finish(OnboardingDestination::dashboard);
    controller().finish(OnboardingDestination::quickCard);
    EXPECT_EQ(finishes, QList<OnboardingDestination>{OnboardingDestination::dashboard});
    EXPECT_EQ(completed.count(), 1);
    const OnboardingViewState state = controller().viewState();
    EXPECT_TRUE(state.isFinishing);
    EXPECT_EQ(state.finishDestination, OnboardingDestination::dashboard);
}

TEST_F(OnboardingFlowControllerTest, EachAppearanceChecksThePermissionsAgain)
{
    controller().requestPermission(OnboardingPermission::accessibility);
    permissions.setPollingInterval(std::chrono::hours(1));
    controller().disappeared();
    const int checks = trust.checks;
    controller().appeared();
    EXPECT_GT(trust.checks, checks);
    EXPECT_TRUE(permissions.isPolling()) << "asked before and not granted: the poll runs again";

    loginItem.currentStatus = LoginItem::Status::enabled;
    controller().refreshPermissions();
    EXPECT_EQ(controller().viewState().permissionRows[2].statusText, QStringLiteral("Enabled"));
    EXPECT_EQ(controller().flow().step(), OnboardingFlowStep::welcome);
}

TEST_F(OnboardingFlowControllerTest, WebsiteNotesTurnOnTheSessionsSwitchOnlyOnceTheUserSaysYes)
{
    QStringList questions;
    bool answer = false;
    controller().confirm = [&](const QString &question, const QString &explanation, std::function<void(bool)> answered) {
        questions.append(question);
        EXPECT_EQ(explanation, BrowserAutomationPermissionService::switchExplanation());
        answered(answer);
    };
    controller().skipPermission(OnboardingPermission::websiteNotes);
    log.clear();

    controller().permissionAction(OnboardingPermission::websiteNotes);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Turn on website notes?")});
    EXPECT_TRUE(browserAccessibility.switchRequests.isEmpty());
    EXPECT_TRUE(controller().flow().isSkipped(OnboardingPermission::websiteNotes)) << "a no changes nothing";
    EXPECT_TRUE(onboardingLines().isEmpty());

    answer = true;
    controller().permissionAction(OnboardingPermission::websiteNotes);
    EXPECT_EQ(browserAccessibility.switchRequests, QList<bool>{true});
    EXPECT_FALSE(controller().flow().isSkipped(OnboardingPermission::websiteNotes));
    EXPECT_EQ(onboardingLines(), QStringList{QStringLiteral("permission requested; permission=websiteNotes")});
    // No browser runs: the row says what to do next.
    const CompactPermissionRow::Props row = controller().viewState().permissionRows[1];
    EXPECT_EQ(row.statusTone, PermissionExplainerTone::attention);
    EXPECT_EQ(row.helperText, browser.lastFailureMessage());
    ASSERT_TRUE(row.helperText.has_value());
}
