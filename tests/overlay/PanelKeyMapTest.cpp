#include "overlay/PanelKeyMap.h"

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(PanelKeyMapTest, Table)
{
    constexpr auto ctrl = Qt::ControlModifier;
    constexpr auto shift = Qt::ShiftModifier;
    constexpr auto alt = Qt::AltModifier;
    struct Case {
        const char *name;
        PanelKeyPress press;
        PanelKeyAction expected;
    };
    const Case cases[] = {
        {"Ctrl+O", {Qt::Key_O, ctrl}, PanelKeyAction::toggleExpansion},
        {"Ctrl+F", {Qt::Key_F, ctrl}, PanelKeyAction::focusSearch},
        {"Ctrl+N", {Qt::Key_N, ctrl}, PanelKeyAction::focusInput},
        {"Ctrl+D", {Qt::Key_D, ctrl}, PanelKeyAction::openDashboard},
        {"Ctrl+Backspace archives", {Qt::Key_Backspace, ctrl}, PanelKeyAction::archiveSelected},
        {"Backspace alone edits text", {Qt::Key_Backspace, {}}, PanelKeyAction::none},
        {"Ctrl+X", {Qt::Key_X, ctrl}, PanelKeyAction::cut},
        {"Ctrl+C", {Qt::Key_C, ctrl}, PanelKeyAction::copy},
        {"Ctrl+V", {Qt::Key_V, ctrl}, PanelKeyAction::paste},
        {"Ctrl+A", {Qt::Key_A, ctrl}, PanelKeyAction::selectAll},
        {"Ctrl+Z", {Qt::Key_Z, ctrl}, PanelKeyAction::undo},
        {"Ctrl+Shift+Z", {Qt::Key_Z, ctrl | shift}, PanelKeyAction::redo},
        {"Ctrl+Shift+O", {Qt::Key_O, ctrl | shift}, PanelKeyAction::none},
        {"Ctrl+Alt+O", {Qt::Key_O, ctrl | alt}, PanelKeyAction::none},
        {"Ctrl+O with Caps Lock", {Qt::Key_O, ctrl, true}, PanelKeyAction::none},
        {"Ctrl+V with Caps Lock", {Qt::Key_V, ctrl, true}, PanelKeyAction::none},
        {"Ctrl+Super+O", {Qt::Key_O, ctrl | Qt::MetaModifier}, PanelKeyAction::none},
        {"Ctrl+keypad key", {Qt::Key_O, ctrl | Qt::KeypadModifier}, PanelKeyAction::none},
        {"O alone", {Qt::Key_O, {}}, PanelKeyAction::none},
        {"Ctrl+Shift+C", {Qt::Key_C, ctrl | shift}, PanelKeyAction::none},
        {"Ctrl+Y", {Qt::Key_Y, ctrl}, PanelKeyAction::none},
        {"Escape", {Qt::Key_Escape, {}}, PanelKeyAction::escape},
        {"Shift+Escape", {Qt::Key_Escape, shift}, PanelKeyAction::escape},
        {"Escape with Caps Lock", {Qt::Key_Escape, {}, true}, PanelKeyAction::escape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyPanelKey(c.press), c.expected);
    }
}

TEST(PanelKeyMapTest, EscapeIsNoKeyEquivalent)
{
    EXPECT_FALSE(isPanelKeyEquivalent(PanelKeyAction::escape));
    EXPECT_FALSE(isPanelKeyEquivalent(PanelKeyAction::none));
    EXPECT_TRUE(isPanelKeyEquivalent(PanelKeyAction::paste));
    EXPECT_TRUE(isPanelKeyEquivalent(PanelKeyAction::archiveSelected));
}
