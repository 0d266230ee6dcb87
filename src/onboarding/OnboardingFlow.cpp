#include "onboarding/OnboardingFlow.h"

#include "onboarding/OnboardingSetupTexts.h"

namespace tallowmark {

std::optional<OnboardingFlowStep> nextStep(OnboardingFlowStep step)
{
    if (step == OnboardingFlowStep::ready)
        return std::nullopt;
    return OnboardingFlowStep(int(step) + 1);
}

std::optional<OnboardingFlowStep> previousStep(OnboardingFlowStep step)
{
    if (step == OnboardingFlowStep::welcome)
        return std::nullopt;
    return OnboardingFlowStep(int(step) - 1);
}

OnboardingStateService::Step visibleStep(OnboardingFlowStep step)
{
    return allOnboardingSteps[std::size_t(step)];
}

OnboardingStepLayout OnboardingStepLayout::of(OnboardingFlowStep step)
{
    const int number = int(step) + 1;
    switch (step) {
    case OnboardingFlowStep::welcome:
        return {number, 42, 560, 500, false};
    case OnboardingFlowStep::howItWorks:
        return {number, 30, 460, 520, true};
    case OnboardingFlowStep::localPrivacy:
        return {number, 30, 420, 470, true};
    case OnboardingFlowStep::permissions:
        return {number, 30, 460, 520, true};
    case OnboardingFlowStep::triggerSetup:
        return {number, 30, 420, 430, true};
    case OnboardingFlowStep::ready:
        return {number, 34, 420, 420, true};
    }
    return {};
}

namespace {

// The skip mark of a permission, in a const or a mutable state.
template <typename State>
auto &skipMarkOf(State &state, OnboardingPermission permission)
{
    switch (permission) {
    case OnboardingPermission::accessibility:
        return state.skippedAccessibilityPermission;
    case OnboardingPermission::websiteNotes:
        return state.skippedWebsitePermission;
    case OnboardingPermission::launchAtLogin:
        break;
    }
    return state.skippedLaunchAtLogin;
}

} // namespace

bool OnboardingFlow::isSkipped(OnboardingPermission permission) const
{
    return skipMarkOf(m_state, permission);
}

bool OnboardingFlow::advance()
{
    const std::optional<OnboardingFlowStep> next = nextStep(m_state.step);
    if (!next)
        return false;
    m_state.step = *next;
    return true;
}

bool OnboardingFlow::goBack()
{
    const std::optional<OnboardingFlowStep> previous = previousStep(m_state.step);
    if (!previous)
        return false;
    m_state.step = *previous;
    return true;
}

bool OnboardingFlow::request(OnboardingPermission permission, const OnboardingPermissionFacts &facts)
{
    if (!OnboardingSetupTexts::canRequest(permission, facts))
        return false;
    skipMarkOf(m_state, permission) = false;
    return true;
}

bool OnboardingFlow::skip(OnboardingPermission permission, const OnboardingPermissionFacts &facts)
{
    if (OnboardingSetupTexts::isOn(permission, facts))
        return false;
    bool &mark = skipMarkOf(m_state, permission);
    const bool newlyMarked = !mark;
    mark = true;
    return newlyMarked;
}

bool OnboardingFlow::beginFinish(OnboardingDestination destination)
{
    if (m_state.isFinishing)
        return false;
    m_state.isFinishing = true;
    m_state.finishDestination = destination;
    return true;
}

} // namespace tallowmark
