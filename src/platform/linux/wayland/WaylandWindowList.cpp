#include "platform/linux/wayland/WaylandWindowList.h"

#include "platform/linux/X11WindowList.h"
#include "platform/linux/wayland/ActiveToplevelSource.h"

namespace tallowmark {

WaylandWindowList::WaylandWindowList(std::unique_ptr<X11WindowList> x11, ActiveToplevelSource *toplevels)
    : m_x11(std::move(x11))
    , m_toplevels(toplevels)
{
}

WaylandWindowList::~WaylandWindowList() = default;

bool WaylandWindowList::isAvailable() const
{
    return m_x11->isAvailable() || m_toplevels != nullptr;
}

std::optional<WindowListEntry> WaylandWindowList::focusedWindow(qint32 processIdentifier)
{
    if (auto window = m_x11->focusedWindow(processIdentifier))
        return window;
    if (processIdentifier != 0 || !m_toplevels)
        return std::nullopt;
    const std::optional<WaylandToplevel> front = m_toplevels->activated();
    if (!front)
        return std::nullopt;
    WindowListEntry entry;
    entry.name = front->title;
    if (!front->appId.isEmpty())
        entry.ownerName = front->appId;
    entry.ownerPID = 0;
    entry.layer = 0;
    return entry;
}

QList<WindowListEntry> WaylandWindowList::windows(qint32 processIdentifier)
{
    return m_x11->windows(processIdentifier);
}

std::optional<QList<WindowListEntry>> WaylandWindowList::onScreenWindows()
{
    return m_x11->onScreenWindows();
}

} // namespace tallowmark
