#include "platform/linux/wayland/PortalHotKeyCenter.h"
#include "support/FakeGlobalShortcutsPortal.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

constexpr quint32 space = 49;
constexpr quint32 commandShift = 0x300;

// Each test runs on a private session bus of its own (dbus-run-session), where only the test's
// fake portal answers.
class PortalHotKeyCenterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()); }
};

} // namespace

TEST_F(PortalHotKeyCenterTest, WithoutThePortalTheKeyboardIsUnavailable)
{
    PortalHotKeyCenter center(QDBusConnection::sessionBus());
    EXPECT_EQ(center.installEventHandler(), HotKeyCenter::keyboardUnavailable);
    EXPECT_FALSE(center.hasEventHandler());
    EXPECT_EQ(center.registerHotKey(space, commandShift), HotKeyCenter::noEventHandler);
}

TEST_F(PortalHotKeyCenterTest, PreferredTriggerNamesTheStoredCombinationAsTheDesktopWritesIt)
{
    const struct {
        quint32 keyCode;
        quint32 modifiers;
        const char *trigger;
    } cases[] = {
        {space, commandShift, "CTRL+SHIFT+space"},
        {40, 0x900, "CTRL+ALT+k"},
        {96, 0x1000, "LOGO+F5"},
        {0xFFFF, commandShift, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trigger);
        EXPECT_EQ(PortalHotKeyCenter::preferredTrigger(c.keyCode, c.modifiers), QString::fromLatin1(c.trigger));
    }
}

TEST_F(PortalHotKeyCenterTest, BindsTheCardsShortcutThroughThePortalAndFollowsItsPresses)
{
    FakeGlobalShortcutsPortal portal;
    ASSERT_TRUE(portal.isValid());
    PortalHotKeyCenter center(QDBusConnection::sessionBus());
    QSignalSpy pressed(&center, &HotKeyCenter::hotKeyPressed);
    QSignalSpy answered(&center, &PortalHotKeyCenter::bindingAnswered);

    ASSERT_EQ(center.installEventHandler(), HotKeyCenter::noError);
    ASSERT_EQ(center.registerHotKey(space, commandShift), HotKeyCenter::noError);
    EXPECT_TRUE(center.hasHotKey());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 1; }, 5000));
    EXPECT_TRUE(answered.first().value(0).toBool());
    EXPECT_TRUE(center.isBound());
    const QList<PortalShortcut> bound = portal.boundShortcuts();
    ASSERT_EQ(bound.size(), 1);
    EXPECT_EQ(bound.first().id, QStringLiteral("toggle-card"));
    EXPECT_EQ(bound.first().properties.value(QStringLiteral("preferred_trigger")).toString(),
              QStringLiteral("CTRL+SHIFT+space"));
    EXPECT_FALSE(bound.first().properties.value(QStringLiteral("description")).toString().isEmpty());

    // A press of ours counts; another id or another program's session does not.
    portal.press(QStringLiteral("toggle-card"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.count() == 1; }, 5000));
    portal.press(QStringLiteral("something-else"));
    portal.press(QStringLiteral("toggle-card"), QStringLiteral("/org/freedesktop/portal/desktop/session/other/s1"));
    portal.press(QStringLiteral("toggle-card"));
    // Signals from one sender arrive in order: once the last press is in, the two before it are too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.count() >= 2; }, 5000));
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(center.lastPressTimestamp(), 0u);

    // A new combination is bound in the same session; given back, presses are dropped.
    ASSERT_EQ(center.registerHotKey(40, 0x900), HotKeyCenter::noError);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 2; }, 5000));
    EXPECT_EQ(portal.bindCount(), 2);
    EXPECT_EQ(portal.boundShortcuts().value(0).properties.value(QStringLiteral("preferred_trigger")).toString(),
              QStringLiteral("CTRL+ALT+k"));
    center.unregisterHotKey();
    portal.press(QStringLiteral("toggle-card"));
    ASSERT_EQ(center.registerHotKey(space, commandShift), HotKeyCenter::noError);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 3; }, 5000));
    portal.press(QStringLiteral("toggle-card"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressed.count() >= 3; }, 5000));
    EXPECT_EQ(pressed.count(), 3);
}

TEST_F(PortalHotKeyCenterTest, ABindingTheUserCancelsIsAnswered)
{
    FakeGlobalShortcutsPortal portal(1);
    ASSERT_TRUE(portal.isValid());
    PortalHotKeyCenter center(QDBusConnection::sessionBus());
    QSignalSpy answered(&center, &PortalHotKeyCenter::bindingAnswered);
    ASSERT_EQ(center.installEventHandler(), HotKeyCenter::noError);
    ASSERT_EQ(center.registerHotKey(space, commandShift), HotKeyCenter::noError);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 1; }, 5000));
    EXPECT_FALSE(answered.first().value(0).toBool());
    EXPECT_FALSE(center.isBound());
}
