#include "overlay/ScreenLocator.h"
#include "support/FakePointerAndScreens.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

ScreenGeometry screen(const char *name, QRectF frame)
{
    return {QString::fromLatin1(name), frame, frame};
}

// Qt's coordinates, y downwards; screens aligned at their tops as X desktops lay them out.
const ScreenGeometry left = screen("left", QRectF(0, 0, 1440, 900));
const ScreenGeometry right = screen("right", QRectF(1440, 0, 1920, 1080));
const ScreenGeometry twin = screen("twin", QRectF(1440, 0, 1440, 900));

} // namespace

TEST(ScreenLocatorTest, ChoosesTheScreenHoldingThePointStablyAtEdgesAndGaps)
{
    struct Case {
        const char *name;
        QList<ScreenGeometry> screens;
        QPointF point;
        const char *expected;
    };
    const Case cases[] = {
        {"inside", {left}, QPointF(10, 10), "left"},
        {"on the far bottom edge", {left}, QPointF(100, 900), "left"},
        {"on the far right edge", {left}, QPointF(1440, 100), "left"},
        {"0.4 beyond the outer edge", {left}, QPointF(-0.4, 100), "left"},
        {"0.6 beyond, by nearness", {left}, QPointF(-0.6, 100), "left"},
        {"near a shared edge, more of the square on the left", {left, right}, QPointF(1439.8, 100), "left"},
        {"near a shared edge, more of the square on the right", {left, right}, QPointF(1440.2, 100), "right"},
        {"on a shared edge, equal shares: the first listed", {left, twin}, QPointF(1440, 100), "left"},
        {"on a shared edge, equal shares, other order", {twin, left}, QPointF(1440, 100), "twin"},
        {"in the gap below the shorter screen", {left, right}, QPointF(1430, 1000), "right"},
        {"far below both, nearer the left", {left, right}, QPointF(100, 2000), "left"},
        {"equally near both: the first listed", {left, screen("below", QRectF(0, 1000, 1440, 900))}, QPointF(50, 950), "left"},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::optional<ScreenGeometry> found = ScreenLocator::screen(testCase.point, testCase.screens);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->name, QString::fromLatin1(testCase.expected));
    }
    EXPECT_FALSE(ScreenLocator::screen(QPointF(0, 0), QList<ScreenGeometry>{}).has_value());
}

TEST(ScreenLocatorTest, ActiveScreenIsUnderThePointerElseMainElseFirstElseNone)
{
    FakePointerAndScreens platform;
    platform.attached = {left, right};
    platform.main = right;
    platform.pointer = QPointF(100, 100);
    EXPECT_EQ(ScreenLocator::activeScreen(platform), left);

    // A lone screen holds whatever the pointer is nearest: it is not asked for.
    platform.attached = {right};
    const int reads = platform.pointerReads;
    EXPECT_EQ(ScreenLocator::activeScreen(platform), right);
    EXPECT_EQ(platform.pointerReads, reads);

    platform.attached.clear();
    EXPECT_EQ(ScreenLocator::activeScreen(platform), right);

    // Nothing attached: nowhere to place a panel, said plainly instead of inventing a screen.
    platform.main.reset();
    EXPECT_FALSE(ScreenLocator::activeScreen(platform).has_value());
}
