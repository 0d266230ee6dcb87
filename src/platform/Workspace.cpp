#include "platform/Workspace.h"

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

} // namespace tallowmark
