#include "platform/linux/X11WindowList.h"

#include "platform/linux/X11AppIdentity.h"
#include "platform/linux/X11Session.h"

namespace tallowmark {

X11WindowList::X11WindowList()
    : m_session(X11Session::shared())
{
}

bool X11WindowList::isAvailable() const
{
    return m_session != nullptr;
}

WindowListEntry X11WindowList::entry(quint32 window, bool withPlacement)
{
    WindowListEntry result;
    result.windowNumber = window;
    result.name = m_session->title(window);
    const X11WindowFacts facts = m_session->facts(window);
    result.ownerPID = facts.pid;
    if (!facts.wmClassClass.isEmpty())
        result.ownerName = facts.wmClassClass;
    else if (facts.pid)
        result.ownerName = X11AppIdentity::processName(*facts.pid);
    if (withPlacement)
        result.layer = m_session->placement(window).layer;
    return result;
}

std::optional<WindowListEntry> X11WindowList::focusedWindow(qint32 processIdentifier)
{
    if (!m_session || m_session->knownNoneActive())
        return std::nullopt;
    const X11Session::Front front = m_session->front();
    const quint32 active = front.activeWindow;
    if (active == 0)
        return std::nullopt;
    // As for the app in front: a window the window manager does not list and that names no app (some
    // Xwayland servers' own helper) is no focused window, and its empty title is nobody's.
    const QList<quint32> &clients = front.clientWindows;
    if (!X11AppIdentity::namesApplication(m_session->facts(active), clients.isEmpty() || clients.contains(active)))
        return std::nullopt;
    WindowListEntry focused = entry(active, false);
    // A window that names no process belongs to the application the workspace reported as process 0.
    if (focused.ownerPID.value_or(0) != processIdentifier)
        return std::nullopt;
    focused.frame = m_session->frame(active);
    return focused;
}

QList<WindowListEntry> X11WindowList::windows(qint32 processIdentifier)
{
    QList<WindowListEntry> result;
    if (!m_session)
        return result;
    const QList<quint32> stacking = m_session->clientWindows();
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        WindowListEntry window = entry(*it, false);
        if (window.ownerPID == processIdentifier)
            result.append(window);
    }
    return result;
}

std::optional<QList<WindowListEntry>> X11WindowList::onScreenWindows()
{
    if (!m_session)
        return std::nullopt;
    QList<WindowListEntry> result;
    const QList<quint32> stacking = m_session->clientWindows();
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        const X11WindowPlacement placement = m_session->placement(*it);
        if (!placement.viewable || placement.desktop)
            continue;
        WindowListEntry window = entry(*it, false);
        window.layer = placement.layer;
        result.append(window);
    }
    return result;
}

} // namespace tallowmark
