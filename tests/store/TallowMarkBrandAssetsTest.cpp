#include "store/TallowMarkBrandAssets.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

QImage drawGlyph(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TallowMarkBrandAssets::drawMenuBarGlyph(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool inked(const QImage &image, qreal x, qreal y)
{
    return qAlpha(image.pixel(qFloor(x), qFloor(y))) > 128;
}

} // namespace

TEST(TallowMarkBrandAssets, GlyphScalesEachAxisOnItsOwnAndFlipsTheGridOnce)
{
    // 180 x 90 pixels: sx = 10, sy = 5, line width 2.1 * 5.
    const QImage image = drawGlyph(QSize(180, 90));
    const auto at = [](qreal x, qreal y) { return QPointF(x * 10, 90 - y * 5); };

    // The dot's centre (13.7, 13.4) is inked; it is an ellipse twice as wide as high.
    EXPECT_TRUE(inked(image, at(13.7, 13.4).x(), at(13.7, 13.4).y()));
    EXPECT_TRUE(inked(image, at(12.5, 13.4).x(), at(12.5, 13.4).y()));
    EXPECT_FALSE(inked(image, at(13.7, 15.6).x(), at(13.7, 15.6).y()));

    // The bracket's upper bar (grid y = 14.1) lies near the top in Qt's downward y.
    EXPECT_TRUE(inked(image, at(9, 14.1).x(), at(9, 14.1).y()));
    EXPECT_FALSE(inked(image, at(9, 9).x(), at(9, 9).y()));
    // The line width follows the smaller scale: 10.5 px, so 8 px beside the left bar is empty.
    EXPECT_TRUE(inked(image, at(4, 9).x(), at(4, 9).y()));
    EXPECT_FALSE(inked(image, at(4, 9).x() + 8, at(4, 9).y()));
}

TEST(TallowMarkBrandAssets, TemplateImageIsEighteenPointsAndBrandImagesLoad)
{
    const QImage glyph = TallowMarkBrandAssets::menuBarTemplateImage(2.0);
    EXPECT_EQ(glyph.size(), QSize(36, 36));
    EXPECT_EQ(glyph.deviceIndependentSize(), QSizeF(18, 18));

    ASSERT_TRUE(TallowMarkBrandAssets::applicationIconImage().has_value());
    EXPECT_FALSE(TallowMarkBrandAssets::applicationIconImage()->isNull());
    ASSERT_TRUE(TallowMarkBrandAssets::logoImage().has_value());
    EXPECT_FALSE(TallowMarkBrandAssets::resourceURL(QStringLiteral("logo"), QStringLiteral("png")).has_value());
}
