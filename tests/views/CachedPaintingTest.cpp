// Shapes painted from kept copies: the same pixels as drawn directly, and drawn anew only when the
// look, the size or the scale changes.
#include "ViewTestSupport.h"

#include "views/CapsuleButton.h"
#include "views/OverlayHostingContainerController.h"
#include "views/Painting.h"
#include "views/Theme.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <functional>

namespace tallowmark {
namespace {

struct Shape {
    const char *name;
    double lineWidth; // 0 for a fill
    std::function<void(QPainter &, const QRectF &)> draw;
};

struct Apart {
    int pixels = 0;
    int most = 0; // the largest difference of one channel
};

Apart apart(const QImage &a, const QImage &b)
{
    Apart result;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = lineA[x];
            const QRgb q = lineB[x];
            if (p == q)
                continue;
            ++result.pixels;
            result.most = std::max({result.most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return result;
}

TEST(CachedPaintingTest, CopiesMatchTheDirectDrawingPixelForPixel)
{
    const QList<Shape> shapes{
        {"fill", 0, [](QPainter &p, const QRectF &r) { Painting::fillRounded(p, r, 12, QColor(255, 255, 255, 22)); }},
        {"stroke", 1, [](QPainter &p, const QRectF &r) { Painting::strokeRounded(p, r, 12, QColor(255, 255, 255, 30)); }},
        {"hairline", 0.75, [](QPainter &p, const QRectF &r) {
             Painting::strokeRounded(p, r, 28, QColor(255, 255, 255, 40), 0.75);
         }},
        {"gradient outline", 1, [](QPainter &p, const QRectF &r) {
             QLinearGradient outline(r.topLeft(), r.bottomRight());
             outline.setColorAt(0, QColor(255, 255, 255, 36));
             outline.setColorAt(0.5, QColor(255, 255, 255, 8));
             outline.setColorAt(1, QColor(255, 255, 255, 24));
             Painting::strokeRounded(p, r, 30, outline);
         }},
        {"capsule", 0, [](QPainter &p, const QRectF &r) {
             Painting::fillRounded(p, r, Painting::capsuleRadius(r), QColor(20, 20, 20, 200));
         }},
    };
    const QList<QColor> backgrounds{Qt::transparent, QColor(60, 20, 90, 120)};
    const QList<QPointF> offsets{{0, 0}, {3.3, 5.6}};
    int look = 0;
    for (const double scale : {1.0, 1.25, 2.0}) {
        for (const Shape &shape : shapes) {
            for (const QColor &background : backgrounds) {
                for (const QPointF offset : offsets) {
                    for (const double opacity : {1.0, 0.55}) {
                        SCOPED_TRACE(testing::Message() << shape.name << " at scale " << scale << ", over "
                                                        << background.name(QColor::HexArgb).toStdString() << ", moved "
                                                        << offset.x() << "," << offset.y() << ", opacity " << opacity);
                        // Tall enough that its rows come in many bands, some alike.
                        const QRectF rect(2, 1, 101.5, 150);
                        const auto paint = [&](bool cached) {
                            QImage image(QSize(112, 160) * scale, QImage::Format_ARGB32_Premultiplied);
                            image.setDevicePixelRatio(scale);
                            image.fill(background);
                            QPainter painter(&image);
                            painter.translate(offset);
                            painter.setOpacity(opacity);
                            if (cached) {
                                const QString name = QString::number(look);
                                Painting::paintCached(painter, rect, name, [&](QPainter &p) { shape.draw(p, rect); });
                                // The second time from the copy.
                                painter.end();
                                image.fill(background);
                                painter.begin(&image);
                                painter.translate(offset);
                                painter.setOpacity(opacity);
                                Painting::paintCached(painter, rect, name, [&](QPainter &p) { shape.draw(p, rect); });
                            } else {
                                shape.draw(painter, rect);
                            }
                            return image;
                        };
                        const int before = Painting::cachedDrawings();
                        const QImage direct = paint(false);
                        const QImage copied = paint(true);
                        EXPECT_EQ(Painting::cachedDrawings(), before + 1) << "drawn once, copied the second time";
                        const Apart found = apart(direct, copied);
                        // Lines of a device pixel or less: the engine's thin-line drawer blends the pixels
                        // where its segments meet twice; over a background, the copy rounds them once
                        // more. Anywhere else, and over nothing, the same pixels.
                        const bool thin = shape.lineWidth > 0 && shape.lineWidth * scale <= 1;
                        if (thin && background.alpha() > 0) {
                            EXPECT_LE(found.most, 1);
                            EXPECT_LE(found.pixels, 64) << "only where segments meet";
                        } else {
                            EXPECT_EQ(found.pixels, 0) << "most " << found.most;
                        }
                        ++look;
                    }
                }
            }
        }
    }
}

// Paints its layers from kept copies: all at once, or each by itself in turn.
class LayersView final : public QWidget {
public:
    using Draw = std::function<void(QPainter &, const QRectF &)>;

    std::vector<Draw> layers;
    QString name;
    bool stacked = false;
    QPointF offset;
    double opacity = 1;
    QRectF shape;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(offset);
        painter.setOpacity(opacity);
        std::vector<Painting::CachedLayer> cached;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            cached.push_back({name + QLatin1Char('/') + QString::number(i),
                              [this, i](QPainter &p) { layers[i](p, shape); }});
        }
        if (stacked) {
            Painting::paintCachedLayers(painter, shape, cached);
        } else {
            for (const Painting::CachedLayer &layer : cached)
                Painting::paintCached(painter, shape, layer.look, layer.draw);
        }
    }
};

TEST(CachedPaintingTest, LayersCopiedAtOnceMatchEachCopiedInTurn)
{
    using Draw = LayersView::Draw;
    const auto fill = [](QColor color, double radius, double inset = 0) -> Draw {
        return [=](QPainter &p, const QRectF &r) {
            Painting::fillRounded(p, r.adjusted(inset, inset, -inset, -inset), radius, color);
        };
    };
    const auto stroke = [](QColor color, double radius, double width) -> Draw {
        return [=](QPainter &p, const QRectF &r) { Painting::strokeRounded(p, r, radius, color, width); };
    };
    struct Case {
        const char *name;
        std::vector<Draw> layers;
    };
    const std::vector<Case> cases{
        {"opaque material, veil, tint, border",
         {fill(QColor(28, 28, 32), 20), fill(QColor(255, 255, 255, 20), 20), fill(QColor(10, 10, 60, 40), 20),
          stroke(QColor(255, 255, 255, 50), 20, 1)}},
        {"opaque in the middle, hairline over it",
         {fill(QColor(255, 0, 0, 120), 12), fill(QColor(20, 20, 20), 12), stroke(QColor(255, 255, 255, 40), 12, 0.75)}},
        {"opaque smaller than the layer below", {fill(QColor(0, 90, 0, 100), 16), fill(QColor(40, 40, 200), 8, 11.3)}},
        {"nothing opaque", {fill(QColor(20, 20, 20, 200), 14), stroke(QColor(255, 255, 255, 60), 14, 2)}},
    };
    const QList<QColor> backgrounds{Qt::transparent, QColor(60, 20, 90, 120), QColor(200, 180, 40)};
    // Rows in several bands even at a scale of 1.
    const QSize size(64, 104);
    // The last two: a small part of the card painted again (a caret's), over the edge and inside.
    const QList<QRegion> clips{QRegion(QRect(QPoint(0, 0), size)),
                               QRegion(QRect(QPoint(0, 0), size), QRegion::Ellipse) - QRegion(20, 30, 12, 40),
                               QRegion(1, 40, 6, 10), QRegion(30, 60, 5, 10)};
    int look = 0;
    for (const Case &c : cases) {
        for (const double scale : {1.0, 1.5, 2.0}) {
            for (const QColor &background : backgrounds) {
                for (const QPointF offset : {QPointF(0, 0), QPointF(3.3, 5.6)}) {
                    // At a lower opacity nothing is opaque: as the last case.
                    for (const double opacity : {1.0}) {
                        for (int clip = 0; clip < clips.size(); ++clip) {
                            SCOPED_TRACE(testing::Message()
                                         << c.name << " at scale " << scale << ", over "
                                         << background.name(QColor::HexArgb).toStdString() << ", moved " << offset.x()
                                         << "," << offset.y() << ", opacity " << opacity << ", clip " << clip);
                            LayersView view;
                            view.resize(size);
                            view.layers = c.layers;
                            view.name = QStringLiteral("stack ") + QString::number(look++);
                            view.offset = offset;
                            view.opacity = opacity;
                            view.shape = QRectF(2, 1, 57.5, 100);
                            const auto paint = [&](bool stacked, const QRegion &region) {
                                view.stacked = stacked;
                                QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
                                image.setDevicePixelRatio(scale);
                                image.fill(background);
                                view.render(&image, {}, region, {});
                                return image;
                            };
                            const QImage stackedFirst = paint(true, clips[clip]);
                            const QImage stackedAgain = paint(true, clips[clip]);
                            const QImage inTurn = paint(false, clips[clip]);
                            const Apart first = apart(inTurn, stackedFirst);
                            EXPECT_EQ(first.pixels, 0) << "most " << first.most;
                            const Apart again = apart(inTurn, stackedAgain);
                            EXPECT_EQ(again.pixels, 0) << "from the kept copy, most " << again.most;
                            if (clip >= 2 && scale == std::floor(scale)) {
                                // The part is rendered from the target's corner: there the pixels of the
                                // whole inside the part, the background elsewhere.
                                const QImage whole = paint(true, clips[0]);
                                QImage expected = paint(true, QRegion(-9, -9, 1, 1));
                                const QRect inside(clips[clip].boundingRect().topLeft() * scale,
                                                   clips[clip].boundingRect().size() * scale);
                                for (int y = 0; y < inside.height(); ++y) {
                                    auto *line = reinterpret_cast<QRgb *>(expected.scanLine(y));
                                    const auto *from = reinterpret_cast<const QRgb *>(whole.constScanLine(inside.y() + y));
                                    for (int x = 0; x < inside.width(); ++x)
                                        line[x] = from[inside.x() + x];
                                }
                                const Apart found = apart(expected, stackedAgain);
                                EXPECT_EQ(found.pixels, 0) << "a small part, most " << found.most;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Capsules of one size and text in two colours: each keeps a copy of its own colour.
TEST(CachedPaintingTest, CapsulesOfOneSizeKeepACopyForEachColour)
{
    const auto capsule = [](Tint fill, Tint stroke) {
        CapsuleButton::Props props;
        props.text = QStringLiteral("Show all");
        props.style.text = Theme::primaryText;
        props.style.fill = fill;
        props.style.stroke = stroke;
        auto button = std::make_unique<CapsuleButton>(props);
        button->resize(button->sizeHint());
        return button;
    };
    const auto paint = [](CapsuleButton &button, int *drawn = nullptr) {
        QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(30, 30, 34));
        const int before = Painting::cachedDrawings();
        button.render(&image, {}, {}, QWidget::RenderFlags());
        if (drawn)
            *drawn = Painting::cachedDrawings() - before;
        return image;
    };
    const auto blue = capsule(Tint{0.2, 0.4, 0.9, 0.6}, Tint{0.3, 0.5, 1.0, 0.4});
    const auto red = capsule(Tint{0.9, 0.2, 0.2, 0.6}, Tint{1.0, 0.3, 0.3, 0.4});
    ASSERT_EQ(blue->size(), red->size());
    int drawn = 0;
    const QImage blueFirst = paint(*blue, &drawn);
    EXPECT_EQ(drawn, 2) << "fill and outline";
    const QImage redFirst = paint(*red, &drawn);
    EXPECT_EQ(drawn, 2) << "another colour, copies of its own";
    EXPECT_NE(redFirst, blueFirst);
    EXPECT_EQ(paint(*blue, &drawn), blueFirst);
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(paint(*red, &drawn), redFirst);
    EXPECT_EQ(drawn, 0);
}

class CardBodyCopy : public ViewTest {
protected:
    void TearDown() override { ViewEnvironment::setTranslucentWindows(false); }

    // The drawings made anew by one paint of the body at the scale.
    int paint(OverlayHostingContainerController &body, double scale)
    {
        QImage image(body.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        const int before = Painting::cachedDrawings();
        body.render(&image, {}, {}, QWidget::DrawWindowBackground);
        last = image;
        return Painting::cachedDrawings() - before;
    }

    QImage last;
};

TEST_F(CardBodyCopy, IsKeptAcrossPaintsAndDrawnAnewForEachLookSizeAndScale)
{
    ViewEnvironment::setTranslucentWindows(false);
    OverlayHostingContainerController body(new QWidget);
    body.resize(361, 437);
    // The material, the veil and the tint over it, the border.
    constexpr int layers = 4;
    EXPECT_EQ(paint(body, 1), layers);
    const QImage first = last;
    EXPECT_EQ(paint(body, 1), 0) << "the same body is copied";
    EXPECT_EQ(last, first);

    // Painted under a clip of many rectangles (a shaped window): the same pixels inside it, none outside.
    const QRegion shape = QRegion(0, 0, 361, 437) - QRegion(40, 30, 200, 300) - QRegion(0, 0, 30, 30);
    QImage clipped(body.size(), QImage::Format_ARGB32_Premultiplied);
    clipped.fill(Qt::transparent);
    body.render(&clipped, {}, shape, QWidget::DrawWindowBackground);
    int wrong = 0;
    for (int y = 0; y < clipped.height(); ++y) {
        for (int x = 0; x < clipped.width(); ++x)
            wrong += clipped.pixel(x, y) != (shape.contains(QPoint(x, y)) ? first.pixel(x, y) : 0u);
    }
    EXPECT_EQ(wrong, 0);

    ViewEnvironment::setTranslucentWindows(true);
    EXPECT_EQ(paint(body, 1), 1) << "another material, the rest as it was";
    EXPECT_NE(last, first);
    ViewEnvironment::setTranslucentWindows(false);
    EXPECT_EQ(paint(body, 1), 0) << "the first look is still kept";
    EXPECT_EQ(last, first);

    EXPECT_EQ(paint(body, 2), layers) << "another scale";
    EXPECT_EQ(paint(body, 2), 0);
    EXPECT_EQ(paint(body, 1.5), layers);

    body.resize(361, 520);
    EXPECT_EQ(paint(body, 1), layers) << "another size";
    EXPECT_EQ(paint(body, 1), 0);
}

// A closed card lets go of the copies of its earlier sizes; the bound stays for the next opening.
TEST_F(CardBodyCopy, CopiesBeyondWhatIsKeptAreDrawnAgain)
{
    ViewEnvironment::setTranslucentWindows(false);
    OverlayHostingContainerController body(new QWidget);
    constexpr int layers = 4;
    body.resize(361, 300);
    paint(body, 1);
    body.resize(361, 340);
    paint(body, 1);

    Painting::keepOnlyRecent(64 * 1024 * 1024);
    EXPECT_EQ(paint(body, 1), 0) << "within what is kept";
    Painting::keepOnlyRecent(0);
    EXPECT_EQ(paint(body, 1), layers);
    body.resize(361, 300);
    EXPECT_EQ(paint(body, 1), layers);
    EXPECT_EQ(paint(body, 1), 0) << "kept again";
}

// A window that let go of its decoded images lets go of what was scaled from them: a source decoded
// again is another image, so those copies could only wait to be pushed out.
TEST(CachedPaintingTest, ScaledImagesBeyondWhatIsKeptAreScaledAgain)
{
    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&](const QImage &image, const QRectF &rect) {
        const int before = Painting::scaledImages();
        QPainter painter(&canvas);
        Painting::drawImageFit(painter, rect, image);
        return Painting::scaledImages() - before;
    };
    QImage older(400, 300, QImage::Format_ARGB32_Premultiplied);
    older.fill(Qt::red);
    QImage newer(300, 400, QImage::Format_ARGB32_Premultiplied);
    newer.fill(Qt::blue);
    const QRectF thumbnail(0, 0, 58, 58);
    EXPECT_EQ(draw(older, QRectF(0, 0, 120, 120)), 1);
    EXPECT_EQ(draw(older, thumbnail), 1) << "another size";
    EXPECT_EQ(draw(newer, thumbnail), 1);
    EXPECT_EQ(draw(older, thumbnail), 0) << "kept";

    // Room for one thumbnail's copy (58 x 44 pixels of four bytes): the most recently drawn.
    Painting::keepOnlyRecentScaled(58 * 58 * 4);
    EXPECT_EQ(draw(older, thumbnail), 0);
    EXPECT_EQ(draw(newer, thumbnail), 1);
    Painting::keepOnlyRecent(0);
    EXPECT_EQ(draw(newer, thumbnail), 1) << "the card's closing lets go of them too";
    EXPECT_EQ(draw(older, thumbnail), 1);
    EXPECT_EQ(draw(older, thumbnail), 0) << "kept again: the bound is back";
}

} // namespace
} // namespace tallowmark
