#include "overlay/GlobalShortcutService.h"
#include "platform/linux/X11HotKeyCenter.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/X11TestClient.h"
#include "support/XdoTool.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

using namespace tallowmark;

namespace {

// The X key code of Space on X servers with evdev key codes, as the test display has.
constexpr quint8 spaceKeyCode = 65;

// Counts every press of a key that reaches this program, repeats included.
class KeyPressCounter final : public QAbstractNativeEventFilter {
public:
    explicit KeyPressCounter(quint8 keycode)
        : m_keycode(keycode)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~KeyPressCounter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS
            && reinterpret_cast<const xcb_key_press_event_t *>(event)->detail == m_keycode)
            ++presses;
        return false;
    }

    int presses = 0;

private:
    quint8 m_keycode;
};

class GlobalShortcutX11Test : public testing::Test {
protected:
    void SetUp() override
    {
        m_service.onShortcutPressed = [this] { ++m_calls; };
    }

    InMemoryUserDefaults m_defaults;
    X11HotKeyCenter m_center;
    GlobalShortcutService m_service{m_defaults, m_center};
    int m_calls = 0;
};

} // namespace

TEST_F(GlobalShortcutX11Test, ThePressedShortcutCallsBackOnceEvenWhileHeldDown)
{
    m_service.start();
    ASSERT_TRUE(m_service.isRegistered()) << m_service.registrationStatusText().toStdString();
    EXPECT_EQ(m_service.registrationStatusText(), QStringLiteral("Registered Ctrl+Shift+Space"));

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_calls == 1; }, 10000));
    EXPECT_NE(m_service.lastPressTimestamp(), 0u);

    // Held down, the keyboard repeats the key; the card must not flicker open and shut.
    KeyPressCounter counter(spaceKeyCode);
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+shift+space"), QStringLiteral("sleep"),
                         QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("ctrl+shift+space")}));
    // A later, separate press: once it has arrived, everything before it has been handled.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_calls >= 3; }, 10000));
    EXPECT_GE(counter.presses, 4); // the held key did repeat
    EXPECT_EQ(m_calls, 3);

    // Pressed with Caps Lock and Num Lock on, it is the same shortcut.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock"), QStringLiteral("Num_Lock"),
                         QStringLiteral("ctrl+shift+space"), QStringLiteral("Caps_Lock"), QStringLiteral("Num_Lock")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_calls == 4; }, 10000));
}

TEST_F(GlobalShortcutX11Test, AKeyAnotherProgramHoldsReadsUnavailableAndTheNextOneRegisters)
{
    X11TestClient other;
    ASSERT_TRUE(other.isValid());
    ASSERT_TRUE(other.grabKey(spaceKeyCode, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));

    m_service.start();
    EXPECT_FALSE(m_service.isRegistered());
    EXPECT_EQ(m_service.registrationStatusText(), QStringLiteral("Shortcut unavailable. Choose another shortcut."));
    EXPECT_FALSE(m_center.hasHotKey());

    m_service.updateShortcut(GlobalShortcut{40, 0x900, QStringLiteral("k"), QStringLiteral("K")});
    EXPECT_TRUE(m_service.isRegistered());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_calls == 1; }, 10000));

    m_service.stop();
    EXPECT_EQ(m_service.registrationStatusText(), QStringLiteral("Shortcut not registered."));
}
