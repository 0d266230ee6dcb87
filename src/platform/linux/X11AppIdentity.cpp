#include "platform/linux/X11AppIdentity.h"

#include <QFile>
#include <QFileInfo>

namespace tallowmark::X11AppIdentity {

namespace {

std::optional<DesktopEntry> matchEntry(const X11WindowFacts &facts, DesktopEntryIndex &index)
{
    QString kdeId = facts.kdeDesktopFile;
    if (kdeId.endsWith(QLatin1String(".desktop")))
        kdeId.chop(int(qstrlen(".desktop")));
    for (const QString &id : {facts.gtkApplicationId, kdeId}) {
        if (auto entry = index.entryForId(id))
            return entry;
    }
    if (auto entry = index.entryForStartupWMClass(facts.wmClassClass))
        return entry;
    for (const QString &name : {facts.wmClassClass, facts.wmClassInstance}) {
        if (auto entry = index.entryForId(name.toLower()))
            return entry;
    }
    return std::nullopt;
}

} // namespace

QString processName(qint32 pid)
{
    if (pid <= 0)
        return {};
    QFile file(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString processExecutable(qint32 pid)
{
    if (pid <= 0)
        return {};
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

RunningApplication resolve(const X11WindowFacts &facts, DesktopEntryIndex &index, const OwnProcess &own,
                           std::optional<DesktopEntry> *matchedEntry)
{
    RunningApplication application;
    application.processIdentifier = facts.pid.value_or(0);

    // Our own windows carry our own identity whatever their class says, so that they are never
    // mistaken for another application.
    if (facts.pid && *facts.pid == own.pid && own.pid > 0) {
        application.localizedName = own.name;
        application.bundleIdentifier = own.bundleIdentifier;
        if (!own.bundlePath.isEmpty())
            application.bundlePath = own.bundlePath;
        if (matchedEntry)
            *matchedEntry = std::nullopt;
        return application;
    }

    const std::optional<DesktopEntry> entry = matchEntry(facts, index);
    if (matchedEntry)
        *matchedEntry = entry;

    if (entry)
        application.bundleIdentifier = entry->id;
    else if (!facts.gtkApplicationId.isEmpty())
        application.bundleIdentifier = facts.gtkApplicationId;
    else if (!facts.wmClassClass.isEmpty())
        application.bundleIdentifier = facts.wmClassClass;

    if (entry && !entry->name.trimmed().isEmpty())
        application.localizedName = entry->name;
    else if (!facts.wmClassClass.isEmpty())
        application.localizedName = facts.wmClassClass;
    else
        application.localizedName = processName(application.processIdentifier);

    if (entry) {
        application.bundlePath = entry->path;
    } else {
        const QString executable = processExecutable(application.processIdentifier);
        if (!executable.isEmpty())
            application.bundlePath = executable;
    }
    return application;
}

} // namespace tallowmark::X11AppIdentity
