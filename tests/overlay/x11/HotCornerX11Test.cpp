#include "overlay/HotCornerService.h"
#include "platform/linux/QtPointerAndScreens.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/X11PointerMotionWatch.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/XdoTool.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

// The hot corner on the test display (1920 x 1080): far from the corner the window thread leaves the
// pointer to the looks the X server times, which wait by themselves while it stands still, and the
// pointer's next motion, reported by the X server, brings the corner back.
TEST(HotCornerX11Test, ASleepingCornerWakesOnPointerMotionAndFires)
{
    InMemoryUserDefaults defaults;
    QtPointerAndScreens pointerAndScreens;
    X11PointerMotionWatch motionWatch;
    SystemClock clock;
    ASSERT_TRUE(motionWatch.isAvailable());

    HotCornerService service(defaults, pointerAndScreens, motionWatch, clock);
    QList<HotCornerActivation> activations;
    service.onTrigger = [&](const HotCornerActivation &activation) { activations.append(activation); };

    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("540")}));
    service.startMonitoring();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.looksByItsOwnTimer(); }, 10000));
    EXPECT_TRUE(service.isPolling());
    EXPECT_FALSE(motionWatch.isWatching());

    // A relative move, as a hand on the mouse makes, pushed into the bottom-right corner.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("3000"), QStringLiteral("3000")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, 10000));
    EXPECT_EQ(activations.first().corner, HotCorner::bottomRight);
    EXPECT_EQ(activations.first().screen.frame, QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(activations.first().cursorLocation, QPointF(1919, 1079));
    service.stopMonitoring();
}
