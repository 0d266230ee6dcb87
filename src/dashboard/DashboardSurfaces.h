#pragma once

#include <QColor>
#include <QPixmap>
#include <QSizeF>

#include <functional>

class QPainter;
class QRectF;

namespace tallowmark {

// Rounded surfaces of the dashboard's lists (card bodies, pills, the menu button's circle), filled
// and outlined once per size and look and then only copied: a list scrolled through draws the same
// few shapes over and over, and anti-aliased paths are the dearest part of drawing them.
namespace DashboardSurfaces {

// A transparent outline (alpha 0) draws no outline.
QPixmap rounded(QSizeF size, double radius, const QColor &fill, const QColor &outline, double devicePixelRatio);
void paintRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &fill, const QColor &outline);
// A small shape drawn where its path would be, parts of a pixel included (paintRounded starts a
// surface on a whole pixel); kept whole with the pieces.
void paintRoundedInPlace(QPainter &painter, const QRectF &rect, double radius, const QColor &fill, const QColor &outline);
// A small drawing that is the same on every row it stands in (a placeholder), painted once by paint
// into an image and then copied as paintRoundedInPlace copies a shape. drawing names it; it is kept
// with the pieces.
void paintKeptInPlace(QPainter &painter, const QRectF &rect, size_t drawing,
                      const std::function<void(QPainter &, const QRectF &)> &paint);
// Lets go of the shapes kept, while no list is on screen.
void forgetKept();
// Lets go of the surfaces kept but not of the small pieces they are made of (at most
// keptPieceBytes), while no list is on screen: the next opening draws the same few shapes.
void keepOnlyPieces();
inline constexpr qsizetype keptPieceBytes = 64 * 1024;
qsizetype keptPieceBytesInUse();

} // namespace DashboardSurfaces

} // namespace tallowmark
