#include "dashboard/DashboardSurfaces.h"

#include "views/Painting.h"

#include <QCache>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

namespace tallowmark::DashboardSurfaces {

namespace {

// A surface's size, corner, pixel ratio and colours, compared as values: it is looked up at every
// drawing of a card, pill or field, and writing it out as text cost more than copying the surface.
struct SurfaceKey {
    QSize pixels;
    QSizeF size;
    // Where the shape starts within its first pixel, for a shape drawn in place.
    QPointF offset;
    double radius = 0;
    double devicePixelRatio = 1;
    QRgba64 fill;
    QRgba64 outline;
    // For a drawing kept in place, which one it is (its caller's name for it).
    size_t drawing = 0;

    // Compared exactly, as hashed: QSizeF's and QPointF's own == are fuzzy, and two keys equal but
    // hashed apart break the cache's table (both kept, and a later insertion finds the other).
    auto values() const
    {
        return std::tuple(pixels.width(), pixels.height(), size.width(), size.height(), offset.x(), offset.y(), radius,
                          devicePixelRatio, quint64(fill), quint64(outline), drawing);
    }
    friend bool operator==(const SurfaceKey &a, const SurfaceKey &b) { return a.values() == b.values(); }
};

size_t qHash(const SurfaceKey &key, size_t seed = 0)
{
    return std::apply([seed](const auto &...value) { return qHashMulti(seed, value...); }, key.values());
}

QCache<SurfaceKey, QPixmap> &kept()
{
    static QCache<SurfaceKey, QPixmap> cache(64);
    return cache;
}

QImage paintedOnce(QSize pixels, QPointF offset, QSizeF size, double radius, const QColor &fill, const QColor &outline,
                   double devicePixelRatio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF shape(offset, size);
    Painting::fillRounded(painter, shape, radius, fill);
    if (outline.alpha() > 0)
        Painting::strokeRounded(painter, shape, radius, outline);
    return image;
}

// The painted pieces the surfaces are made of, weighed in bytes. They stay while the dashboard is
// closed: a few kilobytes, and painting them again was a tenth of its first frame.
QCache<SurfaceKey, QImage> &pieces()
{
    static QCache<SurfaceKey, QImage> cache(keptPieceBytes);
    return cache;
}

QImage painted(QSize pixels, QSizeF size, double radius, const QColor &fill, const QColor &outline, double devicePixelRatio,
              QPointF offset = {})
{
    const SurfaceKey key{pixels, size, offset, radius, devicePixelRatio, fill.rgba64(), outline.rgba64()};
    if (const QImage *piece = pieces().object(key))
        return *piece;
    const QImage image = paintedOnce(pixels, offset, size, radius, fill, outline, devicePixelRatio);
    pieces().insert(key, new QImage(image), qsizetype(image.sizeInBytes()));
    return image;
}

// A surface is its four corners and straight edges between them, each edge the same pixels all
// along: only a piece as wide as two corners and one pixel between them is painted (outlining a
// card's whole length was most of the cost), and its middle pixel is repeated out to the full size.
QImage stretched(QSize pixels, QSizeF size, double radius, const QColor &fill, const QColor &outline, double devicePixelRatio)
{
    // Each corner's pixels, the outline's width and a pixel of smoothing on each side included.
    const int corner = int(std::ceil((radius + 1.0) * devicePixelRatio)) + 2;
    const QSize piece(std::min(pixels.width(), 2 * corner + 1), std::min(pixels.height(), 2 * corner + 1));
    if (piece == pixels)
        return painted(pixels, size, radius, fill, outline, devicePixelRatio);
    // The piece's shape ends as far from its right and bottom pixels as the whole shape does.
    const QSizeF pieceSize(size.width() - double(pixels.width() - piece.width()) / devicePixelRatio,
                           size.height() - double(pixels.height() - piece.height()) / devicePixelRatio);
    const QImage small = painted(piece, pieceSize, radius, fill, outline, devicePixelRatio);
    QImage whole(pixels, QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(devicePixelRatio);
    const int rightCorner = pixels.width() - corner;
    for (int y = 0; y < pixels.height(); ++y) {
        int row = y;
        if (pixels.height() > piece.height() && y >= corner)
            row = y >= pixels.height() - corner ? y - (pixels.height() - piece.height()) : corner;
        const auto *source = reinterpret_cast<const QRgb *>(small.constScanLine(row));
        auto *line = reinterpret_cast<QRgb *>(whole.scanLine(y));
        if (pixels.width() == piece.width()) {
            std::copy(source, source + piece.width(), line);
            continue;
        }
        std::copy(source, source + corner, line);
        std::fill(line + corner, line + rightCorner, source[corner]);
        std::copy(source + piece.width() - corner, source + piece.width(), line + rightCorner);
    }
    return whole;
}

} // namespace

QPixmap rounded(QSizeF size, double radius, const QColor &fill, const QColor &outline, double devicePixelRatio)
{
    QCache<SurfaceKey, QPixmap> &cache = kept();
    const QSize pixels = (size * devicePixelRatio).toSize();
    const SurfaceKey key{pixels, size, {}, radius, devicePixelRatio, fill.rgba64(), outline.rgba64()};
    if (const QPixmap *cached = cache.object(key))
        return *cached;
    auto *pixmap = new QPixmap(QPixmap::fromImage(
        stretched(pixels, size, radius, fill, outline, devicePixelRatio)));
    pixmap->setDevicePixelRatio(devicePixelRatio);
    const QPixmap copy = *pixmap;
    cache.insert(key, pixmap);
    return copy;
}

void paintRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &fill, const QColor &outline)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(rect.topLeft(), rounded(rect.size(), radius, fill, outline, ratio));
}

namespace {

// Where a rectangle falls on the painter's device pixels: painted from the whole device pixel
// before it, a drawing keeps its place within that pixel. None where the painter does more than
// scale to the device's pixel ratio.
struct InPlace {
    QPointF offset;
    QSize pixels;
    double ratio = 1;
};

std::optional<InPlace> inPlace(const QPainter &painter, const QRectF &rect)
{
    const QTransform toDevice = painter.deviceTransform();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != ratio || toDevice.m22() != ratio)
        return std::nullopt;
    const QPointF at = toDevice.map(rect.topLeft());
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    return InPlace{(at - whole) / ratio,
                   QSize(int(std::ceil(at.x() - whole.x() + rect.width() * ratio)),
                         int(std::ceil(at.y() - whole.y() + rect.height() * ratio))),
                   ratio};
}

} // namespace

void paintRoundedInPlace(QPainter &painter, const QRectF &rect, double radius, const QColor &fill, const QColor &outline)
{
    const std::optional<InPlace> place = inPlace(painter, rect);
    if (!place) {
        Painting::fillRounded(painter, rect, radius, fill);
        if (outline.alpha() > 0)
            Painting::strokeRounded(painter, rect, radius, outline);
        return;
    }
    painter.drawImage(rect.topLeft() - place->offset,
                      painted(place->pixels, rect.size(), radius, fill, outline, place->ratio, place->offset));
}

void paintKeptInPlace(QPainter &painter, const QRectF &rect, size_t drawing,
                      const std::function<void(QPainter &, const QRectF &)> &paint)
{
    const std::optional<InPlace> place = inPlace(painter, rect);
    if (!place) {
        paint(painter, rect);
        return;
    }
    const auto [offset, pixels, ratio] = *place;
    const SurfaceKey key{pixels, rect.size(), offset, 0, ratio, {}, {}, drawing};
    const QImage *kept = pieces().object(key);
    if (!kept) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter onImage(&image);
            onImage.setRenderHints(painter.renderHints());
            paint(onImage, QRectF(offset, rect.size()));
        }
        pieces().insert(key, new QImage(image), qsizetype(image.sizeInBytes()));
        kept = pieces().object(key);
    }
    if (kept)
        painter.drawImage(rect.topLeft() - offset, *kept);
    else
        paint(painter, rect);
}

void forgetKept()
{
    kept().clear();
    pieces().clear();
}

void keepOnlyPieces()
{
    kept().clear();
}

qsizetype keptPieceBytesInUse()
{
    return pieces().totalCost();
}

} // namespace tallowmark::DashboardSurfaces
