#pragma once

#include "overlay/GlobalShortcut.h"

#include <functional>
#include <optional>

class QKeyEvent;

namespace tallowmark {

// What a key press does to the shortcut recorder. Only a recorder that is recording takes a key:
// Escape ends the recording, a combination with Ctrl, Alt or Super becomes the new shortcut, and
// any other key (Shift alone, no modifier, a key the stored form cannot name) is refused with a
// beep. Modifier keys on their own and repeats of a held key do nothing.
namespace ShortcutRecorder {

enum class Outcome { recorded, cancelled, refused, ignored };

struct Result {
    Outcome outcome = Outcome::ignored;
    std::optional<GlobalShortcut> shortcut;

    bool operator==(const Result &) const = default;
};

// The press in the stored form: the key by its place on the keyboard (from the X key code), the
// modifiers, the key's characters without Ctrl, Alt and Super. Nothing for a key the stored form
// cannot name.
std::optional<RecordedKeyEvent> recordedKeyEvent(const QKeyEvent &event);

Result handle(const QKeyEvent &event, bool recording, const std::function<void()> &beep);

} // namespace ShortcutRecorder

} // namespace tallowmark
