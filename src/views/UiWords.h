#pragma once

#include <QStringView>

// The words every window uses for one action or one state, so that an action has one name and a
// state one word wherever it shows (the card, the dashboard, settings, onboarding, the tray menu).
// Actions are written as menus and buttons write them; states as a sentence starts. A text that
// names a macOS-only thing goes through PlatformTexts as well.
namespace tallowmark::UiWords {

// Actions.
inline constexpr QStringView copyText = u"Copy Text";
inline constexpr QStringView copyLink = u"Copy Link";
inline constexpr QStringView copyImage = u"Copy Image";
inline constexpr QStringView openDashboard = u"Open Dashboard";
inline constexpr QStringView showOnboarding = u"Show Onboarding";
inline constexpr QStringView openSettings = u"Open Settings";
// Window titles: nothing is granted on this desktop, the button checks again (PlatformTexts).
inline constexpr QStringView enableAccessibility = u"Enable Accessibility";
inline constexpr QStringView enableWebsiteNotes = u"Enable Website Notes";
inline constexpr QStringView disableWebsiteNotes = u"Disable Website Notes";
inline constexpr QStringView enableLaunchAtLogin = u"Enable";

// States of a permission or a setting.
inline constexpr QStringView enabled = u"Enabled";
inline constexpr QStringView notEnabled = u"Not enabled";
inline constexpr QStringView needsSetup = u"Needs setup";
inline constexpr QStringView unavailable = u"Unavailable";
inline constexpr QStringView off = u"Off";

// Between the facts of an item's details line ("Link • 2 hr. ago • example.com").
inline constexpr QStringView factSeparator = u" \u2022 ";

} // namespace tallowmark::UiWords
