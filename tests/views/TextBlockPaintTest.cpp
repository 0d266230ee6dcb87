// Lines drawn from their kept glyphs: the same pixels as QPainter::drawText gives them, at every
// scale and place within a pixel, the first time and from the kept glyphs after.
#include "views/TextBlock.h"
#include "views/Theme.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

// What the block showed when each line went through drawText.
void paintWithDrawText(const TextBlock &block, QPainter &painter, const QPointF &topLeft, const QColor &color)
{
    painter.save();
    painter.setFont(block.font);
    painter.setPen(color);
    for (const TextBlock::Line &line : block.lines) {
        painter.setLayoutDirection(line.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        painter.drawText(QPointF(topLeft.x(), topLeft.y() + line.baseline), line.text);
    }
    painter.restore();
}

TEST(TextBlockPaintTest, KeptGlyphsDrawWhatDrawTextDraws)
{
    QFont struck = Theme::font(13, QFont::Normal);
    struck.setStrikeOut(true);
    const struct {
        const char *intent;
        QString text;
        QFont font;
    } cases[] = {
        {"a tab's label", QStringLiteral("Tasks"), Theme::font(12, QFont::DemiBold)},
        {"a row's wrapped title", QStringLiteral("Ask Dana about the release notes before Friday, then file them"),
         Theme::font(13.5, QFont::Medium)},
        {"right to left", QStringLiteral("مرحبا بالعالم، هذه ملاحظة"), Theme::font(13, QFont::Normal)},
        {"both directions in a line", QStringLiteral("Call 555 مرحبا then 12:30"), Theme::font(13, QFont::Normal)},
        {"a glyph from another font", QStringLiteral("Café ☕ → 東京"), Theme::font(13, QFont::Normal)},
        {"a done task, struck out", QStringLiteral("Water the plants"), struck},
    };
    const QColor color(235, 235, 245, 220);
    for (const auto &c : cases) {
        const TextBlock block = TextBlock::layout(c.text, c.font, 180, 3);
        ASSERT_FALSE(block.lines.isEmpty()) << c.intent;
        for (const double scale : {1.0, 1.5, 2.0}) {
            // Whole pixels, and a place a fraction into one, which drawText cuts to 1/64.
            for (const QPointF topLeft : {QPointF(4, 3), QPointF(10.71, 5.37), QPointF(3.0 / 7, 2.5)}) {
                SCOPED_TRACE(testing::Message() << c.intent << " at scale " << scale << ", from " << topLeft.x()
                                                << "," << topLeft.y());
                const auto render = [&](auto paint) {
                    QImage image((QSizeF(200, 80) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(scale);
                    image.fill(QColor(28, 28, 32));
                    QPainter painter(&image);
                    paint(painter);
                    painter.end();
                    return image;
                };
                const QImage expected =
                    render([&](QPainter &painter) { paintWithDrawText(block, painter, topLeft, color); });
                // The first paint shapes and keeps the glyphs, the second draws the kept ones.
                for (int paint = 0; paint < 2; ++paint) {
                    const QImage shown = render([&](QPainter &painter) { block.paint(painter, topLeft, color); });
                    EXPECT_TRUE(shown == expected) << "paint " << paint + 1;
                }
            }
        }
    }
}

} // namespace
} // namespace tallowmark
