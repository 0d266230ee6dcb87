#include "dashboard/DashboardSurfaces.h"
#include "views/ImageCache.h"
#include "views/MediaThumbnailView.h"
#include "views/Painting.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// The surface as it is painted whole.
QImage paintedWhole(QSizeF size, double radius, const QColor &fill, const QColor &outline, double ratio)
{
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Painting::fillRounded(painter, QRectF(QPointF(0, 0), size), radius, fill);
    if (outline.alpha() > 0)
        Painting::strokeRounded(painter, QRectF(QPointF(0, 0), size), radius, outline);
    return image;
}

// The largest difference of one channel of one pixel.
int largestDifference(const QImage &one, const QImage &other)
{
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        const uchar *a = one.constScanLine(y);
        const uchar *b = other.constScanLine(y);
        for (qsizetype x = 0; x < one.bytesPerLine(); ++x)
            largest = std::max(largest, std::abs(int(a[x]) - int(b[x])));
    }
    return largest;
}

} // namespace

TEST(DashboardSurfacesTest, ASurfaceIsThePixelsOfTheShapePaintedWhole)
{
    const QColor card = QColor::fromRgbF(1, 1, 1, 0.32f);
    const QColor stroke = QColor::fromRgbF(0, 0, 0, 0.08f);
    const struct {
        QSizeF size;
        double radius;
        QColor outline;
    } cases[] = {
        {{722, 56}, 12, stroke},         // a card
        {{240, 36}, 10, stroke},         // the search field
        {{108, 29}, 14.5, stroke},       // a pill: round ends, no straight side edge
        {{53.5, 29.25}, 14.5, stroke},   // parts of pixels
        {{300.3, 80.7}, 9, stroke},
        {{30, 200}, 8, stroke},          // tall
        {{400, 60}, 12, Qt::transparent}, // no outline
        {{40, 40}, 20, stroke},          // a circle
        {{20, 12}, 12, stroke},          // smaller than its corners
    };
    for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1x%2 r%3 @%4").arg(c.size.width()).arg(c.size.height()).arg(c.radius).arg(ratio).toStdString());
            const QImage kept = DashboardSurfaces::rounded(c.size, c.radius, card, c.outline, ratio).toImage();
            const QImage whole = paintedWhole(c.size, c.radius, card, c.outline, ratio);
            EXPECT_EQ(kept.devicePixelRatio(), ratio);
            EXPECT_EQ(kept.convertToFormat(QImage::Format_ARGB32_Premultiplied), whole);
        }
    }
    DashboardSurfaces::forgetKept();
}

// Drawn in place, a small shape stands where its path would, parts of a pixel included; only the
// outline laid over the fill before the background may round a channel otherwise (by at most two;
// drawn a pixel's part off, edges differ by far more).
TEST(DashboardSurfacesTest, AShapeDrawnInPlaceIsThePathPaintedThereToAUnit)
{
    const QColor fill = QColor::fromRgbF(1, 1, 1, 0.12f);
    const QColor stroke = QColor::fromRgbF(1, 1, 1, 0.2f);
    const QColor background(40, 44, 52);
    const auto paintedOn = [&](double ratio, const QPointF &translation, const auto &paint) {
        QImage image(QSize(40, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(background);
        QPainter painter(&image);
        painter.translate(translation);
        paint(painter);
        return image;
    };
    for (const double ratio : {1.0, 1.25, 2.0}) {
        for (const QPointF &topLeft : {QPointF(3, 4), QPointF(3.5, 4.5), QPointF(7.25, 2.75)}) {
            SCOPED_TRACE(QStringLiteral("@%1 at %2,%3").arg(ratio).arg(topLeft.x()).arg(topLeft.y()).toStdString());
            const QRectF tile(topLeft, QSizeF(21, 21));
            const QImage inPlace = paintedOn(ratio, QPointF(1.5, 0), [&](QPainter &painter) {
                DashboardSurfaces::paintRoundedInPlace(painter, tile, 6, fill, stroke);
            });
            const QImage path = paintedOn(ratio, QPointF(1.5, 0), [&](QPainter &painter) {
                Painting::fillRounded(painter, tile, 6, fill);
                Painting::strokeRounded(painter, tile, 6, stroke);
            });
            EXPECT_LE(largestDifference(inPlace, path), 2);
        }
    }
    DashboardSurfaces::forgetKept();
}

// A kept drawing (here a thumbnail's placeholder) is the drawing painted there, to the same two
// units, on every row it stands in; drawn a pixel's part off, it would not be.
TEST(DashboardSurfacesTest, AKeptDrawingIsTheDrawingPaintedThere)
{
    ImageCache images;
    const MediaThumbnailView::Props placeholder{std::nullopt, std::nullopt, 36, 8};
    const auto paintedOn = [&](double ratio, const auto &paint) {
        QImage image(QSize(60, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(40, 44, 52));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(0.5, 0);
        paint(painter);
        return image;
    };
    for (const double ratio : {1.0, 1.25, 2.0}) {
        for (const QPointF &topLeft : {QPointF(3, 4), QPointF(7.25, 2.75), QPointF(11, 20)}) {
            SCOPED_TRACE(QStringLiteral("@%1 at %2,%3").arg(ratio).arg(topLeft.x()).arg(topLeft.y()).toStdString());
            const QRectF square(topLeft, QSizeF(36, 36));
            const QImage kept = paintedOn(ratio, [&](QPainter &painter) {
                DashboardSurfaces::paintKeptInPlace(painter, square, 1, [&](QPainter &onImage, const QRectF &at) {
                    MediaThumbnailView::paint(onImage, at, placeholder, images);
                });
            });
            const QImage direct = paintedOn(ratio, [&](QPainter &painter) { MediaThumbnailView::paint(painter, square, placeholder, images); });
            EXPECT_LE(largestDifference(kept, direct), 2);
        }
    }
    DashboardSurfaces::forgetKept();
}
