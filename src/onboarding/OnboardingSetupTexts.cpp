#include "onboarding/OnboardingSetupTexts.h"

#include "onboarding/OnboardingText.h"
#include "overlay/HotCornerSettings.h"
#include "settings/PermissionSettingsView.h"
#include "views/PlatformTexts.h"
#include "views/Symbols.h"
#include "views/UiWords.h"

namespace tallowmark::OnboardingSetupTexts {

namespace {

QString laterInPermissions()
{
    return OnboardingText::tr("You can turn this on later in Settings > Permissions.");
}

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
            return OnboardingText::tr("Project-aware notes are ready.");
        if (skipped)
            return laterInPermissions();
        if (facts.hasRequestedAccessibilityPermission)
            return PlatformTexts::text(u"Finish this in System Settings whenever you’re ready. If this still says "
                                       u"disabled, remove TallowMark from Accessibility and add it again.");
        return std::nullopt;
    case OnboardingPermission::websiteNotes:
        if (facts.browserURLAccessAvailable)
            return OnboardingText::tr("Website notes are ready.");
        if (skipped)
            return laterInPermissions();
        return facts.websiteFailureMessage ? facts.websiteFailureMessage : facts.websitePendingMessage;
    case OnboardingPermission::launchAtLogin:
        break;
    }
    const QString willOpen = OnboardingText::tr("TallowMark will open when you log in.");
    if (facts.launchAtLoginEnabled)
        return willOpen;
    if (skipped)
        return OnboardingText::tr("You can turn this on later in Settings > General.");
    switch (facts.launchAtLoginStatus) {
    case LaunchAtLoginStatus::enabled:
        return willOpen;
    case LaunchAtLoginStatus::requiresApproval:
        return PlatformTexts::text(u"Finish enabling this in Login Items if macOS asks.");
    case LaunchAtLoginStatus::disabled:
        return OnboardingText::tr("TallowMark launches only when you open it.");
    case LaunchAtLoginStatus::unavailable:
    case LaunchAtLoginStatus::unknown:
        break;
    }
    return facts.launchAtLoginHelperText;
}

// The words the Permissions page of the settings uses for the same moment: one state, one word.
QString statusText(OnboardingPermission permission, const OnboardingPermissionFacts &facts)
{
    switch (permission) {
    case OnboardingPermission::launchAtLogin:
        return compactLaunchAtLoginStatusText(facts);
    case OnboardingPermission::accessibility:
        if (facts.accessibilityGranted)
            return UiWords::enabled.toString();
        return facts.hasRequestedAccessibilityPermission ? PlatformTexts::text(u"Finish in System Settings")
                                                         : UiWords::notEnabled.toString();
    case OnboardingPermission::websiteNotes:
        break;
    }
    PermissionSettingsView::Props website;
    website.websiteNotesAvailable = facts.browserURLAccessAvailable;
    website.websiteNotesRequested = facts.hasRequestedBrowserURLAccess;
    website.websiteNotesFailureMessage = facts.websiteFailureMessage;
    website.accessibilitySwitchOn = facts.accessibilitySwitchOn;
    return PermissionSettingsView::websiteStatusText(website);
}

std::optional<QString> actionTitle(OnboardingPermission permission, const OnboardingPermissionFacts &facts)
{
    // Each permission's action has the name the settings give it.
    const QString openSettings = UiWords::openSettings.toString();
    const QString enable = UiWords::enableLaunchAtLogin.toString();
    if (permission == OnboardingPermission::accessibility)
        return isOn(permission, facts) ? openSettings : PlatformTexts::text(UiWords::enableAccessibility);
    if (permission == OnboardingPermission::websiteNotes)
        return isOn(permission, facts) ? openSettings : UiWords::enableWebsiteNotes.toString();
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

// translate() with the context named: lupdate loses the class context after this qualified return type.
CompactPermissionRow::Props permissionRow(OnboardingPermission permission, const OnboardingPermissionFacts &facts,
                                          bool skipped)
{
    CompactPermissionRow::Props row;
    switch (permission) {
    case OnboardingPermission::accessibility:
        row.symbolName = SymbolName::accessibility.toString();
        row.title = QCoreApplication::translate("Onboarding", "Project-aware notes");
        row.detail = QCoreApplication::translate("Onboarding", "Used to detect projects in apps like Cursor and VS Code.");
        break;
    case OnboardingPermission::websiteNotes:
        row.symbolName = SymbolName::globe.toString();
        row.title = QCoreApplication::translate("Onboarding", "Website notes");
        row.detail = QCoreApplication::translate("Onboarding", "Used to show memory for the current website.");
        break;
    case OnboardingPermission::launchAtLogin:
        row.symbolName = SymbolName::powerCircle.toString();
        row.title = QCoreApplication::translate("Onboarding", "Launch at login");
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
        return UiWords::enabled.toString();
    if (facts.launchAtLoginStatus == LaunchAtLoginStatus::unavailable)
        return UiWords::unavailable.toString();
    return UiWords::off.toString();
}

QString hotCornerName(HotCorner corner)
{
    switch (corner) {
    case HotCorner::topRight:
        return OnboardingText::tr("Top Right");
    case HotCorner::topLeft:
        return OnboardingText::tr("Top Left");
    case HotCorner::bottomRight:
        return OnboardingText::tr("Bottom Right");
    case HotCorner::bottomLeft:
        break;
    }
    return OnboardingText::tr("Bottom Left");
}

QString hotCornerDisplayText(const HotCornerSettings &settings)
{
    return settings.enabled ? hotCornerName(settings.corner) : OnboardingText::tr("Off");
}

} // namespace tallowmark::OnboardingSetupTexts
