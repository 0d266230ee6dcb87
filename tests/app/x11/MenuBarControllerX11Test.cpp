#include "app/MenuBarController.h"
#include "overlay/GlobalShortcutService.h"
#include "support/FakeHotKeyCenter.h"
#include "support/InMemoryUserDefaults.h"
#include "support/XdoTool.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

// The status item in the test display's tray (trayer): it docks, a left click toggles the card and a
// right click opens the menu.
TEST(MenuBarControllerX11Test, DocksInTheTrayAndAnswersClicks)
{
    InMemoryUserDefaults defaults;
    FakeHotKeyCenter center;
    GlobalShortcutService shortcuts(defaults, center);
    int toggles = 0;
    MenuBarController controller(shortcuts, {{}, [&] { ++toggles; }, {}, {}, {}, {}});

    // Until the tray takes it in, the icon's window stands unmapped at the origin.
    const auto docked = [&] {
        const QRect geometry = controller.statusItem().geometry();
        return !geometry.isEmpty() && geometry.topLeft() != QPoint(0, 0);
    };
    ASSERT_TRUE(QTest::qWaitFor(docked, 5000));
    const QPoint centre = controller.statusItem().geometry().center();
    const QString x = QString::number(centre.x());
    const QString y = QString::number(centre.y());

    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), x, y, QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggles == 1; }, 10000));
    EXPECT_FALSE(controller.statusMenu().isVisible());

    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), x, y, QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.statusMenu().isVisible(); }, 10000));
    controller.statusMenu().close();
    EXPECT_EQ(toggles, 1);
}
