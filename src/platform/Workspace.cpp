#include "platform/Workspace.h"

#include "platform/ProcessWide.h"
#include "platform/linux/X11Workspace.h"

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
    return processWide<Workspace>([] { return new X11Workspace; });
}

} // namespace tallowmark
