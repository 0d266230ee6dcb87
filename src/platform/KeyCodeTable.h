#pragma once

#include <QtGlobal>

#include <optional>

namespace tallowmark {

// Stored shortcuts keep macOS virtual key codes, which name a key by its place on the keyboard.
// This table joins them to Linux input (evdev) codes, which do the same, and through those to X key
// codes (evdev + 8 on every X server with evdev key codes), so a shortcut means the same key
// whatever the keyboard layout. Shared by the hot key, the shortcut recorder and the panels.
namespace KeyCodeTable {

std::optional<int> evdevCode(quint32 macKeyCode);
std::optional<quint32> macKeyCodeFromEvdev(int evdevCode);

std::optional<quint32> xKeyCode(quint32 macKeyCode);
std::optional<quint32> macKeyCodeFromXKeyCode(quint32 xKeyCode);

} // namespace KeyCodeTable

} // namespace tallowmark
