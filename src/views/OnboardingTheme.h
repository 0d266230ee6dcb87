#pragma once

#include "views/Theme.h"

// The onboarding window's colours, sizes and timings, named by role. The window draws white at
// fixed opacities over its own dark backdrop, whatever the desktop's appearance; the permission
// tones are its only other colours.
namespace tallowmark::Theme {

namespace OnboardingWindow {
inline constexpr int width = 1080;
inline constexpr int height = 780;
// The page's own least size; the window's minimum is larger.
inline constexpr int contentMinimumWidth = 1040;
inline constexpr int contentMinimumHeight = 760;
// A near-critically damped spring of 0.42 s settles like this ease-out; pages cross-fade under it.
inline constexpr int stepChangeMs = 420;
// Between "Start using TallowMark" and the window closing into the quick card or the dashboard.
inline constexpr int finishDelayMs = 240;
} // namespace OnboardingWindow

// A notice above the welcome page (settings that could not be read).
namespace OnboardingNotice {
inline constexpr double marginX = 44;
inline constexpr double marginTop = 14;
inline constexpr double paddingX = 14;
inline constexpr double paddingY = 9;
inline constexpr double cornerRadius = 10;
inline constexpr double fontSize = 12;
inline constexpr int maxLines = 3;
inline constexpr Tint fill = systemRed.withAlpha(0.12);
inline constexpr Tint stroke = systemRed.withAlpha(0.32);
inline constexpr Tint text = white(0.86);
} // namespace OnboardingNotice

namespace OnboardingStep {
inline constexpr double pageTop = 24;
inline constexpr double headerSpacing = 12;
inline constexpr double brandMarkSize = 28;
inline constexpr double mainColumnSpacing = 28;
inline constexpr double titleBlockSpacing = 12;
inline constexpr Tint title = white(1.0);
inline constexpr double subtitleFontSize = 15;
inline constexpr Tint subtitle = white(0.62);
inline constexpr double columnPaddingX = 44;
inline constexpr double columnPaddingTop = 28;
inline constexpr double footerSpacing = 14;
inline constexpr double footerPaddingBottom = 48;
inline constexpr double dotSpacing = 7;
inline constexpr double currentDotDiameter = 7;
inline constexpr Tint currentDot = white(0.86);
inline constexpr double dotDiameter = 5;
inline constexpr Tint dot = white(0.18);
// The buttons of a footer.
inline constexpr double buttonSpacing = 10;
} // namespace OnboardingStep

namespace OnboardingSurface {
inline constexpr double padding = 4;
inline constexpr Tint tint = white(0.012);
inline constexpr double cornerRadius = 20;
inline constexpr Tint stroke = white(0.06);
inline constexpr Tint divider = white(0.055);
inline constexpr double dividerInset = 14;
// Rows: 18 at the sides, 16 above and below.
inline constexpr double rowPaddingX = 18;
inline constexpr double rowPaddingY = 16;
inline constexpr double rowTitleFontSize = 15;
inline constexpr Tint rowTitle = white(0.92);
inline constexpr double rowDetailFontSize = 13;
inline constexpr Tint rowDetail = white(0.6);
inline constexpr double rowTextSpacing = 4;
} // namespace OnboardingSurface

namespace HowItWorksRow {
inline constexpr double spacing = 16;
inline constexpr double badgeSide = 32;
inline constexpr Tint badgeFill = white(0.06);
inline constexpr double symbolFontSize = 13;
inline constexpr Tint symbol = white(0.76);
} // namespace HowItWorksRow

namespace PrivacyBullet {
inline constexpr double spacing = 10;
inline constexpr double symbolFontSize = 12;
inline constexpr Tint symbol = white(0.72);
inline constexpr double fontSize = 14;
inline constexpr Tint text = white(0.82);
} // namespace PrivacyBullet

namespace TriggerSetupRow {
inline constexpr double spacing = 14;
inline constexpr double minimumGap = 12;
inline constexpr double controlSpacing = 10;
inline constexpr double disabledMenuOpacity = 0.45;
} // namespace TriggerSetupRow

namespace PermissionRow {
inline constexpr double spacing = 6;
inline constexpr double paddingX = 16;
inline constexpr double paddingY = 14;
inline constexpr double rowSpacing = 12;
inline constexpr double badgeSide = 30;
inline constexpr Tint badgeFill = white(0.06);
inline constexpr double symbolFontSize = 12;
inline constexpr double textSpacing = 3;
inline constexpr double titleSpacing = 8;
inline constexpr double titleFontSize = 14;
inline constexpr Tint title = white(0.94);
inline constexpr double detailFontSize = 12;
inline constexpr Tint detail = white(0.62);
inline constexpr int detailMaxLines = 2;
inline constexpr double minimumGap = 8;
inline constexpr double helperFontSize = 11;
inline constexpr Tint helper = white(0.48);
inline constexpr int helperMaxLines = 2;
// Under the title column: the badge and the row's spacing.
inline constexpr double helperIndent = badgeSide + rowSpacing;
} // namespace PermissionRow

namespace PermissionTone {
inline constexpr Tint enabled{0.38, 0.82, 0.58, 1.0};
inline constexpr Tint optional = white(0.76);
inline constexpr Tint attention{0.98, 0.77, 0.42, 1.0};
} // namespace PermissionTone

namespace PermissionPill {
inline constexpr double spacing = 5;
inline constexpr double fontSize = 10;
inline constexpr double paddingX = 8;
inline constexpr double paddingY = 4;
inline constexpr double fillOpacity = 0.14;
inline constexpr double strokeOpacity = 0.35;
} // namespace PermissionPill

namespace TriggerValuePill {
inline constexpr double fontSize = 12;
inline constexpr Tint text = white(0.88);
inline constexpr double paddingX = 12;
inline constexpr double paddingY = 8;
inline constexpr Tint fill = white(0.06);
inline constexpr Tint stroke = white(0.07);
} // namespace TriggerValuePill

namespace ReadyInfoChip {
inline constexpr double spacing = 4;
inline constexpr double titleFontSize = 10;
inline constexpr Tint title = white(0.52);
inline constexpr double valueFontSize = 12;
inline constexpr Tint value = white(0.88);
inline constexpr double paddingX = 12;
inline constexpr double paddingY = 10;
inline constexpr double cornerRadius = 14;
inline constexpr Tint fill = white(0.04);
inline constexpr Tint stroke = white(0.06);
} // namespace ReadyInfoChip

// The pages' own texts and arrangements.
namespace OnboardingPages {
inline constexpr double welcomeSpacing = 20;
inline constexpr double welcomeTop = 8;
inline constexpr double welcomeNoteFontSize = 12;
inline constexpr Tint welcomeNote = white(0.58);
inline constexpr double mockWidth = 404;
inline constexpr double stripWidth = 1400;
inline constexpr double stripHeight = 180;
inline constexpr double stripOffsetX = 184;
inline constexpr double stripOffsetY = 4;
// Above the sample card, for its shadow.
inline constexpr int mockShadowRoom = 16;
inline constexpr double howItWorksMaximumWidth = 720;
inline constexpr double privacySpacing = 18;
inline constexpr double privacyMaximumWidth = 520;
inline constexpr double noteFontSize = 12;
inline constexpr Tint note = white(0.56);
inline constexpr double permissionsSpacing = 12;
inline constexpr double setupMaximumWidth = 760;
inline constexpr double privacyNoteSpacing = 8;
inline constexpr double privacyNoteSymbolFontSize = 11;
inline constexpr Tint privacyNoteSymbol = white(0.42);
inline constexpr double privacyNoteFontSize = 11;
inline constexpr Tint privacyNote = white(0.5);
inline constexpr double privacyNoteIndent = 4;
inline constexpr double triggerSetupSpacing = 16;
inline constexpr double readySpacing = 18;
inline constexpr double readyMarkSize = 72;
inline constexpr double readyChipSpacing = 10;
} // namespace OnboardingPages

namespace IconStrip {
inline constexpr double iconSize = 38;
inline constexpr double itemSpacing = 18;
inline constexpr double separatorWidth = 26;
inline constexpr double loopSeconds = 20;
// At most 30 frames a second.
inline constexpr int frameIntervalMs = 33;
inline constexpr double opacity = 0.74;
inline constexpr double fadeStart = 0.06;
inline constexpr double fadeEnd = 0.94;
// Around each icon, for its shadow.
inline constexpr double iconShadowRoom = 8;
inline constexpr double dividerSpacing = 3;
inline constexpr double dividerDot = 3;
inline constexpr Tint dividerDotFill = white(0.18);
inline constexpr double dividerBarWidth = 11;
inline constexpr double dividerBarHeight = 2;
inline constexpr Tint dividerBarFill = white(0.32);
} // namespace IconStrip

namespace QuickCardMock {
inline constexpr double spacing = 14;
inline constexpr double padding = 18;
inline constexpr Tint tint = white(0.015);
inline constexpr double cornerRadius = 24;
inline constexpr Tint outline = white(0.08);
inline constexpr Tint shadow = black(0.18);
inline constexpr double shadowRadius = 18;
inline constexpr double shadowOffsetY = 10;
inline constexpr double headerSpacing = 10;
inline constexpr double iconSize = 30;
inline constexpr double nameSpacing = 3;
inline constexpr double nameFontSize = 15;
inline constexpr Tint name = white(1.0);
inline constexpr double kindFontSize = 11;
inline constexpr Tint kind = white(0.54);
inline constexpr double composerHeight = 52;
inline constexpr double composerRadius = 12;
inline constexpr Tint composerFill = white(0.07);
inline constexpr double composerFontSize = 14;
inline constexpr Tint composerText = white(0.44);
inline constexpr double composerPaddingLeft = 16;
inline constexpr double itemSpacing = 8;
inline constexpr double itemFontSize = 13;
inline constexpr Tint itemText = white(0.86);
inline constexpr int itemMaxLines = 2;
inline constexpr double ageFontSize = 11;
inline constexpr Tint age = white(0.46);
inline constexpr double itemPadding = 14;
inline constexpr double itemRadius = 14;
inline constexpr Tint itemFill = white(0.055);
inline constexpr Tint itemStroke = white(0.06);
inline constexpr int showcaseMs = 3600;
inline constexpr int changeMs = 350;
} // namespace QuickCardMock

} // namespace tallowmark::Theme
