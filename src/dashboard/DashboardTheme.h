#pragma once

#include "views/Theme.h"
#include "views/Tint.h"

// The dashboard's colours and metrics, named by role: its six surface and outline colours, and the
// sizes of its pages, cards, search field and pills. Sizes are logical pixels.
namespace tallowmark::DashboardTheme {

inline constexpr Tint card = white(0.02);
inline constexpr Tint cardHover = white(0.04);
inline constexpr Tint selected = white(0.06);
inline constexpr Tint selectedStroke = white(0.12);
inline constexpr Tint stroke = white(0.06);
inline constexpr Tint softStroke = white(0.05);

inline constexpr Tint systemOrange = rgb8(255, 159, 10);

namespace Root {
inline constexpr double paddingX = 12;
inline constexpr double paddingY = 8;
inline constexpr double columnSpacing = 2;
inline constexpr double sidebarMinimumWidth = 220;
inline constexpr double sidebarIdealWidth = 260;
inline constexpr double sidebarMaximumWidth = 280;
inline constexpr double pageMinimumWidth = 560;
} // namespace Root

namespace Scaffold {
inline constexpr double spacing = 14;
inline constexpr double padding = 18;
inline constexpr double headerSpacing = 5;
inline constexpr double titleFontSize = 22;
inline constexpr double subtitleFontSize = 12;
inline constexpr Tint subtitle = Theme::secondaryText.faded(0.86);
inline constexpr double errorFontSize = 12;
inline constexpr Tint errorText = systemOrange;
inline constexpr double errorPadding = 10;
inline constexpr double errorCornerRadius = 10;
inline constexpr Tint errorFill = systemOrange.withAlpha(0.1);
inline constexpr Tint recoverFill = systemOrange.withAlpha(0.16);
inline constexpr Tint recoverBorder = systemOrange.withAlpha(0.4);
} // namespace Scaffold

// A one-time line of the session above the page (the app in front that could not be read).
namespace Notice {
inline constexpr double spacing = 8;
inline constexpr double paddingX = 12;
inline constexpr double paddingY = 9;
inline constexpr double cornerRadius = 10;
inline constexpr Tint fill = white(0.05);
inline constexpr Tint stroke = white(0.06);
inline constexpr double symbolFontSize = 12;
inline constexpr Tint symbol = white(0.7);
inline constexpr double fontSize = 12;
inline constexpr Tint text = white(0.84);
} // namespace Notice

namespace ItemList {
inline constexpr double sectionSpacing = 12;
inline constexpr double bottomPadding = 26;
inline constexpr double headingSpacing = 7;
inline constexpr double cardSpacing = 6;
inline constexpr double headingFontSize = 10.5;
inline constexpr Tint heading = Theme::secondaryText.faded(0.82);
} // namespace ItemList

namespace EmptyState {
inline constexpr double spacing = 8;
inline constexpr double titleFontSize = 15;
inline constexpr double messageFontSize = 13;
inline constexpr double padding = 16;
inline constexpr double cornerRadius = 12;
} // namespace EmptyState

namespace ItemCard {
inline constexpr double spacing = 10;
inline constexpr double paddingX = 10;
inline constexpr double paddingY = 7;
inline constexpr double minimumHeight = 56;
inline constexpr double cornerRadius = 12;
inline constexpr Tint hoverStroke = white(0.135);
inline constexpr double textSpacing = 3;
inline constexpr double primaryFontSize = 13.5;
inline constexpr double primarySpacing = 7;
inline constexpr double pinFontSize = 9;
inline constexpr double factsFontSize = 10.5;
inline constexpr double factsSpacing = 6;
inline constexpr Tint kindWord = Theme::secondaryText.faded(0.84);
inline constexpr Tint fact = Theme::secondaryText.faded(0.82);
inline constexpr Tint pinnedFact = Theme::secondaryText.faded(0.78);
inline constexpr double iconFrame = 20;
inline constexpr double noteSymbolFontSize = 12;
inline constexpr double taskSymbolFontSize = 13;
inline constexpr Tint noteIcon = white(0.74);
inline constexpr Tint openTaskIcon = white(0.72);
inline constexpr Tint completedTaskIcon = Theme::systemGreen.withAlpha(0.86);
inline constexpr double faviconSize = 20;
inline constexpr double thumbnailSize = 42;
inline constexpr double thumbnailCornerRadius = 10;
inline constexpr double controlsSpacing = 6;
inline constexpr double restingLinkAndMediaControls = 0.7;
inline constexpr double menuButtonSide = 24;
inline constexpr Tint menuButtonCircle = white(0.07);
inline constexpr double ellipsisFontSize = 12;
inline constexpr double ellipsisActiveOpacity = 0.95;
inline constexpr double ellipsisRestingOpacity = 0.62;
} // namespace ItemCard

namespace Search {
inline constexpr double spacing = 8;
inline constexpr double symbolFontSize = 11;
inline constexpr Tint symbol = Theme::secondaryText.faded(0.82);
inline constexpr double fontSize = 12.5;
inline constexpr double paddingX = 11;
inline constexpr double paddingY = 8;
inline constexpr double cornerRadius = 11;
inline constexpr Tint fill = white(0.03);
inline constexpr Tint stroke = white(0.08);
} // namespace Search

namespace Sidebar {
inline constexpr double spacing = 10;
inline constexpr double headerSpacing = 8;
inline constexpr double headerPaddingX = 13;
inline constexpr double headerPaddingTop = 20;
inline constexpr double topLineMinimumGap = 8;
inline constexpr double logoWidth = 48;
inline constexpr double logoHeight = 30;
inline constexpr double logoLetterFontSize = 34;
inline constexpr double settingsSide = 28;
inline constexpr double settingsSymbolFontSize = 13;
inline constexpr Tint settingsSymbol = Theme::secondaryText.faded(0.92);
inline constexpr double settingsCornerRadius = 8;
inline constexpr Tint settingsFill = white(0.03);
inline constexpr Tint settingsStroke = white(0.06);
inline constexpr double contentSpacing = 12;
inline constexpr double contentPaddingX = 8;
inline constexpr double contentPaddingBottom = 16;
inline constexpr double utilitySpacing = 3;
inline constexpr double sectionRowSpacing = 4;
inline constexpr double rowSpacing = 10;
inline constexpr double rowPaddingX = 8;
inline constexpr double rowPaddingY = 5;
inline constexpr double utilityRowMinimumHeight = 36;
inline constexpr double contextRowMinimumHeight = 38;
inline constexpr double rowCornerRadius = 10;
inline constexpr double rowTitleFontSize = 13;
inline constexpr double badgeMinimumGap = 8;
inline constexpr double contextBadgeMinimumGap = 6;
inline constexpr double utilityIconSide = 21;
inline constexpr double utilityIconCornerRadius = 6;
inline constexpr Tint utilityIconFill = white(0.045);
inline constexpr Tint utilityIconSelectedFill = white(0.075);
inline constexpr Tint utilityIconStroke = white(0.045);
inline constexpr double utilityIconSymbolFontSize = 11;
inline constexpr double contextIconSize = 22;
inline constexpr double contextTextSpacing = 2;
inline constexpr double contextTypeFontSize = 10.5;
inline constexpr Tint contextType = Theme::secondaryText.faded(0.82);
inline constexpr double headingFontSize = 10;
inline constexpr Tint heading = Theme::secondaryText.faded(0.82);
inline constexpr double headingPaddingX = 8;
inline constexpr double badgeFontSize = 9.5;
inline constexpr Tint badgeText = Theme::secondaryText.faded(0.82);
inline constexpr double badgePaddingX = 5;
inline constexpr double badgePaddingY = 2;
inline constexpr Tint badgeFill = white(0.035);
inline constexpr Tint badgeStroke = white(0.06);
inline constexpr double hintFontSize = 10.5;
inline constexpr Tint hint = Theme::secondaryText.faded(0.88);
inline constexpr int hintMaxLines = 3;
inline constexpr double hintPaddingX = 9;
} // namespace Sidebar

namespace ContextPage {
inline constexpr double spacing = 14;
inline constexpr double padding = 18;
inline constexpr double headerSpacing = 12;
inline constexpr double iconSize = 36;
inline constexpr double titleColumnSpacing = 6;
inline constexpr double titleRowSpacing = 8;
inline constexpr double titleFontSize = 22;
inline constexpr double badgeFontSize = 10;
inline constexpr double badgePaddingX = 7;
inline constexpr double badgePaddingY = 3;
inline constexpr Tint badgeFill = white(0.055);
inline constexpr double subtitleFontSize = 12;
inline constexpr Tint subtitle = Theme::secondaryText.faded(0.86);
inline constexpr double renameFontSize = 21;
inline constexpr double renameRowSpacing = 8;
inline constexpr double renameFieldPaddingX = 8;
inline constexpr double renameFieldPaddingY = 2;
inline constexpr double renameFieldCornerRadius = 8;
inline constexpr Tint renameFieldFill = white(0.03);
inline constexpr Tint renameFieldStroke = white(0.08);
inline constexpr double renameProblemFontSize = 11.5;
inline constexpr Tint renameProblemText = systemOrange;
inline constexpr double searchRowSpacing = 8;
inline constexpr double chipSpacing = 6;
inline constexpr double chipFontSize = 11;
inline constexpr double chipPaddingX = 8;
inline constexpr double chipPaddingY = 5;
inline constexpr Tint chipFill = white(0.032);
} // namespace ContextPage

namespace MediaGrid {
inline constexpr double paneGap = 16;
inline constexpr double minimumCellWidth = 150;
inline constexpr double maximumCellWidth = 190;
inline constexpr double columnSpacing = 12;
inline constexpr double rowSpacing = 12;
inline constexpr double bottomPadding = 24;
inline constexpr double cardPadding = 10;
inline constexpr double cardSpacing = 10;
inline constexpr double cardCornerRadius = 14;
inline constexpr double thumbnailSize = 148;
inline constexpr double thumbnailCornerRadius = 14;
inline constexpr double textSpacing = 4;
inline constexpr double captionFontSize = 12.5;
inline constexpr int captionMaxLines = 2;
inline constexpr double factsFontSize = 10.5;
inline constexpr Tint fact = Theme::secondaryText.faded(0.82);
} // namespace MediaGrid

namespace MediaPane {
inline constexpr double width = 300;
inline constexpr double spacing = 14;
inline constexpr double padding = 16;
inline constexpr double cornerRadius = 16;
inline constexpr double titleFontSize = 17;
inline constexpr double thumbnailSize = 260;
inline constexpr double thumbnailCornerRadius = 18;
inline constexpr double datesSpacing = 4;
inline constexpr double datesFontSize = 11.5;
inline constexpr Tint dates = Theme::secondaryText.faded(0.82);
inline constexpr double editorFontSize = 13.5;
inline constexpr double editorMinimumHeight = 120;
inline constexpr double editorPadding = 10;
inline constexpr Tint editorTint = white(0.045);
inline constexpr double editorCornerRadius = 14;
inline constexpr double buttonSpacing = 8;
} // namespace MediaPane

// The small rounded buttons of the context page's rename row and the media pane: the prominent one
// is the row's main action, the destructive one reads red.
namespace Button {
inline constexpr double fontSize = 11.5;
inline constexpr double paddingX = 9;
inline constexpr double paddingY = 4;
inline constexpr double cornerRadius = 6;
inline constexpr Tint text = white(0.86);
inline constexpr Tint fill = white(0.08);
inline constexpr Tint pressedFill = white(0.14);
inline constexpr Tint stroke = white(0.1);
inline constexpr Tint prominentText = white(1.0);
inline constexpr Tint prominentFill = Theme::systemBlue.withAlpha(0.85);
inline constexpr Tint prominentPressedFill = Theme::systemBlue.withAlpha(0.65);
inline constexpr Tint destructiveText = Theme::systemRed;
} // namespace Button

// The two looks of a small capsule button: its label, fill and outline, at rest and pressed.
struct PillLook {
    Tint label;
    Tint pressedLabel;
    Tint fill;
    Tint pressedFill;
    Tint stroke;
};

namespace Pill {
inline constexpr double fontSize = 11.5;
inline constexpr double paddingX = 11;
inline constexpr double paddingY = 7;
inline constexpr PillLook action{white(0.9), white(0.78), white(0.09), white(0.12), white(0.11)};
inline constexpr PillLook secondary{white(0.82), white(0.68), white(0.04), white(0.06), white(0.08)};
} // namespace Pill

} // namespace tallowmark::DashboardTheme
