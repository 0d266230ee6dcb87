#include "platform/linux/X11DesktopCompositor.h"
#include "support/X11TestClient.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

// The virtual display runs a window manager without a compositor; a compositor is whoever owns the
// screen's compositing selection, and ours sees it from the next question on.
TEST(X11DesktopCompositorTest, RunsWhileSomeoneOwnsTheCompositingSelection)
{
    X11DesktopCompositor compositor;
    EXPECT_FALSE(compositor.isRunning());
    {
        X11TestClient compositingManager;
        ASSERT_TRUE(compositingManager.isValid());
        ASSERT_TRUE(compositingManager.claimCompositorSelection());
        EXPECT_TRUE(compositor.isRunning());
    }
    // The server lets the selection go once it has seen the owner's connection close.
    EXPECT_TRUE(QTest::qWaitFor([&compositor] { return !compositor.isRunning(); }, 10000));
}

// The compositor's coming and going is told as it happens, through the selection's XFixes events,
// once each way.
TEST(X11DesktopCompositorTest, TellsWhenACompositorStartsAndStops)
{
    X11DesktopCompositor compositor;
    QSignalSpy changes(&compositor, &DesktopCompositor::runningChanged);
    {
        X11TestClient compositingManager;
        ASSERT_TRUE(compositingManager.claimCompositorSelection());
        ASSERT_TRUE(QTest::qWaitFor([&changes] { return changes.size() == 1; }, 10000));
        EXPECT_TRUE(changes.at(0).at(0).toBool());
    }
    ASSERT_TRUE(QTest::qWaitFor([&changes] { return changes.size() == 2; }, 10000));
    EXPECT_FALSE(changes.at(1).at(0).toBool());
    EXPECT_FALSE(compositor.offersBlurBehind()) << "nothing announces blur on this desktop";
}
