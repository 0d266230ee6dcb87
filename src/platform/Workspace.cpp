#include "platform/Workspace.h"

#include "platform/DesktopSession.h"
#include "platform/ProcessWide.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/wayland/ActiveToplevelSource.h"
#include "platform/linux/wayland/WaylandWorkspace.h"

namespace tallowmark {

QList<RunningApplication> Workspace::runningApplications(const QString &bundleIdentifier)
{
    QList<RunningApplication> matching;
    const QList<RunningApplication> all = runningApplications();
    for (const RunningApplication &application : all) {
        if (application.bundleIdentifier == bundleIdentifier)
            matching.append(application);
    }
    return matching;
}

Workspace &Workspace::shared()
{
    return processWide<Workspace>([]() -> Workspace * {
        if (DesktopSession::current().isWayland())
            return new WaylandWorkspace(std::make_unique<X11Workspace>(), ActiveToplevelSource::shared());
        return new X11Workspace;
    });
}

} // namespace tallowmark

#include "moc_Workspace.cpp"
