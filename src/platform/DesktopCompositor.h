#pragma once

namespace tallowmark {

// Whether a compositing manager runs, so that windows may be translucent. Without one, a translucent
// window shows black where it should show the desktop, so windows paint themselves opaque.
class DesktopCompositor {
public:
    virtual ~DesktopCompositor() = default;

    // Asked afresh on every call: a compositor can start or stop while the program runs.
    virtual bool isRunning() const = 0;

    static DesktopCompositor &shared();
};

} // namespace tallowmark
