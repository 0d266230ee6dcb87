#pragma once

#include "dashboard/DashboardItemCard.h"

#include <QDateTime>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace tallowmark {

class ImageCache;

// Where the parts of one card lie inside its rounded body.
struct DashboardCardGeometry {
    QRectF body;
    QRectF leading;
    QRectF text;
    // In the order of the card's pills.
    std::vector<QRectF> pills;
    QRectF menuButton;
};

// A control of a card under the pointer.
struct DashboardCardHit {
    enum class Part { leading, text, pill, menuButton };
    Part part;
    // The pill's place among the card's pills.
    int pillIndex = -1;

    bool operator==(const DashboardCardHit &) const = default;
};

// Lays out and draws item cards and section headings as the item list shows them. Everything it
// draws comes from the card value and the image cache; it reads no file.
namespace DashboardItemCardPainter {

// The height of every card: at least the minimum, else as tall as its two lines of text.
double cardHeight();
double headingHeight();

DashboardCardGeometry geometry(const DashboardCard &card, const QRectF &body);
std::optional<DashboardCardHit> hitTest(const DashboardCard &card, const QRectF &body, const QPointF &point);

struct State {
    bool hovered = false;
    // The pill held down by the pointer, by its place.
    std::optional<int> pressedPill;
    // The moment the age is told against.
    QDateTime now;
    // The card's editor stands over it: only its surface is drawn, under the editor's text.
    bool editing = false;
};

void paintCard(QPainter &painter, const DashboardCard &card, const QRectF &body, const State &state,
               ImageCache &images);
void paintHeading(QPainter &painter, const QString &title, const QRectF &rect);
// The facts line as one text, for a screen reader ("Task • 2 min. ago • Pinned").
QString factsText(const DashboardCard &card, const QDateTime &now);

} // namespace DashboardItemCardPainter

} // namespace tallowmark
