#pragma once

#include "platform/WindowList.h"

#include <memory>

namespace tallowmark {

class ActiveToplevelSource;
class X11WindowList;

// Window titles in a Wayland session: X11 windows (Xwayland's) as on X11; the title of a native
// Wayland window in front from the desktop's source, where it has one. A native window answers for
// its process where the source knows it, else for process 0.
class WaylandWindowList final : public WindowList {
public:
    // toplevels: nullptr where the compositor does not list its windows.
    WaylandWindowList(std::unique_ptr<X11WindowList> x11, ActiveToplevelSource *toplevels);
    ~WaylandWindowList() override;

    bool isAvailable() const override;
    std::optional<WindowListEntry> focusedWindow(qint32 processIdentifier) override;
    QList<WindowListEntry> windows(qint32 processIdentifier) override;
    std::optional<QList<WindowListEntry>> onScreenWindows() override;

private:
    std::unique_ptr<X11WindowList> m_x11;
    ActiveToplevelSource *m_toplevels;
};

} // namespace tallowmark
