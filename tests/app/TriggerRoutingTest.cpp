#include "app/TriggerRouting.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

using OnboardingStep = OnboardingStateService::Step;
using State = OverlayPresentationState;

struct RoutingCase {
    const char *name;
    bool onboardingVisible;
    std::optional<OnboardingStep> step;
    State state;
    bool toggles;
    TriggerAction expected;
};

const RoutingCase routingCases[] = {
    // The onboarding window on screen before its last step takes every trigger.
    {"onboarding at welcome, card closed", true, OnboardingStep::welcome, State::closed, false, TriggerAction::bringOnboardingForward},
    {"onboarding before its view set a step", true, std::nullopt, State::openQuickCard, true, TriggerAction::bringOnboardingForward},
    {"onboarding at trigger setup, card open", true, OnboardingStep::triggerSetup, State::openExpanded, true, TriggerAction::bringOnboardingForward},
    // At its ready step triggers go through.
    {"onboarding ready, card closed", true, OnboardingStep::ready, State::closed, false, TriggerAction::captureAndOpen},
    {"onboarding ready, card open, toggling", true, OnboardingStep::ready, State::openQuickCard, true, TriggerAction::hideOverlay},
    // A step left over from a window no longer on screen counts for nothing.
    {"onboarding hidden at welcome", false, OnboardingStep::welcome, State::closed, false, TriggerAction::captureAndOpen},
    {"closed, toggling", false, std::nullopt, State::closed, true, TriggerAction::captureAndOpen},
    {"closed, not toggling", false, std::nullopt, State::closed, false, TriggerAction::captureAndOpen},
    {"quick card open, toggling", false, std::nullopt, State::openQuickCard, true, TriggerAction::hideOverlay},
    {"expanded open, toggling", false, std::nullopt, State::openExpanded, true, TriggerAction::hideOverlay},
    {"quick card open, not toggling", false, std::nullopt, State::openQuickCard, false, TriggerAction::ignoreAsDuplicate},
    {"expanded open, not toggling", false, std::nullopt, State::openExpanded, false, TriggerAction::ignoreAsDuplicate},
    {"opening, toggling", false, std::nullopt, State::opening, true, TriggerAction::ignoreWhileChanging},
    {"opening, not toggling", false, std::nullopt, State::opening, false, TriggerAction::ignoreWhileChanging},
    {"closing, toggling", false, std::nullopt, State::closing, true, TriggerAction::ignoreWhileChanging},
    {"closing, not toggling", false, std::nullopt, State::closing, false, TriggerAction::ignoreWhileChanging},
};

} // namespace

TEST(TriggerRoutingTest, OnboardingGateThenPresentationStateDecide)
{
    for (const RoutingCase &row : routingCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(routeTrigger({row.onboardingVisible, row.step, row.state, row.toggles}), row.expected);
    }
}

TEST(TriggerRoutingTest, DecisionsWithoutCaptureEndTheirLogLine)
{
    EXPECT_EQ(triggerDecisionLineEnding(TriggerAction::hideOverlay, State::openQuickCard), QStringLiteral(" toggled close"));
    EXPECT_EQ(triggerDecisionLineEnding(TriggerAction::ignoreAsDuplicate, State::openExpanded),
              QStringLiteral(" duplicate ignored; overlay already open"));
    EXPECT_EQ(triggerDecisionLineEnding(TriggerAction::ignoreWhileChanging, State::opening),
              QStringLiteral(" ignored; state=opening"));
    EXPECT_EQ(triggerDecisionLineEnding(TriggerAction::ignoreWhileChanging, State::closing),
              QStringLiteral(" ignored; state=closing"));
    EXPECT_EQ(triggerDecisionLineEnding(TriggerAction::captureAndOpen, State::closed), std::nullopt);
    EXPECT_EQ(triggerDecisionLineEnding(TriggerAction::bringOnboardingForward, State::closed), std::nullopt);
}
