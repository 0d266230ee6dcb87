#include "platform/linux/X11DesktopCompositor.h"
#include "support/X11TestClient.h"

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
    EXPECT_TRUE(QTest::qWaitFor([&compositor] { return !compositor.isRunning(); }, 2000));
}
