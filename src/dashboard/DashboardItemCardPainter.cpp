#include "dashboard/DashboardItemCardPainter.h"

#include "dashboard/DashboardMirror.h"
#include "dashboard/DashboardPill.h"
#include "dashboard/DashboardSurfaces.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "views/ContextIconView.h"
#include "views/LinkFaviconView.h"
#include "views/MediaThumbnailView.h"
#include "views/Painting.h"
#include "views/RelativeAgeFormatter.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"
#include "views/UiWords.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tallowmark::DashboardItemCardPainter {

namespace {

namespace ItemCard = DashboardTheme::ItemCard;

// The fonts of a card; a shaped text remembers which one it was laid out in.
enum class CardFont { primary, facts, heading, pill };

const QFont &font(CardFont which)
{
    static const QFont fonts[] = {
        Theme::font(ItemCard::primaryFontSize, QFont::Medium),
        Theme::font(ItemCard::factsFontSize, QFont::Medium),
        Theme::font(DashboardTheme::ItemList::headingFontSize, QFont::DemiBold),
        DashboardPill::font(),
    };
    return fonts[int(which)];
}

// One line of text cut to a width and laid out once: a row scrolled through the view is drawn many
// times, and shaping its texts is most of the cost of drawing it.
struct ShapedLine {
    QStaticText text;
    double width = 0;
    bool elided = false;
};

// Compared as values: writing the key out as text cost as much as drawing a short line.
struct LineKey {
    CardFont font;
    int width;
    QString text;

    friend bool operator==(const LineKey &, const LineKey &) = default;
};

size_t qHash(const LineKey &key, size_t seed = 0)
{
    return qHashMulti(seed, int(key.font), key.width, key.text);
}

const ShapedLine &shapedLine(const QString &text, CardFont which, double width)
{
    static QCache<LineKey, ShapedLine> cache(4096);
    const LineKey key{which, int(std::floor(width)), text};
    if (const ShapedLine *cached = cache.object(key))
        return *cached;
    const TextBlock block = TextBlock::singleLine(text, font(which), width);
    auto *shaped = new ShapedLine;
    shaped->text.setText(block.lines.value(0).text);
    shaped->text.setTextFormat(Qt::PlainText);
    shaped->text.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped->text.prepare(QTransform(), font(which));
    shaped->width = block.width;
    shaped->elided = block.elided;
    cache.insert(key, shaped);
    return *cache.object(key);
}

void drawLine(QPainter &painter, const ShapedLine &line, CardFont which, const QPointF &topLeft, const QColor &colour)
{
    painter.setFont(font(which));
    painter.setPen(colour);
    painter.drawStaticText(topLeft, line.text);
}

double leadingSide(const DashboardCard &card)
{
    switch (card.leading) {
    case DashboardCardLeading::thumbnail: return ItemCard::thumbnailSize;
    case DashboardCardLeading::favicon: return ItemCard::faviconSize;
    case DashboardCardLeading::noteSymbol:
    case DashboardCardLeading::openTaskSymbol:
    case DashboardCardLeading::completedTaskSymbol: break;
    }
    return ItemCard::iconFrame;
}

QRectF centredSquare(const QRectF &frame, double side)
{
    return {frame.center().x() - side / 2, frame.center().y() - side / 2, side, side};
}

// The texts of the facts line, each with its colour, in order.
std::vector<std::pair<QString, Tint>> facts(const DashboardCard &card, const QDateTime &now)
{
    std::vector<std::pair<QString, Tint>> pieces{{card.kindWord, ItemCard::kindWord},
                                                 {RelativeAgeFormatter::text(card.updatedAt, now), ItemCard::fact}};
    if (card.pinned)
        pieces.emplace_back(DashboardTr::tr("Pinned"), ItemCard::pinnedFact);
    if (card.contextTitle)
        pieces.emplace_back(*card.contextTitle, ItemCard::fact);
    if (card.domain)
        pieces.emplace_back(*card.domain, ItemCard::fact);
    return pieces;
}

void paintLeading(QPainter &painter, const DashboardCard &card, const QRectF &square, ImageCache &images)
{
    switch (card.leading) {
    case DashboardCardLeading::noteSymbol:
        Symbols::paint(painter, centredSquare(square, Theme::symbolSide(ItemCard::noteSymbolFontSize)), SymbolName::noteText,
                       QColor(ItemCard::noteIcon));
        return;
    case DashboardCardLeading::openTaskSymbol:
        Symbols::paint(painter, centredSquare(square, Theme::symbolSide(ItemCard::taskSymbolFontSize)), SymbolName::circle,
                       QColor(ItemCard::openTaskIcon));
        return;
    case DashboardCardLeading::completedTaskSymbol:
        Symbols::paint(painter, centredSquare(square, Theme::symbolSide(ItemCard::taskSymbolFontSize)),
                       SymbolName::checkmarkCircleFill, QColor(ItemCard::completedTaskIcon));
        return;
    case DashboardCardLeading::favicon: {
        const LinkFaviconView::Props favicon{card.domain, card.faviconPath, ItemCard::faviconSize, 0};
        ContextIconView::paint(painter, square, LinkFaviconView::iconProps(favicon, images), false);
        return;
    }
    case DashboardCardLeading::thumbnail: {
        const MediaThumbnailView::Props thumbnail{card.attachment, std::nullopt, ItemCard::thumbnailSize, ItemCard::thumbnailCornerRadius};
        if (MediaThumbnailView::thumbnailImage(thumbnail, images)) {
            MediaThumbnailView::paint(painter, square, thumbnail, images);
            return;
        }
        // Until its image is read (each opening reads them anew) every thumbnail is the same
        // placeholder: painted once and copied.
        DashboardSurfaces::paintKeptInPlace(painter, square, qHash(QStringLiteral("thumbnail placeholder")),
                                            [&images](QPainter &onImage, const QRectF &at) {
                                                MediaThumbnailView::paint(onImage, at,
                                                                          {std::nullopt, std::nullopt, ItemCard::thumbnailSize,
                                                                           ItemCard::thumbnailCornerRadius},
                                                                          images);
                                            });
        return;
    }
    }
}

// The texts from the block's leading edge: the left one, or the right one in a right-to-left language.
void paintText(QPainter &painter, const DashboardCard &card, const QRectF &block, const QDateTime &now)
{
    const DashboardMirror mirror(block);
    const double primaryHeight = TextBlock::lineHeight(font(CardFont::primary));
    const double pinSide = Theme::symbolSide(ItemCard::pinFontSize);
    const double pinReserve = card.pinned ? ItemCard::primarySpacing + pinSide : 0;

    const ShapedLine &primary =
        shapedLine(card.primaryText, CardFont::primary, std::max(0.0, block.width() - pinReserve));
    const QColor primaryColour = card.struckThrough ? Theme::secondaryText : Theme::primaryText;
    drawLine(painter, primary, CardFont::primary, QPointF(mirror.textLeft(block.left(), primary.width), block.top()),
             primaryColour);
    if (card.struckThrough) {
        // Drawn here: laid-out text places a font's own strike-out line wrongly.
        const QFontMetricsF metrics(font(CardFont::primary));
        const double y = block.top() + metrics.ascent() - metrics.strikeOutPos();
        painter.setPen(QPen(primaryColour, metrics.lineWidth()));
        const double left = mirror.textLeft(block.left(), primary.width);
        painter.drawLine(QPointF(left, y), QPointF(left + primary.width, y));
    }
    if (card.pinned) {
        const QRectF pin(block.left() + primary.width + ItemCard::primarySpacing, block.top() + (primaryHeight - pinSide) / 2,
                         pinSide, pinSide);
        Symbols::paint(painter, mirror(pin), SymbolName::pinFill, QColor(Theme::secondaryText));
    }

    // Facts side by side, a dot between two; the last one that does not fit ends in "…", and
    // nothing follows it.
    double x = block.left();
    const double y = block.top() + primaryHeight + ItemCard::textSpacing;
    bool first = true;
    for (const auto &[text, tint] : facts(card, now)) {
        if (!std::exchange(first, false)) {
            static const QString separator = UiWords::factSeparator.trimmed().toString();
            const ShapedLine &dot = shapedLine(separator, CardFont::facts, block.right() - x);
            if (dot.elided || x + dot.width + ItemCard::factsSpacing >= block.right())
                break;
            drawLine(painter, dot, CardFont::facts, QPointF(mirror.textLeft(x, dot.width), y), QColor(ItemCard::fact));
            x += dot.width + ItemCard::factsSpacing;
        }
        const double room = block.right() - x;
        if (room <= 0)
            break;
        const ShapedLine &piece = shapedLine(text, CardFont::facts, room);
        drawLine(painter, piece, CardFont::facts, QPointF(mirror.textLeft(x, piece.width), y), QColor(tint));
        if (piece.elided)
            break;
        x += piece.width + ItemCard::factsSpacing;
    }
}

} // namespace

double cardHeight()
{
    const double content =
        TextBlock::lineHeight(font(CardFont::primary)) + ItemCard::textSpacing + TextBlock::lineHeight(font(CardFont::facts));
    return std::max(ItemCard::minimumHeight, std::ceil(content + 2 * ItemCard::paddingY));
}

double headingHeight()
{
    return std::ceil(TextBlock::lineHeight(font(CardFont::heading)));
}

DashboardCardGeometry geometry(const DashboardCard &card, const QRectF &body)
{
    DashboardCardGeometry result;
    result.body = body;
    const QRectF inner = body.adjusted(ItemCard::paddingX, ItemCard::paddingY, -ItemCard::paddingX, -ItemCard::paddingY);

    const double side = leadingSide(card);
    result.leading = QRectF(inner.left(), inner.center().y() - side / 2, side, side);

    // Trailing controls from the right edge: the menu button, then the pills before it.
    double right = inner.right();
    result.menuButton = QRectF(right - ItemCard::menuButtonSide, inner.center().y() - ItemCard::menuButtonSide / 2, ItemCard::menuButtonSide,
                               ItemCard::menuButtonSide);
    right = result.menuButton.left();
    std::vector<QRectF> pills;
    for (auto pill = card.pills.rbegin(); pill != card.pills.rend(); ++pill) {
        const QSizeF size = DashboardPill::size(pill->title);
        right -= ItemCard::controlsSpacing;
        pills.insert(pills.begin(), QRectF(right - size.width(), inner.center().y() - size.height() / 2,
                                           size.width(), size.height()));
        right -= size.width();
    }
    result.pills = std::move(pills);

    const double textHeight =
        TextBlock::lineHeight(font(CardFont::primary)) + ItemCard::textSpacing + TextBlock::lineHeight(font(CardFont::facts));
    const double textLeft = result.leading.right() + ItemCard::spacing;
    result.text = QRectF(textLeft, inner.center().y() - textHeight / 2, std::max(0.0, right - ItemCard::spacing - textLeft),
                         textHeight);
    const DashboardMirror mirror(body);
    if (mirror.isRightToLeft()) {
        for (QRectF *part : {&result.leading, &result.menuButton, &result.text})
            *part = mirror(*part);
        for (QRectF &pill : result.pills)
            pill = mirror(pill);
    }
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
        : state.hovered                  ? ItemCard::hoverStroke
                                         : DashboardTheme::stroke;
    DashboardSurfaces::paintRounded(painter, body, ItemCard::cornerRadius, fill, outline);
    if (state.editing) {
        painter.restore();
        return;
    }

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
            DashboardSurfaces::paintRounded(painter, parts.menuButton, ItemCard::menuButtonSide / 2, ItemCard::menuButtonCircle, Qt::transparent);
        const QRectF ellipsis = centredSquare(parts.menuButton, Theme::symbolSide(ItemCard::ellipsisFontSize));
        Symbols::paint(painter, ellipsis, SymbolName::ellipsis,
                       QColor(Theme::secondaryText.faded(active ? ItemCard::ellipsisActiveOpacity : ItemCard::ellipsisRestingOpacity)));
    }
    painter.restore();
}

void paintHeading(QPainter &painter, const QString &title, const QRectF &rect)
{
    painter.save();
    const QString upper = title.toUpper();
    const ShapedLine &line = shapedLine(upper, CardFont::heading, rect.width());
    drawLine(painter, line, CardFont::heading, QPointF(DashboardMirror(rect).textLeft(rect.left(), line.width), rect.top()),
             QColor(DashboardTheme::ItemList::heading));
    painter.restore();
}

QString factsText(const DashboardCard &card, const QDateTime &now)
{
    QStringList texts;
    for (const auto &piece : facts(card, now))
        texts.append(piece.first);
    return texts.join(UiWords::factSeparator);
}

} // namespace tallowmark::DashboardItemCardPainter
