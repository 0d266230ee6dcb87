#pragma once

#include <Qt>

namespace tallowmark {

// What a key press in a floating panel of ours asks for. Ctrl stands where the Command key stood.
enum class PanelKeyAction {
    none,
    escape,
    // Shortcuts of the card, decided before the focused text field sees the key.
    toggleExpansion, // Ctrl+O
    focusSearch,     // Ctrl+F
    focusInput,      // Ctrl+N
    openDashboard,   // Ctrl+D
    archiveSelected, // Ctrl+Backspace
    // Standard editing, sent to the focused text field explicitly.
    cut,
    copy,
    paste,
    selectAll,
    undo,
    redo,
};

struct PanelKeyPress {
    int key = 0; // Qt::Key; a letter key reports its capital whatever Shift says
    Qt::KeyboardModifiers modifiers;
    bool capsLock = false;
};

// Shortcuts need exactly Ctrl (or Ctrl+Shift for redo) among Shift, Ctrl, Alt, Super, AltGr, the
// keypad flag and Caps Lock, so Ctrl+O with Caps Lock on or Ctrl+Alt+O is no shortcut. Escape counts
// with any modifiers.
PanelKeyAction classifyPanelKey(const PanelKeyPress &press);

// Whether the action is one of the card's shortcuts or standard editing (decided before the focused
// field sees the key), as opposed to Escape (which the field may take first).
bool isPanelKeyEquivalent(PanelKeyAction action);

} // namespace tallowmark
