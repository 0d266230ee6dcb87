#include "onboarding/OnboardingSetupTexts.h"

#include "overlay/HotCornerSettings.h"
#include "views/PlatformTexts.h"
#include "views/Symbols.h"

namespace tallowmark::OnboardingSetupTexts {

namespace {

const QString laterInPermissions = QStringLiteral("You can turn this on later in Settings > Permissions.");

} // namespace

bool isOn(OnboardingPermission permission, const OnboardingPermissionFacts &facts)
{
    switch (permission) {
    case OnboardingPermission::accessibility:
        return facts.accessibilityGranted;
    case OnboardingPermission::websiteNotes:
        return facts.browserURLAccessAvailable;
    case OnboardingPermission::launchAtLogin:
        break;
    }
    return facts.launchAtLoginEnabled;
}

bool canRequest(OnboardingPermission permission, const OnboardingPermissionFacts &facts)
{
    if (permission == OnboardingPermission::launchAtLogin)
        return facts.launchAtLoginStatus != LaunchAtLoginStatus::enabled
            && facts.launchAtLoginStatus != LaunchAtLoginStatus::unavailable;
    return !isOn(permission, facts);
}

PermissionExplainerTone statusTone(OnboardingPermission permission, const OnboardingPermissionFacts &facts, bool skipped)
{
    using enum PermissionExplainerTone;
    switch (permission) {
    case OnboardingPermission::accessibility:
        if (facts.accessibilityGranted)
            return enabled;
        return skipped || facts.hasRequestedAccessibilityPermission ? attention : optional;
    case OnboardingPermission::websiteNotes:
        if (facts.browserURLAccessAvailable)
            return enabled;
        return skipped || facts.hasRequestedBrowserURLAccess || facts.websiteFailureMessage ? attention : optional;
    case OnboardingPermission::launchAtLogin:
        break;
    }
    if (facts.launchAtLoginEnabled || facts.launchAtLoginStatus == LaunchAtLoginStatus::enabled)
        return enabled;
    if (facts.launchAtLoginStatus == LaunchAtLoginStatus::requiresApproval)
        return attention;
    return skipped ? attention : optional;
}

std::optional<QString> helperText(OnboardingPermission permission, const OnboardingPermissionFacts &facts, bool skipped)
{
    switch (permission) {
    case OnboardingPermission::accessibility:
        if (facts.accessibilityGranted)
            return QStringLiteral("Project-aware notes are ready.");
        if (skipped)
            return laterInPermissions;
        if (facts.hasRequestedAccessibilityPermission)
            return PlatformTexts::text(u"Finish this in System Settings whenever you’re ready. If this still says "
                                       u"disabled, remove TallowMark from Accessibility and add it again.");
        return std::nullopt;
    case OnboardingPermission::websiteNotes:
        if (facts.browserURLAccessAvailable)
            return QStringLiteral("Website notes are ready.");
        if (skipped)
            return laterInPermissions;
        return facts.websiteFailureMessage ? facts.websiteFailureMessage : facts.websitePendingMessage;
    case OnboardingPermission::launchAtLogin:
        break;
    }
    const QString willOpen = QStringLiteral("TallowMark will open when you log in.");
    if (facts.launchAtLoginEnabled)
        return willOpen;
    if (skipped)
        return QStringLiteral("You can turn this on later in Settings > General.");
    switch (facts.launchAtLoginStatus) {
    case LaunchAtLoginStatus::enabled:
        return willOpen;
    case LaunchAtLoginStatus::requiresApproval:
        return PlatformTexts::text(u"Finish enabling this in Login Items if macOS asks.");
    case LaunchAtLoginStatus::disabled:
        return QStringLiteral("TallowMark launches only when you open it.");
    case LaunchAtLoginStatus::unavailable:
    case LaunchAtLoginStatus::unknown:
        break;
    }
    return facts.launchAtLoginHelperText;
}

QString statusText(OnboardingPermission permission, const OnboardingPermissionFacts &facts)
{
    if (permission == OnboardingPermission::launchAtLogin)
        return compactLaunchAtLoginStatusText(facts);
    return isOn(permission, facts) ? QStringLiteral("Enabled") : QStringLiteral("Needs setup");
}

std::optional<QString> actionTitle(OnboardingPermission permission, const OnboardingPermissionFacts &facts)
{
    const QString openSettings = QStringLiteral("Open Settings");
    const QString enable = QStringLiteral("Enable");
    if (permission != OnboardingPermission::launchAtLogin)
        return isOn(permission, facts) ? openSettings : enable;
    switch (facts.launchAtLoginStatus) {
    case LaunchAtLoginStatus::enabled:
    case LaunchAtLoginStatus::unavailable:
        return std::nullopt;
    case LaunchAtLoginStatus::requiresApproval:
        return openSettings;
    case LaunchAtLoginStatus::disabled:
    case LaunchAtLoginStatus::unknown:
        break;
    }
    return enable;
}

std::optional<SettingsSection> actionSettingsSection(OnboardingPermission permission,
                                                     const OnboardingPermissionFacts &facts)
{
    if (permission != OnboardingPermission::launchAtLogin)
        return isOn(permission, facts) ? std::optional(SettingsSection::permissions) : std::nullopt;
    // The launch-at-login switch lives on the General page.
    if (facts.launchAtLoginStatus == LaunchAtLoginStatus::requiresApproval)
        return SettingsSection::general;
    return std::nullopt;
}

CompactPermissionRow::Props permissionRow(OnboardingPermission permission, const OnboardingPermissionFacts &facts,
                                          bool skipped)
{
    CompactPermissionRow::Props row;
    switch (permission) {
    case OnboardingPermission::accessibility:
        row.symbolName = SymbolName::accessibility.toString();
        row.title = QStringLiteral("Project-aware notes");
        row.detail = QStringLiteral("Used to detect projects in apps like Cursor and VS Code.");
        break;
    case OnboardingPermission::websiteNotes:
        row.symbolName = SymbolName::globe.toString();
        row.title = QStringLiteral("Website notes");
        row.detail = QStringLiteral("Used to show memory for the current website.");
        break;
    case OnboardingPermission::launchAtLogin:
        row.symbolName = SymbolName::powerCircle.toString();
        row.title = QStringLiteral("Launch at login");
        row.detail = PlatformTexts::text(u"Keeps TallowMark ready in your menu bar.");
        break;
    }
    row.statusText = statusText(permission, facts);
    row.statusTone = statusTone(permission, facts, skipped);
    row.helperText = helperText(permission, facts, skipped);
    row.actionTitle = actionTitle(permission, facts);
    row.actionDisabled =
        permission == OnboardingPermission::launchAtLogin && facts.launchAtLoginStatus == LaunchAtLoginStatus::unavailable;
    return row;
}

QString compactLaunchAtLoginStatusText(const OnboardingPermissionFacts &facts)
{
    if (facts.launchAtLoginEnabled)
        return QStringLiteral("Enabled");
    if (facts.launchAtLoginStatus == LaunchAtLoginStatus::unavailable)
        return QStringLiteral("Unavailable");
    return QStringLiteral("Off");
}

QString hotCornerName(HotCorner corner)
{
    switch (corner) {
    case HotCorner::topRight:
        return QStringLiteral("Top Right");
    case HotCorner::topLeft:
        return QStringLiteral("Top Left");
    case HotCorner::bottomRight:
        return QStringLiteral("Bottom Right");
    case HotCorner::bottomLeft:
        break;
    }
    return QStringLiteral("Bottom Left");
}

QString hotCornerDisplayText(const HotCornerSettings &settings)
{
    return settings.enabled ? hotCornerName(settings.corner) : QStringLiteral("Off");
}

} // namespace tallowmark::OnboardingSetupTexts
