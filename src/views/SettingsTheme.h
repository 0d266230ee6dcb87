#pragma once

#include "views/Theme.h"

// The settings window's colours, sizes and fonts, named by role. The window draws white at fixed
// opacities over its own dark backdrop, whatever the desktop's appearance.
namespace tallowmark::Theme {

inline constexpr Tint systemOrange = rgb8(255, 159, 10);

namespace SettingsFrame {
inline constexpr int width = 980;
inline constexpr int height = 720;
inline constexpr int minimumWidth = 940;
inline constexpr int minimumHeight = 680;
inline constexpr double paddingX = 22;
inline constexpr double paddingTop = 22;
inline constexpr double paddingBottom = 20;
inline constexpr double columnSpacing = 24;
inline constexpr double sidebarWidth = 228;
inline constexpr double pageMaximumWidth = 760;
inline constexpr double pagePaddingY = 12;
// Opaque, for reduced transparency.
inline constexpr Tint solidGradientStart{0.10, 0.11, 0.13, 1.0};
inline constexpr Tint solidGradientEnd{0.05, 0.06, 0.08, 1.0};
// Over the window backdrop.
inline constexpr Tint glassGradientStart = white(0.035);
inline constexpr Tint glassGradientEnd = black(0.16);
// A near-critically damped spring of 0.34 s settles like this ease-out.
inline constexpr int pageChangeMs = 340;
} // namespace SettingsFrame

namespace Sidebar {
inline constexpr double cornerRadius = 28;
inline constexpr double padding = 18;
inline constexpr double spacing = 18;
inline constexpr double lockupMarkSize = 24;
inline constexpr double lockupFontSize = 15;
inline constexpr double lockupBottom = 6;
inline constexpr double rowsSpacing = 6;
inline constexpr double rowSpacing = 12;
inline constexpr double rowSymbolFontSize = 13;
inline constexpr double rowSymbolFrame = 18;
inline constexpr double rowTitleFontSize = 13;
inline constexpr double rowPaddingX = 12;
inline constexpr double rowPaddingY = 9;
inline constexpr double rowCornerRadius = 14;
inline constexpr Tint selectedFill = white(0.94);
inline constexpr Tint selectedSymbol = black(0.86);
inline constexpr Tint selectedTitle = black(0.9);
inline constexpr Tint symbol = white(0.62);
inline constexpr Tint title = white(0.84);
inline constexpr double footerSpacing = 6;
inline constexpr double footerFontSize = 11;
inline constexpr Tint footerTitle = white(0.72);
// 4.5:1 over the opaque card at its lightest (0.48 fell just short), as every settings text below.
inline constexpr Tint footerText = white(0.50);
} // namespace Sidebar

// What every page shares: the column, the header and the cards.
namespace SettingsPage {
inline constexpr double spacing = 18;
inline constexpr double headerSpacing = 8;
inline constexpr double titleFontSize = 28;
inline constexpr Tint title = white(1.0);
inline constexpr double subtitleFontSize = 14;
inline constexpr Tint subtitle = white(0.58);
inline constexpr double cardCornerRadius = 24;
inline constexpr double cardPadding = 18;
inline constexpr double cardSpacing = 16;
// Below a group title, and above and below a divider, in cards without spacing of their own.
inline constexpr double groupGap = 16;
// A line of explanation under a group's controls.
inline constexpr double noteFontSize = 12;
inline constexpr Tint note = white(0.50);
// A warning line under a card's text.
inline constexpr double warningFontSize = 11;
inline constexpr Tint warning = systemOrange.withAlpha(0.88);
} // namespace SettingsPage

namespace SettingsCard {
inline constexpr Tint frostedTint = white(0.022);
inline constexpr Tint solidFill = white(0.065);
inline constexpr Tint stroke = white(0.07);
inline constexpr Tint strokeReducedTransparency = white(0.08);
} // namespace SettingsCard

namespace SettingsGroup {
inline constexpr double spacing = 4;
inline constexpr double titleFontSize = 14;
inline constexpr Tint title = white(0.92);
inline constexpr double detailFontSize = 12;
inline constexpr Tint detail = white(0.50);
} // namespace SettingsGroup

// A setting's title and explanation beside its control; also the labels of switches.
namespace SettingsRowText {
inline constexpr double spacing = 16;
inline constexpr double textSpacing = 4;
inline constexpr double titleFontSize = 13;
inline constexpr Tint title = white(0.92);
inline constexpr double detailFontSize = 12;
// 4.5:1 over the frosted card at its darkest (0.48 fell just short).
inline constexpr Tint detail = white(0.50);
inline constexpr Tint selection = white(0.22);
} // namespace SettingsRowText

namespace SettingsLine {
inline constexpr Tint fill = white(0.06);
inline constexpr double height = 1;
} // namespace SettingsLine

namespace SettingsBadge {
inline constexpr double fontSize = 11;
inline constexpr double paddingX = 9;
inline constexpr double paddingY = 5;
inline constexpr Tint enabledText = systemGreen.withAlpha(0.92);
inline constexpr Tint enabledFill = systemGreen.withAlpha(0.18);
inline constexpr Tint attentionText = systemOrange.withAlpha(0.92);
inline constexpr Tint attentionFill = systemOrange.withAlpha(0.18);
inline constexpr Tint neutralText = white(0.78);
inline constexpr Tint neutralFill = white(0.08);
} // namespace SettingsBadge

namespace SettingsChoice {
inline constexpr double fontSize = 12;
inline constexpr double paddingX = 12;
inline constexpr double paddingY = 8;
inline constexpr double spacing = 8;
inline constexpr Tint selectedText = black(0.88);
inline constexpr Tint selectedFill = white(0.94);
inline constexpr Tint text = white(0.82);
inline constexpr Tint fill = white(0.06);
} // namespace SettingsChoice

namespace SettingsBanner {
inline constexpr double spacing = 10;
inline constexpr double paddingX = 12;
inline constexpr double paddingY = 10;
inline constexpr double cornerRadius = 14;
inline constexpr Tint fill = white(0.05);
inline constexpr Tint stroke = white(0.06);
inline constexpr double symbolFontSize = 12;
inline constexpr Tint successSymbol = systemGreen.withAlpha(0.92);
inline constexpr Tint failureSymbol = systemOrange.withAlpha(0.95);
inline constexpr double messageFontSize = 12;
inline constexpr Tint message = white(0.84);
} // namespace SettingsBanner

// The on/off switch.
namespace Switch {
inline constexpr double width = 34;
inline constexpr double height = 20;
inline constexpr double knobInset = 2;
inline constexpr Tint onTrack = systemBlue;
inline constexpr Tint offTrack = white(0.16);
inline constexpr Tint offTrackStroke = white(0.1);
inline constexpr Tint knob = white(1.0);
inline constexpr Tint knobShadow = black(0.3);
inline constexpr double disabledOpacity = 0.45;
inline constexpr int animationMs = 140;
} // namespace Switch

namespace Slider {
inline constexpr double height = 20;
inline constexpr double trackHeight = 4;
inline constexpr double knobDiameter = 16;
inline constexpr Tint track = white(0.14);
inline constexpr Tint filledTrack = systemBlue;
inline constexpr Tint knob = white(0.96);
inline constexpr Tint knobShadow = black(0.35);
} // namespace Slider

// A control of the hot-corner card drawn while the hot corner is off.
inline constexpr double settingsDisabledOpacity = 0.45;

namespace CornerPicker {
inline constexpr double spacing = 8;
inline constexpr double buttonWidth = 76;
inline constexpr double buttonHeight = 34;
inline constexpr double cornerRadius = 12;
inline constexpr double fontSize = 11;
inline constexpr Tint selectedText = black(0.88);
inline constexpr Tint selectedFill = white(0.95);
inline constexpr Tint text = white(0.76);
inline constexpr Tint fill = white(0.06);
} // namespace CornerPicker

namespace TriggerPage {
inline constexpr double sliderRowSpacing = 10;
inline constexpr double valueFontSize = 12;
inline constexpr Tint value = white(0.7);
inline constexpr double chipFontSize = 13;
inline constexpr Tint chipText = white(0.92);
inline constexpr double chipPaddingX = 14;
inline constexpr double chipPaddingY = 10;
inline constexpr double chipCornerRadius = 14;
inline constexpr Tint chipFill = white(0.06);
inline constexpr Tint chipRecordingFill = white(0.12);
inline constexpr double shortcutSpacing = 10;
} // namespace TriggerPage

namespace PermissionCard {
inline constexpr double spacing = 16;
inline constexpr double textSpacing = 10;
inline constexpr double symbolFontSize = 15;
inline constexpr Tint symbol = white(0.82);
inline constexpr double symbolFrame = 34;
inline constexpr double symbolCornerRadius = 12;
inline constexpr Tint symbolFill = white(0.06);
inline constexpr double titleFontSize = 14;
inline constexpr Tint title = white(0.94);
inline constexpr double copyFontSize = 12;
inline constexpr Tint copy = white(0.76);
inline constexpr double detailFontSize = 12;
inline constexpr Tint detail = white(0.48);
inline constexpr double buttonSpacing = 10;
inline constexpr double privacySpacing = 10;
inline constexpr double privacyLeadFontSize = 13;
inline constexpr Tint privacyLead = white(0.86);
inline constexpr double privacyFontSize = 12;
inline constexpr Tint privacyText = white(0.62);
inline constexpr Tint privacyNote = white(0.48);
} // namespace PermissionCard

namespace DataPage {
inline constexpr double chipSpacing = 8;
inline constexpr double chipTextSpacing = 4;
inline constexpr double chipTitleFontSize = 11;
inline constexpr Tint chipTitle = white(0.54);
inline constexpr double chipValueFontSize = 12;
inline constexpr Tint chipValue = white(0.9);
inline constexpr double chipPaddingX = 12;
inline constexpr double chipPaddingY = 10;
inline constexpr double chipCornerRadius = 14;
inline constexpr Tint chipFill = white(0.055);
inline constexpr double cacheSpacing = 10;
inline constexpr double cacheSizeFontSize = 12;
inline constexpr Tint cacheSize = white(0.66);
} // namespace DataPage

namespace DebugPage {
inline constexpr double inspectorSpacing = 12;
inline constexpr double lineSpacing = 4;
inline constexpr double labelFontSize = 11;
inline constexpr Tint label = white(0.54);
inline constexpr double valueFontSize = 12;
inline constexpr Tint value = white(0.84);
} // namespace DebugPage

namespace AboutPage {
inline constexpr double identitySpacing = 14;
inline constexpr double markSize = 42;
inline constexpr double lineSpacing = 4;
inline constexpr double nameFontSize = 18;
inline constexpr Tint name = white(1.0);
inline constexpr double versionFontSize = 12;
inline constexpr Tint version = white(0.5);
inline constexpr double promiseFontSize = 12;
inline constexpr Tint promise = white(0.66);
} // namespace AboutPage

} // namespace tallowmark::Theme
