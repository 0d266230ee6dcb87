#pragma once

#include "views/Tint.h"

#include <QFont>
#include <QString>

// Every colour, radius, spacing and font size of the views, named by role. Sizes are logical pixels
// (the designs' points); colours are white or black at an opacity over the dark surfaces. No view
// writes a literal colour or size of its own.
namespace tallowmark {

// The quick card's two fixed colour sets; they do not follow the light or dark appearance.
namespace QuickCardActionStyle {
inline constexpr Tint accent{0.30, 0.64, 1.0, 1.0};
inline constexpr Tint pillBackground = black(0.22);
inline constexpr Tint pillBorder = white(0.12);
} // namespace QuickCardActionStyle

namespace QuickCardSurfaceStyle {
inline constexpr Tint inputFill = white(0.074);
inline constexpr Tint inputStroke = white(0.098);
inline constexpr Tint rowFillCompact = white(0.088);
inline constexpr Tint rowStrokeCompact = white(0.086);
inline constexpr Tint segmentOutline = white(0.1);
inline constexpr Tint segmentSelectedFill = white(0.19);
inline constexpr Tint segmentSelectedStroke = white(0.16);
} // namespace QuickCardSurfaceStyle

// The fixed fills that stand in for blur materials, which the X11 desktop has only where the
// compositor blurs on request. Each has a translucent form (a compositor runs) and an opaque one
// (none does); both are dark enough that the white texts stay readable on a light desktop.
enum class Material { ultraThin, thin, regular, thick, hudWindow, windowBackground, popover };

namespace Theme {

// Label colours over the dark surfaces. Secondary text and what is drawn in it down to 78 % keep
// 4.5:1 over a card's row with a light desktop showing through.
inline constexpr Tint primaryText = white(0.86);
inline constexpr Tint secondaryText = white(0.7);
inline constexpr Tint systemBlue = rgb8(10, 132, 255);
inline constexpr Tint systemGreen = rgb8(48, 209, 88);
inline constexpr Tint systemRed = rgb8(255, 69, 58);
inline constexpr double lineWidth = 1.0;
// A plain button dims while held down, as the desktop's flat buttons do.
inline constexpr double pressedButtonOpacity = 0.7;

// The UI font: Inter when installed, else the system sans; the size is in logical pixels and may be
// fractional.
QFont font(double pixelSize, QFont::Weight weight = QFont::Normal);
QString fontFamily();
// The system's fixed-width face, for paths and identifiers only; figures are set in the UI font with
// tabular figures (TextLabel::Props::tabularFigures).
QFont monospacedFont(double pixelSize, QFont::Weight weight = QFont::Normal);
// Reads the font database and loads the UI font's weights, which the first text drawn otherwise
// waits for (tens of milliseconds).
void prepareFonts();

// The side of the square a symbol is drawn in for a given font size.
inline constexpr double symbolScale = 1.18;
inline double symbolSide(double fontSize) { return fontSize * symbolScale; }

// A material's fill over whatever lies behind the window: opaque without a compositor; over one,
// light where the compositor blurs behind the window, else dense enough that text behind raises
// the fill by no more than 4 of 255.
Tint materialFill(Material material, bool translucent, bool blurred = false);
inline constexpr double unblurredMaterialAlpha = 0.988;
// A material used inside a window (an icon tile, a card): it lightens the surface it lies on.
inline constexpr Tint ultraThinInView = white(0.035);
Tint inViewMaterialFill(Material material);

namespace CardBody {
inline constexpr double cornerRadius = 28;
inline constexpr Tint border = white(0.13);
inline constexpr double borderWidth = 0.75;
inline constexpr Tint shadow = black(0.25);
inline constexpr double shadowRadius = 30;
inline constexpr double shadowOffsetY = 10;
// Over the material: a dark background, then a dark tint.
inline constexpr Tint effectBackground = black(0.15);
inline constexpr Tint tint = black(0.2);
} // namespace CardBody

namespace QuickCard {
inline constexpr double paddingLeft = 18;
inline constexpr double paddingRight = 18;
inline constexpr double paddingTop = 16;
inline constexpr double paddingBottom = 20;
inline constexpr double outlineRadius = 26;
inline constexpr Tint outlineGradientStart = white(0.14);
inline constexpr Tint outlineGradientMiddle = white(0.06);
inline constexpr Tint outlineGradientEnd = white(0.03);
inline constexpr Tint innerOutline = white(0.05);
inline constexpr double headerSpacing = 12;
inline constexpr double headerMinimumGap = 14;
inline constexpr double contextIconSize = 40;
inline constexpr double composerTop = 14;
// The line under the header that says the app in front could not be read.
inline constexpr double noticeTop = 6;
inline constexpr double noticeFontSize = 11;
inline constexpr Tint noticeColor = secondaryText;
inline constexpr double composerMinHeight = 50;
inline constexpr double composerMaxHeight = 92;
inline constexpr double statusTop = 6;
inline constexpr double statusSpacing = 4;
inline constexpr double statusFontSize = 10.5;
inline constexpr Tint storageErrorColor = systemRed.withAlpha(0.9);
inline constexpr Tint savedStatus = systemGreen.withAlpha(0.85);
// A hint or a refusal ("Paste a URL to save a link.", "Too long to save: …"): the secondary text at 88 %.
inline constexpr Tint hintStatus = secondaryText.faded(0.88);
inline constexpr int statusAnimationMs = 200;
inline constexpr double statusSlideDistance = 24;
inline constexpr double sectionTop = 10;
inline constexpr double sectionSpacing = 8;
inline constexpr double tabRowSpacing = 10;
inline constexpr double tabRowMinimumGap = 4;
inline constexpr double emptyStateExtraTop = 2;
inline constexpr double listRowSpacing = 7;
inline constexpr double listPadding = 1;
// The list is at most min(max(card height - listHeightReserve, listMinimumCap), listMaximumCap) high.
inline constexpr double listHeightReserve = 180;
inline constexpr double listMinimumCap = 96;
inline constexpr double listMaximumCap = 220;
inline constexpr double savingLineTop = 14;
inline constexpr double showAllFontSize = 10;
inline constexpr double showAllPaddingX = 8;
inline constexpr double showAllPaddingY = 4;
} // namespace QuickCard

namespace EmptyState {
inline constexpr double spacing = 4;
inline constexpr double titleFontSize = 13;
inline constexpr Tint title = primaryText.faded(0.82);
inline constexpr double helpFontSize = 11.5;
inline constexpr int helpMaxLines = 2;
inline constexpr double paddingX = 12;
inline constexpr double paddingY = 10;
inline constexpr double cornerRadius = 12;
inline constexpr Tint fill = white(0.032);
inline constexpr Tint stroke = white(0.05);
} // namespace EmptyState

namespace ContextDetails {
inline constexpr double spacingCompact = 2;
inline constexpr double spacingRegular = 4;
inline constexpr double titleRowSpacingCompact = 7;
inline constexpr double titleRowSpacingRegular = 8;
inline constexpr double titleFontSizeCompact = 20;
inline constexpr double titleFontSizeRegular = 16;
inline constexpr double subtitleFontSize = 12;
} // namespace ContextDetails

namespace Segmented {
inline constexpr double spacing = 4;
inline constexpr double padding = 3;
inline constexpr Tint fill = white(0.042);
inline constexpr double symbolFontSize = 10.5;
inline constexpr double labelFontSize = 11.5;
inline constexpr double labelSpacing = 4;
inline constexpr Tint unselectedText = secondaryText.faded(0.82);
inline constexpr double buttonPaddingX = 9;
inline constexpr double buttonPaddingY = 5;
} // namespace Segmented

// The square buttons of the card header: the options menu and the action (close) button.
namespace HeaderButton {
inline constexpr double cornerRadius = 10;
inline constexpr Tint stroke = white(0.1);
inline constexpr Tint menuFill = white(0.075);
inline constexpr double menuSide = 24;
inline constexpr double menuFontSize = 11;
inline constexpr Tint actionFill = white(0.08);
inline constexpr double actionSideCompact = 24;
inline constexpr double actionSideRegular = 26;
inline constexpr double actionSymbolCompact = 11;
inline constexpr double actionSymbolRegular = 12;
} // namespace HeaderButton

namespace HintChip {
inline constexpr double fontSize = 10;
inline constexpr Tint text = secondaryText.faded(0.8);
inline constexpr double paddingX = 6;
inline constexpr double paddingY = 2;
inline constexpr Tint fill = white(0.014);
inline constexpr Tint stroke = white(0.022);
} // namespace HintChip

namespace Composer {
inline constexpr double cornerRadius = 12;
inline constexpr double paddingX = 17;
inline constexpr double fontSize = 15;
inline constexpr double multiLineInset = 7;
inline constexpr double minimumInset = 6;
inline constexpr double insetReserve = 8;
inline constexpr double fallbackLineHeight = 18;
inline constexpr double measuredHeightExtra = 6;
inline constexpr double insetTolerance = 0.5;
} // namespace Composer

namespace MediaComposer {
inline constexpr double spacing = 12;
inline constexpr double thumbnailSize = 58;
inline constexpr double thumbnailCornerRadius = 12;
inline constexpr double columnSpacing = 6;
inline constexpr double titleFontSize = 12;
inline constexpr Tint title = primaryText.faded(0.9);
inline constexpr double captionHeight = 44;
inline constexpr double captionFontSize = 14;
inline constexpr double captionInset = 1;
inline constexpr double placeholderTop = 2;
inline constexpr double paddingX = 14;
inline constexpr double paddingY = 12;
inline constexpr double minimumHeight = 72;
inline constexpr double cornerRadius = 14;
inline constexpr Tint fill = white(0.082);
inline constexpr Tint stroke = white(0.105);
} // namespace MediaComposer

// The thin scroll bar of the card's scrolling areas.
namespace ScrollBar {
inline constexpr double width = 8;
inline constexpr double handleInset = 1.5;
inline constexpr double handleMinimumLength = 28;
inline constexpr Tint handle = white(0.2);
inline constexpr Tint handleHover = white(0.32);
} // namespace ScrollBar

// The expanded card: the whole memory of one context on one page.
namespace ExpandedView {
// The panel's expanded size; the column lies inside it by the padding.
inline constexpr double width = 720;
inline constexpr double height = 560;
inline constexpr double padding = 22;
inline constexpr double columnSpacing = 14;
inline constexpr double headerSpacing = 12;
inline constexpr double contextIconSize = 44;
inline constexpr double headerMinimumGap = 16;
inline constexpr double openDashboardFontSize = 12;
inline constexpr double composerSpacing = 8;
inline constexpr double composerMinHeight = 62;
inline constexpr double composerMaxHeight = 104;
inline constexpr double shortcutRowSpacing = 8;
inline constexpr double errorFontSize = 11;
inline constexpr double listSpacing = 12;
inline constexpr double listTrailingPadding = 4;
inline constexpr double sectionSpacing = 8;
inline constexpr double sectionTitleFontSize = 11;
inline constexpr double sectionTitlePaddingX = 2;
inline constexpr double cardSpacing = 9;
inline constexpr double emptyTitleFontSize = 13;
inline constexpr double emptySubtitleFontSize = 12;
// The cross-fade between the quick card and the expanded card.
inline constexpr int transitionMs = 210;
inline constexpr double transitionScale = 0.98;
} // namespace ExpandedView

namespace SearchBar {
inline constexpr double spacing = 8;
inline constexpr double symbolFontSize = 12;
inline constexpr double fieldFontSize = 13;
inline constexpr double paddingX = 11;
inline constexpr double paddingY = 8;
inline constexpr double cornerRadius = 12;
inline constexpr Tint fill = white(0.055);
inline constexpr Tint stroke = white(0.07);
} // namespace SearchBar

// One item of the expanded card.
namespace ItemCard {
inline constexpr double spacing = 10;
inline constexpr double headerSpacing = 10;
inline constexpr double kindFontSize = 10;
inline constexpr double pinFontSize = 9;
inline constexpr double ageFontSize = 11;
inline constexpr double primaryFontSize = 13;
inline constexpr double secondaryFontSize = 11;
inline constexpr double textSpacing = 5;
inline constexpr int mediaMaxLines = 3;
inline constexpr int otherMaxLines = 4;
inline constexpr double mediaSpacing = 10;
inline constexpr double thumbnailSize = 168;
inline constexpr double thumbnailRadius = 16;
inline constexpr double linkSpacing = 9;
inline constexpr double faviconSize = 24;
inline constexpr double faviconRadius = 7;
inline constexpr double faviconTop = 1;
inline constexpr double actionSpacing = 10;
inline constexpr double actionFontSize = 11;
inline constexpr double moreSide = 22;
// The ellipsis is drawn larger than its font size alone gives: its dots are small.
inline constexpr double moreSymbolSide = 17;
inline constexpr double editorMinHeight = 58;
inline constexpr double editorMaxHeight = 86;
inline constexpr double editorFontSize = 13;
inline constexpr double editorInsetX = 2;
inline constexpr double editorInsetY = 6;
inline constexpr double editRowSpacing = 8;
inline constexpr double padding = 13;
inline constexpr double cornerRadius = 15;
inline constexpr Tint fill = white(0.052);
inline constexpr Tint stroke = white(0.075);
inline constexpr double completedOpacity = 0.66;
// A plain button dims while held down.
inline constexpr double pressedOpacity = 0.6;
} // namespace ItemCard

// The image laid over the expanded card.
namespace InCardPreview {
inline constexpr Tint veil = black(0.52);
inline constexpr double spacing = 14;
inline constexpr double headerSpacing = 10;
inline constexpr double titleFontSize = 15;
inline constexpr int titleMaxLines = 2;
inline constexpr double imageMaxWidth = 620;
inline constexpr double imageMaxHeight = 400;
inline constexpr double imageRadius = 18;
inline constexpr double fallbackSize = 220;
inline constexpr double fallbackRadius = 22;
inline constexpr double padding = 18;
inline constexpr double cornerRadius = 22;
// The desktop's window background in its dark appearance.
inline constexpr Tint sheetFill = rgb8(30, 30, 32, 0.96);
inline constexpr Tint sheetStroke = white(0.08);
// Small bordered buttons; the prominent one is filled with the accent colour.
inline constexpr double buttonFontSize = 11;
inline constexpr double buttonPaddingX = 9;
inline constexpr double buttonPaddingY = 3;
inline constexpr Tint buttonFill = white(0.14);
inline constexpr Tint buttonStroke = white(0.06);
inline constexpr Tint prominentText = white(1.0);
} // namespace InCardPreview

// The content of the floating preview panel.
namespace PreviewPanel {
inline constexpr double spacing = 14;
inline constexpr double padding = 18;
inline constexpr double areaRadius = 22;
inline constexpr Tint areaFill = black(0.22);
inline constexpr Tint areaStroke = white(0.06);
inline constexpr double imagePadding = 18;
inline constexpr double placeholderSpacing = 10;
inline constexpr double placeholderSymbolFontSize = 34;
inline constexpr Tint placeholderSymbol = secondaryText.faded(0.9);
inline constexpr double placeholderTextFontSize = 14;
inline constexpr double placeholderMinWidth = 220;
inline constexpr double placeholderMinHeight = 180;
inline constexpr double footerSpacing = 12;
inline constexpr double footerMinimumGap = 12;
inline constexpr double titleSpacing = 3;
inline constexpr double titleFontSize = 13;
inline constexpr double metadataFontSize = 11;
inline constexpr Tint metadata = secondaryText.faded(0.84);
inline constexpr double buttonFontSize = 11;
inline constexpr double buttonPaddingX = 10;
inline constexpr double buttonPaddingY = 7;
inline constexpr Tint buttonText = secondaryText.faded(0.94);
inline constexpr Tint buttonFill = white(0.045);
inline constexpr Tint buttonStroke = white(0.06);
inline constexpr Tint emphasisText = primaryText;
inline constexpr Tint emphasisFill = white(0.09);
inline constexpr Tint emphasisStroke = white(0.1);
inline constexpr double closeSide = 28;
inline constexpr double closeInset = 14;
inline constexpr double closeSymbolFontSize = 12;
inline constexpr Tint closeSymbol = secondaryText.faded(0.92);
inline constexpr Tint closeFill = black(0.28);
inline constexpr Tint closeStroke = white(0.1);
} // namespace PreviewPanel

namespace ItemRow {
inline constexpr double spacing = 10;
inline constexpr double iconTopPadding = 2;
inline constexpr double lineSpacing = 3;
inline constexpr double primaryFontSize = 13.5;
inline constexpr double commentFontSize = 11.5;
inline constexpr Tint comment = secondaryText.faded(0.92);
inline constexpr double metadataFontSize = 10.5;
inline constexpr Tint metadata = secondaryText.faded(0.82);
inline constexpr double pinFontSize = 8;
inline constexpr double pinSpacing = 5;
inline constexpr double paddingX = 10;
inline constexpr double paddingY = 6;
inline constexpr double minimumHeight = 50;
inline constexpr double minimumHeightImage = 58;
inline constexpr double cornerRadius = 11;
inline constexpr double completedOpacity = 0.62;
inline constexpr int noteMaxLines = 4;
inline constexpr int otherMaxLines = 2;
inline constexpr int commentMaxLines = 2;
} // namespace ItemRow

namespace ItemIcon {
inline constexpr double frame = 16;
inline constexpr double imageCompact = 42;
inline constexpr double imageRegular = 48;
inline constexpr double imageRadiusCompact = 9;
inline constexpr double imageRadiusRegular = 12;
inline constexpr double noteFontSize = 11;
inline constexpr Tint note = white(0.76);
inline constexpr double taskFontSize = 13;
inline constexpr Tint openTask = white(0.72);
inline constexpr Tint completedTask = systemGreen.withAlpha(0.85);
inline constexpr double faviconSize = 16;
inline constexpr double faviconRadius = 4;
} // namespace ItemIcon

namespace SavingLine {
inline constexpr double spacing = 8;
inline constexpr double fontSize = 10.5;
inline constexpr Tint text = secondaryText.faded(0.78);
inline constexpr double minimumGap = 8;
inline constexpr double switchPaddingX = 8;
inline constexpr double switchPaddingY = 3;
inline constexpr double switchIconSize = 17;
inline constexpr double switchIconSpacing = 6;
} // namespace SavingLine

namespace Shortcut {
inline constexpr double fontSize = 10;
inline constexpr double paddingX = 8;
inline constexpr double paddingY = 6;
inline constexpr Tint labelFill = white(0.05);
inline constexpr Tint buttonFill = white(0.08);
inline constexpr Tint disabledButtonFill = white(0.035);
inline constexpr Tint disabledText = secondaryText.faded(0.55);
} // namespace Shortcut

namespace SurfaceCard {
inline constexpr double spacing = 10;
inline constexpr double padding = 14;
inline constexpr double cornerRadius = 14;
inline constexpr Tint fill = white(0.055);
inline constexpr Tint stroke = white(0.08);
} // namespace SurfaceCard

namespace Thumbnail {
inline constexpr Tint fill = white(0.055);
inline constexpr Tint stroke = white(0.08);
inline constexpr double placeholderFactor = 0.28;
inline constexpr double placeholderMinimum = 12;
inline constexpr Tint placeholder = secondaryText.faded(0.9);
} // namespace Thumbnail

// The two forms of the layer pill.
struct LayerPillMetrics {
    double textSize;
    double chevronSize;
    double paddingX;
    double paddingY;
    double fillOpacity;
    double strokeClickable;
    double strokeStatic;
};

namespace LayerPill {
inline constexpr LayerPillMetrics regular{8, 6, 5, 2, 0.05, 0.12, 0.05};
inline constexpr LayerPillMetrics compact{9.5, 6.5, 7, 3, 0.056, 0.13, 0.06};
inline constexpr double spacing = 3;
inline constexpr Tint text = secondaryText.faded(0.9);
inline constexpr Tint chevron = secondaryText.faded(0.7);
} // namespace LayerPill

namespace LayerPopover {
inline constexpr double width = 220;
inline constexpr double headerFontSize = 11;
inline constexpr double headerPaddingX = 14;
inline constexpr double headerPaddingTop = 12;
inline constexpr double headerPaddingBottom = 8;
inline constexpr Tint divider = white(0.1);
inline constexpr double rowSpacing = 1;
inline constexpr double rowsPaddingY = 6;
inline constexpr double cornerRadius = 12;
inline constexpr Tint border = white(0.12);
inline constexpr double anchorGap = 6;
} // namespace LayerPopover

namespace LayerRow {
inline constexpr double spacing = 10;
inline constexpr double iconSize = 26;
inline constexpr double titleFontSize = 13;
inline constexpr double subtitleFontSize = 11;
inline constexpr double lineSpacing = 1;
inline constexpr double checkFontSize = 11;
inline constexpr double paddingX = 12;
inline constexpr double paddingY = 7;
inline constexpr double cornerRadius = 8;
inline constexpr Tint hoverFill = white(0.08);
inline constexpr double outerPaddingX = 4;
} // namespace LayerRow

namespace AlternateLayerButton {
inline constexpr double iconSize = 20;
inline constexpr double padding = 4;
inline constexpr double cornerRadius = 10;
inline constexpr double fillHover = 0.08;
inline constexpr double fillRest = 0.018;
inline constexpr double strokeHover = 0.11;
inline constexpr double strokeRest = 0.045;
inline constexpr double opacityHover = 1.0;
inline constexpr double opacityRest = 0.82;
inline constexpr int animationMs = 140;
} // namespace AlternateLayerButton

namespace ContextIcon {
inline constexpr double radiusFactor = 0.24;
inline constexpr double radiusMinimum = 6;
inline constexpr double imagePaddingFactor = 0.18;
inline constexpr Tint strokeStart = white(0.16);
inline constexpr Tint strokeEnd = white(0.07);
inline constexpr double largeShadowAbove = 30;
inline constexpr Tint largeShadow = black(0.22);
inline constexpr double largeShadowRadius = 7;
inline constexpr double largeShadowOffsetY = 3;
inline constexpr Tint smallShadow = black(0.16);
inline constexpr double smallShadowRadius = 3;
inline constexpr double smallShadowOffsetY = 1;
inline constexpr Tint appFill = white(0.055);
inline constexpr Tint projectFill = white(0.07);
inline constexpr Tint websiteFill = white(0.095);
inline constexpr Tint globalStart = white(0.16);
inline constexpr Tint globalEnd = white(0.055);
inline constexpr Tint letter = white(0.82);
inline constexpr Tint websiteLetter = white(0.86);
inline constexpr Tint sparkles = white(0.84);
inline constexpr double letterFactor = 0.48;
inline constexpr double sparklesFactor = 0.42;
} // namespace ContextIcon

namespace Backdrop {
inline constexpr Tint veil = black(0.1);
} // namespace Backdrop

namespace BrandMark {
inline constexpr double tileRadiusFactor = 0.28;
inline constexpr double tileRadiusMinimum = 6;
inline constexpr Tint tileFill = white(0.04);
inline constexpr Tint tileStroke = white(0.08);
inline constexpr double logoPaddingFactor = 0.16;
inline constexpr double letterFactor = 0.58;
inline constexpr Tint letter = white(1.0);
inline constexpr Tint shadow = black(0.14);
inline constexpr double shadowRadius = 6;
inline constexpr double shadowOffsetY = 2;
inline constexpr double lockupSpacing = 10;
inline constexpr Tint lockupName = white(0.92);
} // namespace BrandMark

namespace PrimaryButton {
inline constexpr double fontSize = 13;
inline constexpr Tint text = black(0.92);
inline constexpr double paddingX = 16;
inline constexpr double paddingY = 10;
inline constexpr double cornerRadius = 12;
inline constexpr Tint fill = white(0.96);
inline constexpr Tint pressedFill = white(0.84);
inline constexpr Tint stroke = white(0.14);
inline constexpr double pressedScale = 0.987;
inline constexpr int animationMs = 140;
inline constexpr double disabledOpacity = 0.45;
} // namespace PrimaryButton

namespace SecondaryButton {
inline constexpr double fontSize = 12;
inline constexpr Tint text = white(0.82);
inline constexpr Tint pressedText = white(0.7);
inline constexpr double paddingX = 12;
inline constexpr double paddingY = 9;
inline constexpr Tint fill = white(0.045);
inline constexpr Tint pressedFill = white(0.07);
inline constexpr Tint stroke = white(0.07);
inline constexpr double disabledOpacity = 0.45;
inline constexpr double symbolSpacing = 6;
} // namespace SecondaryButton

// The ring drawn around the control that has keyboard focus.
namespace FocusRing {
inline constexpr Tint color = rgb8(10, 132, 255, 0.9);
inline constexpr double width = 2;
// The line between the control and the ring.
inline constexpr Tint separator = black(0.7);
// How far the ring's outer edge stands outside the control.
inline constexpr double outset = 3;
inline constexpr double maximumRadius = 12;
} // namespace FocusRing

// A question asked inside a window: a dimmed cover with a card in the middle.
namespace Sheet {
inline constexpr Tint scrim = black(0.46);
inline constexpr Tint fill = rgb8(36, 36, 40);
inline constexpr Tint stroke = white(0.12);
inline constexpr Tint shadow = black(0.5);
inline constexpr double shadowRadius = 18;
inline constexpr double shadowOffsetY = 8;
inline constexpr double width = 400;
inline constexpr double margin = 24;
inline constexpr double padding = 22;
inline constexpr double cornerRadius = 18;
inline constexpr double textSpacing = 8;
inline constexpr double buttonsSpacing = 10;
inline constexpr double buttonsTop = 20;
inline constexpr double titleFontSize = 15;
inline constexpr Tint title = white(0.94);
inline constexpr double explanationFontSize = 12;
inline constexpr Tint explanation = white(0.66);
} // namespace Sheet

// The card that shows one step of a running export or import.
namespace TransferProgress {
inline constexpr double spacing = 14;
inline constexpr double iconSide = 34;
inline constexpr Tint iconFill = white(0.08);
inline constexpr double symbolFontSize = 14;
inline constexpr Tint symbol = white(0.86);
inline constexpr double columnSpacing = 6;
inline constexpr double titleFontSize = 13;
inline constexpr Tint title = white(0.94);
inline constexpr double detailFontSize = 12;
inline constexpr Tint detail = white(0.58);
inline constexpr double indicatorTop = 2;
inline constexpr Tint indicator = white(0.92);
inline constexpr Tint barTrack = white(0.14);
inline constexpr double barHeight = 4;
inline constexpr double barSpacing = 5;
inline constexpr double spinnerSide = 16;
inline constexpr int spinnerSpokes = 8;
inline constexpr int spinnerStepMs = 100;
inline constexpr double captionFontSize = 11;
inline constexpr Tint caption = white(0.46);
inline constexpr double paddingX = 16;
inline constexpr double paddingY = 14;
inline constexpr double cornerRadius = 20;
inline constexpr Tint fill = white(0.055);
inline constexpr Tint stroke = white(0.08);
} // namespace TransferProgress

} // namespace Theme
} // namespace tallowmark
