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
} // namespace Scaffold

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
