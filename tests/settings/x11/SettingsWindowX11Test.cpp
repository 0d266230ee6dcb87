// The settings window on a real X display, driven by the keyboard as a user drives it.
#include "settings/SettingsWindowFixture.h"
#include "support/XdoTool.h"

#include "support/QtPrinters.h"

namespace tallowmark {
namespace {

using SettingsWindowX11Test = settingstest::SettingsWindowFixture;

TEST_F(SettingsWindowX11Test, RecordsTheCombinationTypedAndClosesWithCtrlW)
{
    auto &page = pageAt<TriggerSettingsView>(SettingsSection::triggers);
    QWidget &window = controller().window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::mouseClick(&page.recorder(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.recorder().hasFocus(); }));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("shift+k")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return beeps == 1; }));
    EXPECT_TRUE(page.isRecordingShortcut());

    // Ctrl+W while recording is the shortcut asked for, not the window's close command.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+w")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.isRecordingShortcut(); }));
    EXPECT_EQ(shortcut.shortcut(), (GlobalShortcut{13, 0x900, QStringLiteral("w"), QStringLiteral("W")}));
    EXPECT_EQ(hotKeys.registered, (std::pair<quint32, quint32>{13, 0x900}));
    EXPECT_EQ(page.recorder().label(), QStringLiteral("Ctrl+Alt+W"));
    EXPECT_TRUE(window.isVisible());

    // Not recording any more: the same keys change nothing, and Ctrl+W closes the window.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+w")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }));
    EXPECT_EQ(shortcut.shortcut().keyCode, 13u);
    EXPECT_EQ(beeps, 1);
}

TEST_F(SettingsWindowX11Test, TheWindowIsANormalWindowNamedForTheDesktop)
{
    controller().show();
    QWidget &window = controller().window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_FALSE(window.windowFlags().testAnyFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.windowRole(), QStringLiteral("TallowMarkSettingsWindow"));

    // Hidden by closing, shown again where the user left it.
    window.move(window.pos() + QPoint(40, 30));
    const QPoint where = window.pos();
    window.close();
    controller().show(SettingsSection::about);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.pos(), where);
}

} // namespace
} // namespace tallowmark
