#include "views/Theme.h"
#include "views/ViewEnvironment.h"
#include "views/WindowSurface.h"

#include <QPainterPath>
#include <QSignalSpy>
#include <QWidget>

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

// A rounded window is shaped to its body without a compositor and unshaped over one, both ways, and
// follows its size.
TEST_F(WindowSurfaceTest, ARoundedWindowIsShapedOnlyWithoutACompositor)
{
    ViewEnvironment::setTranslucentWindows(false);
    QWidget window;
    WindowSurface::prepare(window);
    const auto body = [&window] {
        QPainterPath path;
        path.addRoundedRect(QRectF(window.rect()), 20, 20);
        return QRegion(path.toFillPolygon().toPolygon());
    };
    WindowSurface::follow(window, body);
    window.resize(300, 200);
    window.show();
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.mask(), body());
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));

    QSignalSpy changes(&ViewEnvironment::notifier(), &ViewEnvironment::Notifier::windowSurfaceChanged);
    ViewEnvironment::setTranslucentWindows(true);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(window.mask().isEmpty());
    window.resize(400, 260);
    EXPECT_TRUE(window.mask().isEmpty());

    ViewEnvironment::setTranslucentWindows(false);
    EXPECT_EQ(window.mask(), body());
    EXPECT_EQ(window.mask().boundingRect(), QRect(0, 0, 400, 260));
    ViewEnvironment::setTranslucentWindows(false);
    EXPECT_EQ(changes.size(), 2) << "no news without a change";
}

} // namespace
} // namespace tallowmark
