#include "onboarding/OnboardingFlow.h"
#include "onboarding/OnboardingSetupTexts.h"
#include "overlay/HotCornerSettings.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tallowmark;

namespace {

using Step = OnboardingFlowStep;
using Permission = OnboardingPermission;
using Tone = PermissionExplainerTone;

OnboardingFlow flowAt(Step step)
{
    OnboardingFlow flow;
    while (flow.step() != step)
        flow.advance();
    return flow;
}

OnboardingPermissionFacts nothingGranted()
{
    OnboardingPermissionFacts facts;
    facts.launchAtLoginStatus = LaunchAtLoginStatus::disabled;
    return facts;
}

OnboardingPermissionFacts everythingOn()
{
    OnboardingPermissionFacts facts;
    facts.accessibilityGranted = true;
    facts.hasRequestedAccessibilityPermission = true;
    facts.browserURLAccessAvailable = true;
    facts.launchAtLoginEnabled = true;
    facts.launchAtLoginStatus = LaunchAtLoginStatus::enabled;
    return facts;
}

} // namespace

TEST(OnboardingFlowTest, StepsRunInOrderWithTheirFrames)
{
    struct Case {
        Step step;
        std::optional<Step> next;
        std::optional<Step> previous;
        OnboardingStateService::Step published;
        OnboardingStepLayout layout;
    };
    using Published = OnboardingStateService::Step;
    const Case cases[] = {
        {Step::welcome, Step::howItWorks, std::nullopt, Published::welcome, {1, 42, 560, 500, false}},
        {Step::howItWorks, Step::localPrivacy, Step::welcome, Published::howItWorks, {2, 30, 460, 520, true}},
        {Step::localPrivacy, Step::permissions, Step::howItWorks, Published::localPrivacy, {3, 30, 420, 470, true}},
        {Step::permissions, Step::triggerSetup, Step::localPrivacy, Published::permissions, {4, 30, 460, 520, true}},
        {Step::triggerSetup, Step::ready, Step::permissions, Published::triggerSetup, {5, 30, 420, 430, true}},
        {Step::ready, std::nullopt, Step::triggerSetup, Published::ready, {6, 34, 420, 420, true}},
    };
    ASSERT_EQ(std::size(cases), allOnboardingFlowSteps.size());
    for (const Case &c : cases) {
        SCOPED_TRACE(rawValue(c.published).toStdString());
        EXPECT_EQ(nextStep(c.step), c.next);
        EXPECT_EQ(previousStep(c.step), c.previous);
        EXPECT_EQ(visibleStep(c.step), c.published);
        EXPECT_EQ(OnboardingStepLayout::of(c.step), c.layout);
    }
}

TEST(OnboardingFlowTest, TransitionsFollowTheTable)
{
    // Each case: a start, what is done, what the action answers and where the flow stands after.
    struct Case {
        const char *name;
        Step start;
        OnboardingPermissionFacts facts;
        std::function<bool(OnboardingFlow &, const OnboardingPermissionFacts &)> action;
        bool answer;
        OnboardingFlow::State expected;
    };
    const auto advance = [](OnboardingFlow &flow, const OnboardingPermissionFacts &) { return flow.advance(); };
    const auto back = [](OnboardingFlow &flow, const OnboardingPermissionFacts &) { return flow.goBack(); };
    const auto skip = [](Permission permission) {
        return [permission](OnboardingFlow &flow, const OnboardingPermissionFacts &facts) {
            return flow.skip(permission, facts);
        };
    };
    const auto skipTwice = [](Permission permission) {
        return [permission](OnboardingFlow &flow, const OnboardingPermissionFacts &facts) {
            flow.skip(permission, facts);
            return flow.skip(permission, facts);
        };
    };
    const auto skipRequestSkip = [](Permission permission) {
        return [permission](OnboardingFlow &flow, const OnboardingPermissionFacts &facts) {
            flow.skip(permission, facts);
            EXPECT_TRUE(flow.request(permission, facts));
            EXPECT_FALSE(flow.isSkipped(permission));
            return flow.skip(permission, facts);
        };
    };
    const auto request = [](Permission permission) {
        return [permission](OnboardingFlow &flow, const OnboardingPermissionFacts &facts) {
            return flow.request(permission, facts);
        };
    };
    const auto finishTwice = [](OnboardingFlow &flow, const OnboardingPermissionFacts &) {
        EXPECT_TRUE(flow.beginFinish(OnboardingDestination::dashboard));
        return flow.beginFinish(OnboardingDestination::quickCard);
    };
    const auto finishThenBack = [](OnboardingFlow &flow, const OnboardingPermissionFacts &) {
        flow.beginFinish(OnboardingDestination::quickCard);
        return flow.goBack();
    };

    OnboardingFlow::State readyFinishing{Step::ready, false, false, false, true, OnboardingDestination::dashboard};
    OnboardingFlow::State readyFinishedBack{Step::triggerSetup, false, false, false, true,
                                            OnboardingDestination::quickCard};
    // Switched on, waiting for a browser to join.
    OnboardingPermissionFacts pending = nothingGranted();
    pending.hasRequestedBrowserURLAccess = true;
    pending.websitePendingMessage = QStringLiteral("Restart Firefox to finish turning on website notes");

    OnboardingPermissionFacts unavailable = nothingGranted();
    unavailable.launchAtLoginStatus = LaunchAtLoginStatus::unavailable;
    OnboardingPermissionFacts registeredButOff = nothingGranted();
    registeredButOff.launchAtLoginStatus = LaunchAtLoginStatus::enabled;

    const Case cases[] = {
        {"next from welcome", Step::welcome, {}, advance, true, {Step::howItWorks}},
        {"next from trigger setup", Step::triggerSetup, {}, advance, true, {Step::ready}},
        {"next on ready stays", Step::ready, {}, advance, false, {Step::ready}},
        {"back from how it works", Step::howItWorks, {}, back, true, {Step::welcome}},
        {"back on welcome stays", Step::welcome, {}, back, false, {Step::welcome}},
        {"skip while off marks", Step::permissions, nothingGranted(), skip(Permission::accessibility), true,
         {Step::permissions, true}},
        {"skip while on does nothing", Step::permissions, everythingOn(), skip(Permission::accessibility), false,
         {Step::permissions}},
        {"second skip is quiet", Step::permissions, nothingGranted(), skipTwice(Permission::websiteNotes), false,
         {Step::permissions, false, true}},
        {"a request clears the mark, a later skip marks anew", Step::permissions, nothingGranted(),
         skipRequestSkip(Permission::launchAtLogin), true, {Step::permissions, false, false, true}},
        {"launch at login skipped while on does nothing", Step::permissions, everythingOn(),
         skip(Permission::launchAtLogin), false, {Step::permissions}},
        {"request while on asks nothing", Step::permissions, everythingOn(), request(Permission::websiteNotes), false,
         {Step::permissions}},
        {"launch at login cannot be asked while unavailable", Step::permissions, unavailable,
         request(Permission::launchAtLogin), false, {Step::permissions}},
        {"launch at login cannot be asked while its status is on", Step::permissions, registeredButOff,
         request(Permission::launchAtLogin), false, {Step::permissions}},
        {"a finish runs once, toward the first destination", Step::ready, {}, finishTwice, false, readyFinishing},
        {"back during the finish moves the page, the finish stays", Step::ready, {}, finishThenBack, true,
         readyFinishedBack},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingFlow flow = flowAt(c.start);
        EXPECT_EQ(c.action(flow, c.facts), c.answer);
        EXPECT_EQ(flow.state(), c.expected);
    }
}

TEST(OnboardingFlowTest, PermissionRowsFollowTheServicesAndTheSkipMarks)
{
    struct Expected {
        QString status;
        Tone tone;
        std::optional<QString> helper;
        std::optional<QString> action;
        std::optional<SettingsSection> opens;
    };
    struct Case {
        const char *name;
        OnboardingPermissionFacts facts;
        bool skipped;
        Expected accessibility;
        Expected website;
        Expected launchAtLogin;
    };
    const QString later = QStringLiteral("You can turn this on later in Settings > Permissions.");
    const QString enable = QStringLiteral("Enable");
    const QString openSettings = QStringLiteral("Open Settings");
    const QString needsSetup = QStringLiteral("Needs setup");
    // The words the settings' Permissions page says at the same moment.
    const QString notEnabled = QStringLiteral("Not enabled");
    const QString checkAgain = QStringLiteral("Check Again");
    const QString enableWebsiteNotes = QStringLiteral("Enable Website Notes");
    const QString unavailableHere = QStringLiteral("Unavailable on this desktop");

    OnboardingPermissionFacts requested = nothingGranted();
    requested.hasRequestedAccessibilityPermission = true;
    requested.hasRequestedBrowserURLAccess = true;
    requested.websiteFailureMessage = QStringLiteral("Open Firefox, Chrome, Chromium, Brave, or Edge, then try again.");
    requested.launchAtLoginStatus = LaunchAtLoginStatus::requiresApproval;

    // Switched on, waiting for a browser to join.
    OnboardingPermissionFacts pending = nothingGranted();
    pending.hasRequestedBrowserURLAccess = true;
    pending.websitePendingMessage = QStringLiteral("Restart Firefox to finish turning on website notes");

    OnboardingPermissionFacts unavailable = nothingGranted();
    unavailable.websiteFailureMessage = QStringLiteral("Website detection unavailable.");
    unavailable.launchAtLoginStatus = LaunchAtLoginStatus::unavailable;
    unavailable.launchAtLoginHelperText = QStringLiteral("Launch at login needs TallowMark to run from its program file.");

    const Case cases[] = {
        {"all on", everythingOn(), false,
         {QStringLiteral("Enabled"), Tone::enabled, QStringLiteral("Project-aware notes are ready."), openSettings,
          SettingsSection::permissions},
         {QStringLiteral("Enabled"), Tone::enabled, QStringLiteral("Website notes are ready."), openSettings,
          SettingsSection::permissions},
         {QStringLiteral("Enabled"), Tone::enabled, QStringLiteral("TallowMark will open when you log in."),
          std::nullopt, std::nullopt}},
        {"nothing asked", nothingGranted(), false, {notEnabled, Tone::optional, std::nullopt, checkAgain, std::nullopt},
         {notEnabled, Tone::optional, std::nullopt, enableWebsiteNotes, std::nullopt},
         {QStringLiteral("Off"), Tone::optional, QStringLiteral("TallowMark launches only when you open it."), enable,
          std::nullopt}},
        {"skipped", nothingGranted(), true, {notEnabled, Tone::attention, later, checkAgain, std::nullopt},
         {notEnabled, Tone::attention, later, enableWebsiteNotes, std::nullopt},
         {QStringLiteral("Off"), Tone::attention, QStringLiteral("You can turn this on later in Settings > General."),
          enable, std::nullopt}},
        // The launch-at-login switch lives on the General page.
        {"asked, not yet on", requested, false,
         {unavailableHere, Tone::attention,
          QStringLiteral("Project-aware notes need a window manager that reports the active window. They turn on once "
                         "one runs."),
          checkAgain, std::nullopt},
         {QStringLiteral("Unavailable"), Tone::attention, requested.websiteFailureMessage, enableWebsiteNotes, std::nullopt},
         {QStringLiteral("Off"), Tone::attention,
          QStringLiteral("Finish enabling this in your desktop’s startup applications if it asks."), openSettings,
          SettingsSection::general}},
        {"waiting for a browser", pending, false, {notEnabled, Tone::optional, std::nullopt, checkAgain, std::nullopt},
         {needsSetup, Tone::attention, pending.websitePendingMessage, enableWebsiteNotes, std::nullopt},
         {QStringLiteral("Off"), Tone::optional, QStringLiteral("TallowMark launches only when you open it."), enable,
          std::nullopt}},
        {"unavailable", unavailable, false, {notEnabled, Tone::optional, std::nullopt, checkAgain, std::nullopt},
         {QStringLiteral("Unavailable"), Tone::attention, unavailable.websiteFailureMessage, enableWebsiteNotes,
          std::nullopt},
         {QStringLiteral("Unavailable"), Tone::optional, unavailable.launchAtLoginHelperText, std::nullopt,
          std::nullopt}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &[permission, expected] : {std::pair{Permission::accessibility, c.accessibility},
                                                   std::pair{Permission::websiteNotes, c.website},
                                                   std::pair{Permission::launchAtLogin, c.launchAtLogin}}) {
            SCOPED_TRACE(int(permission));
            const CompactPermissionRow::Props row = OnboardingSetupTexts::permissionRow(permission, c.facts, c.skipped);
            EXPECT_EQ(row.statusText, expected.status);
            EXPECT_EQ(row.statusTone, expected.tone);
            EXPECT_EQ(row.helperText, expected.helper);
            EXPECT_EQ(row.actionTitle, expected.action);
            EXPECT_EQ(OnboardingSetupTexts::actionSettingsSection(permission, c.facts), expected.opens);
        }
    }
}

TEST(OnboardingFlowTest, RowsNameTheirPermissionInThisDesktopsWords)
{
    const OnboardingPermissionFacts facts = nothingGranted();
    const auto row = [&](Permission permission) { return OnboardingSetupTexts::permissionRow(permission, facts, false); };
    EXPECT_EQ(row(Permission::accessibility).title, QStringLiteral("Project-aware notes"));
    EXPECT_EQ(row(Permission::websiteNotes).detail, QStringLiteral("Used to show memory for the current website."));
    EXPECT_EQ(row(Permission::launchAtLogin).detail, QStringLiteral("Keeps TallowMark ready in your system tray."));
    EXPECT_FALSE(row(Permission::launchAtLogin).actionDisabled);
    OnboardingPermissionFacts unavailable = facts;
    unavailable.launchAtLoginStatus = LaunchAtLoginStatus::unavailable;
    EXPECT_TRUE(OnboardingSetupTexts::permissionRow(Permission::launchAtLogin, unavailable, false).actionDisabled);
}

TEST(OnboardingFlowTest, HotCornerTextNamesTheCornerOrSaysOff)
{
    HotCornerSettings settings;
    const std::pair<HotCorner, const char *> names[] = {{HotCorner::topRight, "Top Right"},
                                                        {HotCorner::topLeft, "Top Left"},
                                                        {HotCorner::bottomRight, "Bottom Right"},
                                                        {HotCorner::bottomLeft, "Bottom Left"}};
    for (const auto &[corner, name] : names) {
        settings.corner = corner;
        EXPECT_EQ(OnboardingSetupTexts::hotCornerDisplayText(settings), QString::fromLatin1(name));
    }
    settings.enabled = false;
    EXPECT_EQ(OnboardingSetupTexts::hotCornerDisplayText(settings), QStringLiteral("Off"));
}
