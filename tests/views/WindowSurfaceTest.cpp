#include "views/Theme.h"
#include "views/ViewEnvironment.h"
#include "views/WindowSurface.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

constexpr Material allMaterials[] = {Material::ultraThin, Material::thin,             Material::regular, Material::thick,
                                     Material::hudWindow, Material::windowBackground, Material::popover};

// Text behind an unblurred translucent fill raises it by (1 - alpha) of its contrast: at most 4 of
// 255 even for white text on black. Where the compositor blurs, the lighter fills stay.
TEST(MaterialFillTest, DenseWithoutBlurLightWithBlurOpaqueWithoutCompositor)
{
    for (const Material material : allMaterials) {
        SCOPED_TRACE(static_cast<int>(material));
        const Tint opaque = Theme::materialFill(material, false);
        const Tint unblurred = Theme::materialFill(material, true, false);
        const Tint blurred = Theme::materialFill(material, true, true);
        EXPECT_EQ(opaque.alpha, 1.0);
        EXPECT_LE((1.0 - unblurred.alpha) * 255, 4.0);
        EXPECT_LT(unblurred.alpha, 1.0);
        EXPECT_LE(blurred.alpha, unblurred.alpha);
        EXPECT_EQ(QColor(unblurred).rgb(), QColor(blurred).rgb()) << "the same colour, only denser";
    }
}

class WindowSurfaceTest : public testing::Test {
protected:
    ~WindowSurfaceTest() override
    {
        ViewEnvironment::setTranslucentWindows(false);
        ViewEnvironment::setBlurBehindWindows(false);
    }
};

// A rounded body of the window's size.
QRegion roundedBody(const QWidget &window)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(window.rect()), 20, 20);
    return QRegion(path.toFillPolygon().toPolygon());
}

// A rounded window's native window is shaped to its body without a compositor and unshaped over one,
// both ways, and follows its size.
TEST_F(WindowSurfaceTest, ARoundedWindowIsShapedOnlyWithoutACompositor)
{
    ViewEnvironment::setTranslucentWindows(false);
    QWidget window;
    WindowSurface::prepare(window);
    const auto body = [&window] { return roundedBody(window); };
    WindowSurface::follow(window, body);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(window.windowHandle());
    const QWindow &shaped = *window.windowHandle();
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(shaped.mask(), body());
    EXPECT_FALSE(shaped.mask().contains(QPoint(0, 0)));

    QSignalSpy changes(&ViewEnvironment::notifier(), &ViewEnvironment::Notifier::windowSurfaceChanged);
    ViewEnvironment::setTranslucentWindows(true);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(shaped.mask().isEmpty());
    window.resize(400, 260);
    EXPECT_TRUE(shaped.mask().isEmpty());

    ViewEnvironment::setTranslucentWindows(false);
    EXPECT_EQ(shaped.mask(), body());
    EXPECT_EQ(shaped.mask().boundingRect(), QRect(0, 0, 400, 260));
    ViewEnvironment::setTranslucentWindows(false);
    EXPECT_EQ(changes.size(), 2) << "no news without a change";

    window.hide();
    window.show();
    EXPECT_EQ(shaped.mask(), body()) << "shown again at its size";
}

// Remembers how the last paint was clipped.
class ClipProbe final : public QWidget {
public:
    QRegion painted;
    int clipRectangles = -1;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painted = event->region();
        clipRectangles = painter.paintEngine()->systemClip().rectCount();
    }
};

// The shape is left to the window system: Qt does not clip the window's painting to its many
// rectangles, which made every fill, glyph and image a draw span by span.
TEST_F(WindowSurfaceTest, AShapedWindowPaintsUnclipped)
{
    ViewEnvironment::setTranslucentWindows(false);
    ClipProbe window;
    WindowSurface::prepare(window);
    WindowSurface::follow(window, [&window] { return roundedBody(window); });
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    EXPECT_EQ(window.painted, QRegion(window.rect()));
    EXPECT_EQ(window.clipRectangles, 1);
}

} // namespace
} // namespace tallowmark
