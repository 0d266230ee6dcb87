#include "dashboard/DashboardItemCardPainter.h"

#include "dashboard/DashboardPill.h"
#include "dashboard/DashboardTheme.h"
#include "views/ContextIconView.h"
#include "views/ContextTitle.h"
#include "views/LinkFaviconView.h"
#include "views/MediaThumbnailView.h"
#include "views/Painting.h"
#include "views/RelativeAgeFormatter.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tallowmark::DashboardItemCardPainter {

namespace {

using namespace DashboardTheme::ItemCard;

const QFont &primaryFont()
{
    static const QFont font = Theme::font(primaryFontSize, QFont::Medium);
    return font;
}

const QFont &factsFont()
{
    static const QFont font = Theme::font(factsFontSize, QFont::Medium);
    return font;
}

const QFont &headingFont()
{
    static const QFont font = Theme::font(DashboardTheme::ItemList::headingFontSize, QFont::DemiBold);
    return font;
}

double leadingSide(const DashboardCard &card)
{
    switch (card.leading) {
    case DashboardCardLeading::thumbnail: return thumbnailSize;
    case DashboardCardLeading::favicon: return faviconSize;
    case DashboardCardLeading::noteSymbol:
    case DashboardCardLeading::openTaskSymbol:
    case DashboardCardLeading::completedTaskSymbol: break;
    }
    return iconFrame;
}

QRectF centredSquare(const QRectF &frame, double side)
{
    return {frame.center().x() - side / 2, frame.center().y() - side / 2, side, side};
}

// The texts of the facts line, each with its colour, in order.
std::vector<std::pair<QString, Tint>> facts(const DashboardCard &card, const QDateTime &now)
{
    std::vector<std::pair<QString, Tint>> pieces{{card.kindWord, kindWord},
                                                 {RelativeAgeFormatter::text(card.updatedAt, now), fact}};
    if (card.pinned)
        pieces.emplace_back(QStringLiteral("Pinned"), pinnedFact);
    if (card.contextTitle)
        pieces.emplace_back(ContextTitle::polished(*card.contextTitle), fact);
    if (card.domain)
        pieces.emplace_back(*card.domain, fact);
    return pieces;
}

void paintLeading(QPainter &painter, const DashboardCard &card, const QRectF &square, ImageCache &images)
{
    switch (card.leading) {
    case DashboardCardLeading::noteSymbol:
        Symbols::paint(painter, centredSquare(square, Theme::symbolSide(noteSymbolFontSize)), SymbolName::noteText,
                       QColor(noteIcon));
        return;
    case DashboardCardLeading::openTaskSymbol:
        Symbols::paint(painter, centredSquare(square, Theme::symbolSide(taskSymbolFontSize)), SymbolName::circle,
                       QColor(openTaskIcon));
        return;
    case DashboardCardLeading::completedTaskSymbol:
        Symbols::paint(painter, centredSquare(square, Theme::symbolSide(taskSymbolFontSize)),
                       SymbolName::checkmarkCircleFill, QColor(completedTaskIcon));
        return;
    case DashboardCardLeading::favicon: {
        const LinkFaviconView::Props favicon{card.domain, card.faviconPath, faviconSize, 0};
        ContextIconView::paint(painter, square, LinkFaviconView::iconProps(favicon, images), false);
        return;
    }
    case DashboardCardLeading::thumbnail:
        MediaThumbnailView::paint(painter, square,
                                  {card.attachment, std::nullopt, thumbnailSize, thumbnailCornerRadius}, images);
        return;
    }
}

void paintText(QPainter &painter, const DashboardCard &card, const QRectF &block, const QDateTime &now)
{
    const double primaryHeight = TextBlock::lineHeight(primaryFont());
    const double pinSide = Theme::symbolSide(pinFontSize);
    const double pinReserve = card.pinned ? primarySpacing + pinSide : 0;

    const TextBlock primary = TextBlock::singleLine(card.primaryText, primaryFont(),
                                                    std::max(0.0, block.width() - pinReserve));
    const Tint colour = card.struckThrough ? Theme::secondaryText : Theme::primaryText;
    if (card.struckThrough) {
        QFont struck = primaryFont();
        struck.setStrikeOut(true);
        TextBlock withLine = primary;
        withLine.font = struck;
        withLine.paint(painter, block.topLeft(), QColor(colour));
    } else {
        primary.paint(painter, block.topLeft(), QColor(colour));
    }
    if (card.pinned) {
        const QRectF pin(block.left() + primary.width + primarySpacing, block.top() + (primaryHeight - pinSide) / 2,
                         pinSide, pinSide);
        Symbols::paint(painter, pin, SymbolName::pinFill, QColor(Theme::secondaryText));
    }

    // Facts side by side; the last one that does not fit ends in "…", and nothing follows it.
    double x = block.left();
    const double y = block.top() + primaryHeight + textSpacing;
    for (const auto &[text, tint] : facts(card, now)) {
        const double room = block.right() - x;
        if (room <= 0)
            break;
        const TextBlock piece = TextBlock::singleLine(text, factsFont(), room);
        piece.paint(painter, QPointF(x, y), QColor(tint));
        if (piece.elided)
            break;
        x += piece.width + factsSpacing;
    }
}

} // namespace

double cardHeight()
{
    const double content = TextBlock::lineHeight(primaryFont()) + textSpacing + TextBlock::lineHeight(factsFont());
    return std::max(minimumHeight, std::ceil(content + 2 * paddingY));
}

double headingHeight()
{
    return std::ceil(TextBlock::lineHeight(headingFont()));
}

DashboardCardGeometry geometry(const DashboardCard &card, const QRectF &body)
{
    DashboardCardGeometry result;
    result.body = body;
    const QRectF inner = body.adjusted(paddingX, paddingY, -paddingX, -paddingY);

    const double side = leadingSide(card);
    result.leading = QRectF(inner.left(), inner.center().y() - side / 2, side, side);

    // Trailing controls from the right edge: the menu button, then the pills before it.
    double right = inner.right();
    result.menuButton = QRectF(right - menuButtonSide, inner.center().y() - menuButtonSide / 2, menuButtonSide,
                               menuButtonSide);
    right = result.menuButton.left();
    std::vector<QRectF> pills;
    for (auto pill = card.pills.rbegin(); pill != card.pills.rend(); ++pill) {
        const QSizeF size = DashboardPill::size(pill->title);
        right -= controlsSpacing;
        pills.insert(pills.begin(), QRectF(right - size.width(), inner.center().y() - size.height() / 2,
                                           size.width(), size.height()));
        right -= size.width();
    }
    result.pills = std::move(pills);

    const double textHeight = TextBlock::lineHeight(primaryFont()) + textSpacing + TextBlock::lineHeight(factsFont());
    const double textLeft = result.leading.right() + spacing;
    result.text = QRectF(textLeft, inner.center().y() - textHeight / 2, std::max(0.0, right - spacing - textLeft),
                         textHeight);
    return result;
}

std::optional<DashboardCardHit> hitTest(const DashboardCard &card, const QRectF &body, const QPointF &point)
{
    const DashboardCardGeometry parts = geometry(card, body);
    if (parts.leading.contains(point))
        return DashboardCardHit{DashboardCardHit::Part::leading};
    for (std::size_t i = 0; i < parts.pills.size(); ++i) {
        if (parts.pills[i].contains(point))
            return DashboardCardHit{DashboardCardHit::Part::pill, int(i)};
    }
    if (parts.menuButton.contains(point))
        return DashboardCardHit{DashboardCardHit::Part::menuButton};
    // The text block's button takes every height of the row it leaves free.
    const QRectF textColumn(parts.text.left(), body.top(), parts.text.width(), body.height());
    if (textColumn.contains(point))
        return DashboardCardHit{DashboardCardHit::Part::text};
    return std::nullopt;
}

void paintCard(QPainter &painter, const DashboardCard &card, const QRectF &body, const State &state,
               ImageCache &images)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Tint fill = card.isSelected ? DashboardTheme::selected
        : state.hovered               ? DashboardTheme::cardHover
                                      : DashboardTheme::card;
    const Tint outline = card.isSelected ? DashboardTheme::selectedStroke
        : state.hovered                  ? hoverStroke
                                         : DashboardTheme::stroke;
    Painting::fillRounded(painter, body, cornerRadius, QColor(fill));
    Painting::strokeRounded(painter, body, cornerRadius, QColor(outline));

    const DashboardCardGeometry parts = geometry(card, body);
    paintLeading(painter, card, parts.leading, images);
    paintText(painter, card, parts.text, state.now);

    const bool active = state.hovered || card.isSelected;
    const double controlsOpacity = active ? 1.0 : card.restingControlsOpacity;
    if (controlsOpacity > 0) {
        painter.setOpacity(controlsOpacity);
        for (std::size_t i = 0; i < card.pills.size(); ++i) {
            const DashboardCardPill &pill = card.pills[i];
            DashboardPill::paint(painter, parts.pills[i], pill.title,
                                 pill.prominent ? DashboardPillStyle::action : DashboardPillStyle::secondary,
                                 state.pressedPill == int(i));
        }
        if (active)
            Painting::fillRounded(painter, parts.menuButton, menuButtonSide / 2, QColor(menuButtonCircle));
        const QRectF ellipsis = centredSquare(parts.menuButton, Theme::symbolSide(ellipsisFontSize));
        Symbols::paint(painter, ellipsis, SymbolName::ellipsis,
                       QColor(Theme::secondaryText.faded(active ? ellipsisActiveOpacity : ellipsisRestingOpacity)));
    }
    painter.restore();
}

void paintHeading(QPainter &painter, const QString &title, const QRectF &rect)
{
    painter.save();
    const TextBlock heading = TextBlock::singleLine(title.toUpper(), headingFont(), rect.width());
    heading.paint(painter, rect.topLeft(), QColor(DashboardTheme::ItemList::heading));
    painter.restore();
}

} // namespace tallowmark::DashboardItemCardPainter
