#pragma once

#include <QPoint>

#include <memory>
#include <optional>

namespace tallowmark {

// Reads the pointer's place on a connection to the X server of its own. Qt's own read waits for
// Qt's event thread to hand the answer over, which wakes its threads once or twice more on every
// read; here the reading thread alone waits for the answer.
class X11PointerQuery final {
public:
    X11PointerQuery();
    ~X11PointerQuery();
    X11PointerQuery(const X11PointerQuery &) = delete;
    X11PointerQuery &operator=(const X11PointerQuery &) = delete;

    // In the root window's pixels; none when the server cannot be asked (not on X11, connection lost).
    std::optional<QPoint> pointer();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallowmark
