#pragma once

#include "views/Tint.h"

#include <QBrush>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

// Shape drawing shared by the views: rounded rectangles and capsules filled and outlined the way
// the designs draw them, and soft drop shadows. Main thread only (shadows are cached).
namespace tallowmark::Painting {

void fillRounded(QPainter &painter, const QRectF &rect, double radius, const QBrush &brush);
// A line of the given width whose outer edge is the rectangle's edge.
void strokeRounded(QPainter &painter, const QRectF &rect, double radius, const QBrush &brush, double width = 1.0);

inline double capsuleRadius(const QRectF &rect) { return std::min(rect.width(), rect.height()) / 2; }

// A soft shadow of the rounded shape: blurred by the radius, moved down by the offset. It reaches
// beyond the shape by about the radius plus the offset, so the painter must have room there.
void paintShadow(QPainter &painter, const QRectF &shape, double cornerRadius, const Tint &color, double radius,
                 double offsetY);

// Paints what `draw` paints within `rect` (over nothing, in the painter's coordinates) from a copy kept
// per look: the raster engine hands a large antialiased shape to a pool of threads at every paint, a
// copy at whole device pixels it does not. `look` names all that changes the drawing besides the size,
// the scale, the place within a device pixel, the opacity and the render hints, which are added here.
// Over nothing, drawn and copied match pixel for pixel; so one call per shape where shapes overlap.
void paintCached(QPainter &painter, const QRectF &rect, const QString &look,
                 const std::function<void(QPainter &)> &draw);
// Shapes drawn one over another in the same rectangle, each from its own copy as paintCached keeps
// it, in the order given: under a shaped window's clip each rectangle of the clip is set once for all.
// Where one of them is opaque, all of them are copied as one opaque copy made from them: the same
// pixels over anything, one row copy instead of a blend per layer.
struct CachedLayer {
    QString look;
    std::function<void(QPainter &)> draw;
};
void paintCachedLayers(QPainter &painter, const QRectF &rect, const std::vector<CachedLayer> &layers);
// How many copies paintCached has drawn anew since the start (tests see reuse by it).
int cachedDrawings();
// Lets go of all but the most recently used copies that fit in `bytes`, of each kind (one layer's,
// layers' kept as one): each size a window took keeps its own, so a window that closed lets go of
// those of its earlier sizes.
void keepOnlyRecent(qsizetype bytes);
// The same for the images drawImageFit and drawImageFill scaled, which keepOnlyRecent trims too: a
// window whose decoded images went can no longer draw from those scaled from them.
void keepOnlyRecentScaled(qsizetype bytes);

} // namespace tallowmark::Painting

class QImage;
class QPixmap;

namespace tallowmark::Painting {

// The image scaled to fit the rectangle (aspect kept, smooth), centred; scaled copies are cached.
void drawImageFit(QPainter &painter, const QRectF &rect, const QImage &image);
// The image scaled to fill the rectangle (aspect kept, overflow cut off), centred.
void drawImageFill(QPainter &painter, const QRectF &rect, const QImage &image);
// How many images those two have scaled anew since the start (tests see reuse by it).
int scaledImages();

} // namespace tallowmark::Painting
