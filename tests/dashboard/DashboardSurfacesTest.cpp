#include "dashboard/DashboardSurfaces.h"
#include "views/Painting.h"

#include <QImage>
#include <QPainter>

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
