#include "platform/linux/wayland/WaylandWindowList.h"

#include "platform/linux/X11WindowList.h"
#include "platform/linux/wayland/ActiveToplevelSource.h"

#include <algorithm>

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
    if (!m_toplevels)
        return std::nullopt;
    const std::optional<WaylandToplevel> front = m_toplevels->activated();
    // A window the source knows by its process answers for that process, others for process 0.
    if (!front || processIdentifier != std::max(front->processId, 0))
        return std::nullopt;
    WindowListEntry entry;
    entry.name = front->title;
    if (!front->appId.isEmpty())
        entry.ownerName = front->appId;
    entry.ownerPID = std::max(front->processId, 0);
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
