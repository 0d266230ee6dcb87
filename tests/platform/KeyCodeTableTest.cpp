#include "platform/KeyCodeTable.h"

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(KeyCodeTableTest, JoinsMacKeyCodesToEvdevAndXKeyCodesByPlace)
{
    struct Case {
        const char *name;
        quint32 mac;
        int evdev;
    };
    const Case cases[] = {
        {"A", 0, 30}, {"K", 40, 37}, {"Space", 49, 57}, {"Return", 36, 28}, {"Escape", 53, 1},
        {"Backspace", 51, 14}, {"Forward Delete", 117, 111}, {"Help / Insert", 114, 110}, {"F1", 122, 59},
        {"F5", 96, 63}, {"keypad Enter", 76, 96}, {"left arrow", 123, 105}, {"ISO section", 10, 86}, {"grave", 50, 41},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(KeyCodeTable::evdevCode(testCase.mac), testCase.evdev);
        EXPECT_EQ(KeyCodeTable::macKeyCodeFromEvdev(testCase.evdev), testCase.mac);
        EXPECT_EQ(KeyCodeTable::xKeyCode(testCase.mac), quint32(testCase.evdev + 8));
        EXPECT_EQ(KeyCodeTable::macKeyCodeFromXKeyCode(quint32(testCase.evdev + 8)), testCase.mac);
    }
    // Modifier keys are never a shortcut's key; X key codes start at 8.
    EXPECT_FALSE(KeyCodeTable::evdevCode(55).has_value());
    EXPECT_FALSE(KeyCodeTable::macKeyCodeFromXKeyCode(7).has_value());
    EXPECT_FALSE(KeyCodeTable::macKeyCodeFromXKeyCode(37).has_value()); // left Ctrl

    // Every key maps back to itself, and no two keys share a code.
    for (quint32 mac = 0; mac < 256; ++mac) {
        if (const std::optional<quint32> x = KeyCodeTable::xKeyCode(mac)) {
            EXPECT_EQ(KeyCodeTable::macKeyCodeFromXKeyCode(*x), mac) << mac;
        }
    }
}
