#pragma once

#include <QString>

#include <memory>

namespace tallowmark {

// A keyboard of the test's own in the headless Wayland session, which has none: keys go through the
// compositor's virtual keyboard protocol to the window it gives the keyboard, as a user's keys do.
// It carries the US layout Xwayland starts with, so an X11 window reads each key as typed even where
// Xwayland keeps its own layout. Connects to WAYLAND_DISPLAY.
class WaylandVirtualKeyboard {
public:
    WaylandVirtualKeyboard();
    ~WaylandVirtualKeyboard();

    WaylandVirtualKeyboard(const WaylandVirtualKeyboard &) = delete;
    WaylandVirtualKeyboard &operator=(const WaylandVirtualKeyboard &) = delete;

    bool isValid() const;
    // Types the text (characters of the US layout; Shift where they need it), then Return; true once
    // the compositor has taken every key.
    bool typeLine(const QString &text);

    struct Data;

private:
    bool tap(quint32 keysym);

    std::unique_ptr<Data> d;
};

} // namespace tallowmark
