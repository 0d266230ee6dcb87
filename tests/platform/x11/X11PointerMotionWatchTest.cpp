#include "platform/linux/X11PointerMotionWatch.h"
#include "platform/linux/X11PointerQuery.h"
#include "support/XdoTool.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(X11PointerMotionWatchTest, ReportsTheNextMotionOnceThenStopsListening)
{
    X11PointerMotionWatch watch;
    ASSERT_TRUE(watch.isAvailable());
    QSignalSpy moved(&watch, &PointerMotionWatch::pointerMoved);
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100")}));

    watch.watchForNextMotion();
    EXPECT_TRUE(watch.isWatching());
    // Relative moves come from a pointer device, as a hand on the mouse does; xdotool's absolute moves
    // are warps, which input devices never see.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("20"), QStringLiteral("10"),
                         QStringLiteral("mousemove_relative"), QStringLiteral("20"), QStringLiteral("10")}));
    ASSERT_TRUE(moved.wait(10000));
    EXPECT_FALSE(watch.isWatching());

    // Motion while nobody watches is not reported; the next watch reports the next motion only.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("20"), QStringLiteral("10")}));
    watch.watchForNextMotion();
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("20"), QStringLiteral("10")}));
    ASSERT_TRUE(moved.wait(10000));
    EXPECT_EQ(moved.count(), 2);
}

// A push against a watched stretch of the screen's edge is reported, and the pointer stays where the
// edge alone would hold it; pushes are not reported once the stretches are let go.
TEST(X11PointerMotionWatchTest, ReportsPushesAgainstTheWatchedEdgesUntilLetGo)
{
    X11PointerMotionWatch watch;
    ASSERT_TRUE(watch.isAvailable());
    QSignalSpy pushed(&watch, &PointerMotionWatch::pointerPushedAgainstEdge);
    ASSERT_TRUE(watch.watchEdges({{Qt::LeftEdge, QLine(0, 0, 0, 100)}, {Qt::TopEdge, QLine(0, 0, 100, 0)}}));

    // Thrown past the corner, as a hand does: the last step crosses the left edge within the stretch.
    const auto throwIntoTheCorner = [] {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("40"), QStringLiteral("30"),
                        QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("-60"),
                        QStringLiteral("-40")});
    };
    ASSERT_TRUE(throwIntoTheCorner());
    ASSERT_TRUE(pushed.wait(10000));
    EXPECT_EQ(X11PointerQuery().pointer(), QPoint(0, 0));

    ASSERT_TRUE(watch.watchEdges({}));
    pushed.clear();
    ASSERT_TRUE(throwIntoTheCorner());
    EXPECT_FALSE(pushed.wait(500));
    EXPECT_EQ(X11PointerQuery().pointer(), QPoint(0, 0));
}
