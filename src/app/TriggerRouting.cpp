#include "app/TriggerRouting.h"

namespace tallowmark {

TriggerAction routeTrigger(const TriggerRoutingState &state)
{
    // At its last step the onboarding lets triggers through, so the card can open over it.
    if (state.onboardingWindowVisible && state.onboardingStep != OnboardingStateService::Step::ready)
        return TriggerAction::bringOnboardingForward;
    switch (state.presentationState) {
    case OverlayPresentationState::closed:
        return TriggerAction::captureAndOpen;
    case OverlayPresentationState::openQuickCard:
    case OverlayPresentationState::openExpanded:
        return state.togglesWhenVisible ? TriggerAction::hideOverlay : TriggerAction::ignoreAsDuplicate;
    case OverlayPresentationState::opening:
    case OverlayPresentationState::closing:
        return TriggerAction::ignoreWhileChanging;
    }
    return TriggerAction::ignoreWhileChanging;
}

std::optional<QString> triggerDecisionLineEnding(TriggerAction action, OverlayPresentationState state)
{
    switch (action) {
    case TriggerAction::hideOverlay:
        return QStringLiteral(" toggled close");
    case TriggerAction::ignoreAsDuplicate:
        return QStringLiteral(" duplicate ignored; overlay already open");
    case TriggerAction::ignoreWhileChanging:
        return QStringLiteral(" ignored; state=") + rawValue(state);
    case TriggerAction::bringOnboardingForward:
    case TriggerAction::captureAndOpen:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace tallowmark
