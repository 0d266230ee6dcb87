#include "overlay/PanelKeyMap.h"

namespace tallowmark {

namespace {

constexpr Qt::KeyboardModifiers consideredModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
    | Qt::MetaModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier;

struct Row {
    bool withShift;
    int key;
    PanelKeyAction action;
};

// First matching row wins; the card's shortcuts come before standard editing.
constexpr Row rows[] = {
    {false, Qt::Key_O, PanelKeyAction::toggleExpansion},
    {false, Qt::Key_F, PanelKeyAction::focusSearch},
    {false, Qt::Key_N, PanelKeyAction::focusInput},
    {false, Qt::Key_D, PanelKeyAction::openDashboard},
    {false, Qt::Key_Backspace, PanelKeyAction::archiveSelected},
    {true, Qt::Key_Z, PanelKeyAction::redo},
    {false, Qt::Key_X, PanelKeyAction::cut},
    {false, Qt::Key_C, PanelKeyAction::copy},
    {false, Qt::Key_V, PanelKeyAction::paste},
    {false, Qt::Key_A, PanelKeyAction::selectAll},
    {false, Qt::Key_Z, PanelKeyAction::undo},
};

} // namespace

PanelKeyAction classifyPanelKey(const PanelKeyPress &press)
{
    if (press.key == Qt::Key_Escape)
        return PanelKeyAction::escape;
    if (press.capsLock)
        return PanelKeyAction::none;
    const Qt::KeyboardModifiers modifiers = press.modifiers & consideredModifiers;
    for (const Row &row : rows) {
        const Qt::KeyboardModifiers wanted =
            row.withShift ? (Qt::ControlModifier | Qt::ShiftModifier) : Qt::KeyboardModifiers(Qt::ControlModifier);
        if (row.key == press.key && modifiers == wanted)
            return row.action;
    }
    return PanelKeyAction::none;
}

bool isPanelKeyEquivalent(PanelKeyAction action)
{
    return action != PanelKeyAction::none && action != PanelKeyAction::escape;
}

} // namespace tallowmark
