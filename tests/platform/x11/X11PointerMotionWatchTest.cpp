#include "platform/linux/X11PointerMotionWatch.h"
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
