#include "app/AppDelegate.h"
#include "support/FakeDesktopPortal.h"
#include "support/InMemoryUserDefaults.h"
#include "views/ViewEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

// The real start-up on the test's private session bus (dbus-run-session), where a portal of the
// test's own speaks for the desktop.
TEST(AppDelegateMotionTest, TheViewsFollowTheDesktopsWishForReducedMotion)
{
    const QString group = QStringLiteral("org.gnome.desktop.interface");
    const QString key = QStringLiteral("enable-animations");
    InMemoryUserDefaults defaults;
    defaults.installAsStandard();
    FakeDesktopPortal portal;
    ASSERT_TRUE(portal.isValid());
    portal.setSetting(group, key, false);
    ViewEnvironment::setMotionEnabled(true);

    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    // The whole start-up comes first: a sanitized build on a loaded machine took over five seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !ViewEnvironment::motionEnabled(); }, 20000));
    portal.changeSetting(group, key, true);
    EXPECT_TRUE(QTest::qWaitFor([] { return ViewEnvironment::motionEnabled(); }));

    delegate.applicationWillTerminate();
    ViewEnvironment::setMotionEnabled(false);
}
