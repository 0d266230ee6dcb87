#pragma once

#include "capture/PermissionExplainerTone.h"
#include "onboarding/CompactPermissionRow.h"
#include "onboarding/OnboardingFlow.h"
#include "settings/LaunchAtLoginStatus.h"
#include "settings/SettingsSection.h"

#include <QString>

#include <optional>

namespace tallowmark {

struct HotCornerSettings;
enum class HotCorner;

// What the permission services publish, read when a setup page is drawn or a button pressed.
struct OnboardingPermissionFacts {
    bool accessibilityGranted = false;
    bool hasRequestedAccessibilityPermission = false;
    bool browserURLAccessAvailable = false;
    bool hasRequestedBrowserURLAccess = false;
    std::optional<QString> websiteFailureMessage;
    // What is left to do once the desktop's accessibility switch is on (restart a browser).
    std::optional<QString> websitePendingMessage;
    // The desktop's accessibility switch, which website notes turn on.
    bool accessibilitySwitchOn = false;
    bool launchAtLoginEnabled = false;
    LaunchAtLoginStatus launchAtLoginStatus = LaunchAtLoginStatus::unknown;
    std::optional<QString> launchAtLoginHelperText;

    bool operator==(const OnboardingPermissionFacts &) const = default;
};

// The texts, tones and buttons of the setup pages, derived from the services' state and the
// flow's skip marks. Pure functions.
namespace OnboardingSetupTexts {

// The permission is on: skipping it does nothing.
bool isOn(OnboardingPermission permission, const OnboardingPermissionFacts &facts);
// There is something to ask for.
bool canRequest(OnboardingPermission permission, const OnboardingPermissionFacts &facts);

PermissionExplainerTone statusTone(OnboardingPermission permission, const OnboardingPermissionFacts &facts,
                                   bool skipped);
std::optional<QString> helperText(OnboardingPermission permission, const OnboardingPermissionFacts &facts,
                                  bool skipped);
QString statusText(OnboardingPermission permission, const OnboardingPermissionFacts &facts);
// No button when nothing.
std::optional<QString> actionTitle(OnboardingPermission permission, const OnboardingPermissionFacts &facts);
// The settings page the row's button opens instead of asking; nothing when it asks.
std::optional<SettingsSection> actionSettingsSection(OnboardingPermission permission,
                                                     const OnboardingPermissionFacts &facts);
// Everything the permissions page shows in the permission's row.
CompactPermissionRow::Props permissionRow(OnboardingPermission permission, const OnboardingPermissionFacts &facts,
                                          bool skipped);

QString compactLaunchAtLoginStatusText(const OnboardingPermissionFacts &facts);
QString hotCornerName(HotCorner corner);
// "Off" while the hot corner is off, else its corner's name.
QString hotCornerDisplayText(const HotCornerSettings &settings);

} // namespace OnboardingSetupTexts

} // namespace tallowmark
