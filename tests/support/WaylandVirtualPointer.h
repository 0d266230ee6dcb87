#pragma once

#include <QPoint>
#include <QSize>

#include <memory>

namespace tallowmark {

// A pointer of the test's own in the headless sway session, which has none: moved by the
// compositor's virtual pointer protocol, so the compositor treats each move as the user's (enter
// and leave for the windows crossed, focus_follows_mouse). Connects to WAYLAND_DISPLAY.
class WaylandVirtualPointer {
public:
    WaylandVirtualPointer();
    ~WaylandVirtualPointer();

    WaylandVirtualPointer(const WaylandVirtualPointer &) = delete;
    WaylandVirtualPointer &operator=(const WaylandVirtualPointer &) = delete;

    bool isValid() const;
    // Moves to this point of a desktop of this size, and waits until the compositor has it.
    bool moveTo(QPoint point, QSize desktop);

    struct Data;

private:
    std::unique_ptr<Data> d;
};

} // namespace tallowmark
