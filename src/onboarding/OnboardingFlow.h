#pragma once

#include "overlay/OnboardingStateService.h"

#include <array>
#include <optional>

namespace tallowmark {

struct OnboardingPermissionFacts;

// The six pages of the first-run window, in order.
enum class OnboardingFlowStep { welcome = 0, howItWorks, localPrivacy, permissions, triggerSetup, ready };

inline constexpr std::array allOnboardingFlowSteps{
    OnboardingFlowStep::welcome,     OnboardingFlowStep::howItWorks,   OnboardingFlowStep::localPrivacy,
    OnboardingFlowStep::permissions, OnboardingFlowStep::triggerSetup, OnboardingFlowStep::ready};

std::optional<OnboardingFlowStep> nextStep(OnboardingFlowStep step);
std::optional<OnboardingFlowStep> previousStep(OnboardingFlowStep step);
// The step as the onboarding state publishes it (same name, same place).
OnboardingStateService::Step visibleStep(OnboardingFlowStep step);

// Where the finished flow leads.
enum class OnboardingDestination { quickCard, dashboard };

// The three optional permissions of the permissions page.
enum class OnboardingPermission { accessibility, websiteNotes, launchAtLogin };

inline constexpr std::array allOnboardingPermissions{
    OnboardingPermission::accessibility, OnboardingPermission::websiteNotes, OnboardingPermission::launchAtLogin};

// The frame values of one step's page.
struct OnboardingStepLayout {
    static constexpr double windowControlsInset = 76;
    static constexpr double contentHorizontalPadding = 44;
    static constexpr int stepCount = 6;

    int stepNumber = 1;
    double titleSize = 30;
    double titleMaxWidth = 460;
    double subtitleMaxWidth = 520;
    bool showsBackButton = true;

    bool operator==(const OnboardingStepLayout &) const = default;

    static OnboardingStepLayout of(OnboardingFlowStep step);
};

// The first-run flow as a pure state machine: the shown step, the permissions the user chose to
// skip, and the finish, which runs once. Its owner carries out what each transition reports (log
// lines, the published step, permission requests, the completion).
class OnboardingFlow {
public:
    struct State {
        OnboardingFlowStep step = OnboardingFlowStep::welcome;
        bool skippedAccessibilityPermission = false;
        bool skippedWebsitePermission = false;
        bool skippedLaunchAtLogin = false;
        bool isFinishing = false;
        OnboardingDestination finishDestination = OnboardingDestination::quickCard;

        bool operator==(const State &) const = default;
    };

    const State &state() const { return m_state; }
    OnboardingFlowStep step() const { return m_state.step; }
    bool isSkipped(OnboardingPermission permission) const;

    // One step on; false on the ready step, which stays (the step was still completed).
    bool advance();
    // One step back; false on the welcome step.
    bool goBack();
    // False when there is nothing to ask (already on, or cannot be asked); otherwise clears the
    // permission's skip mark and the owner asks.
    bool request(OnboardingPermission permission, const OnboardingPermissionFacts &facts);
    // Marks the permission skipped unless it is on; true only when the mark was newly set (the
    // owner logs it then).
    bool skip(OnboardingPermission permission, const OnboardingPermissionFacts &facts);
    // True the first time only: the finish toward the destination then belongs to the owner.
    bool beginFinish(OnboardingDestination destination);

private:
    State m_state;
};

} // namespace tallowmark
