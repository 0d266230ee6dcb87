#pragma once

#include "core/OverlayPresentationState.h"
#include "overlay/OnboardingStateService.h"

#include <QString>

#include <optional>

namespace tallowmark {

// What one trigger of the quick card (hot corner, global shortcut, tray icon, end of onboarding)
// leads to, decided from the state of the windows alone.
enum class TriggerAction {
    // The onboarding window is on screen before its last step: it comes forward, nothing else.
    bringOnboardingForward,
    // The card is closed: capture the context and open it.
    captureAndOpen,
    // The card is open and the trigger toggles: hide it.
    hideOverlay,
    // The card is open and the trigger does not toggle.
    ignoreAsDuplicate,
    // The card is opening or closing.
    ignoreWhileChanging,
};

struct TriggerRoutingState {
    bool onboardingWindowVisible = false;
    std::optional<OnboardingStateService::Step> onboardingStep;
    OverlayPresentationState presentationState = OverlayPresentationState::closed;
    bool togglesWhenVisible = false;
};

TriggerAction routeTrigger(const TriggerRoutingState &state);

// The end of the trigger log line that follows the state line for the actions decided without a
// capture (none for bringOnboardingForward and captureAndOpen).
std::optional<QString> triggerDecisionLineEnding(TriggerAction action, OverlayPresentationState state);

} // namespace tallowmark
