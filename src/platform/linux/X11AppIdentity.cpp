#include "platform/linux/X11AppIdentity.h"

#include "platform/linux/ProcessDesktopId.h"

#include <QFile>

namespace tallowmark::X11AppIdentity {

namespace {

std::optional<DesktopEntry> entryOfWindow(const X11WindowFacts &facts, DesktopEntryIndex &index)
{
    QString kdeId = facts.kdeDesktopFile;
    if (kdeId.endsWith(QLatin1String(".desktop")))
        kdeId.chop(int(qstrlen(".desktop")));
    for (const QString &id : {facts.gtkApplicationId, kdeId}) {
        if (auto entry = index.entryForId(id))
            return entry;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> entryOfClass(const X11WindowFacts &facts, DesktopEntryIndex &index)
{
    if (auto entry = index.entryForStartupWMClass(facts.wmClassClass))
        return entry;
    for (const QString &name : {facts.wmClassClass, facts.wmClassInstance}) {
        if (auto entry = index.entryForId(name.toLower()))
            return entry;
    }
    return std::nullopt;
}

// The identifier of the entry, else of the window's own names.
std::optional<QString> identifierOf(const std::optional<DesktopEntry> &entry, const X11WindowFacts &facts,
                                    const std::optional<QString> &sandboxId)
{
    if (entry)
        return entry->id;
    if (!facts.gtkApplicationId.isEmpty())
        return facts.gtkApplicationId;
    if (sandboxId)
        return sandboxId;
    if (!facts.wmClassClass.isEmpty())
        return facts.wmClassClass;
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

bool namesApplication(const X11WindowFacts &facts, bool managed)
{
    if (!managed)
        return false;
    return facts.pid.has_value() || !facts.wmClassClass.isEmpty() || !facts.wmClassInstance.isEmpty()
        || !facts.gtkApplicationId.isEmpty() || !facts.kdeDesktopFile.isEmpty();
}

RunningApplication resolve(const X11WindowFacts &facts, DesktopEntryIndex &index, const OwnProcess &own,
                           std::optional<DesktopEntry> *matchedEntry, const QString &procRoot)
{
    ProcessFiles files(procRoot, false);
    return resolve(facts, index, own, files, matchedEntry);
}

RunningApplication resolve(const X11WindowFacts &facts, DesktopEntryIndex &index, const OwnProcess &own,
                           ProcessFiles &files, std::optional<DesktopEntry> *matchedEntry)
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

    // The window's own ids first, then what the process was started as, then its class and program.
    const std::optional<DesktopEntry> windowEntry = entryOfWindow(facts, index);
    std::optional<DesktopEntry> entry = windowEntry;
    std::optional<QString> sandboxId;
    if (!entry && facts.pid) {
        if (const auto found = ProcessDesktopId::find(*facts.pid, index, files)) {
            entry = found->entry;
            if (!entry)
                sandboxId = found->id;
        }
    }
    const std::optional<DesktopEntry> classEntry = entryOfClass(facts, index);
    if (!entry && !sandboxId)
        entry = classEntry;
    if (!entry && !sandboxId && facts.pid)
        entry = ProcessDesktopId::entryForProgram(*facts.pid, index, files);
    if (matchedEntry)
        *matchedEntry = entry;

    application.bundleIdentifier = identifierOf(entry, facts, sandboxId);
    // Before the process was asked, an app whose window names no entry went by its window's names.
    // Where that was its program's name (a window known only by its process), and the entry found now
    // starts that very program, the notes under the former identifier are the same app's.
    if (entry && !windowEntry && !classEntry) {
        const std::optional<QString> former = identifierOf(std::nullopt, facts, std::nullopt);
        if (former && *former != entry->id && *former == entry->executable)
            application.formerBundleIdentifier = former;
    }

    if (entry && !entry->name.trimmed().isEmpty())
        application.localizedName = entry->name;
    else if (!facts.wmClassClass.isEmpty())
        application.localizedName = facts.wmClassClass;
    else
        application.localizedName = processName(application.processIdentifier);

    if (entry) {
        application.bundlePath = entry->path;
    } else {
        const QString executable = application.processIdentifier > 0 ? files.executable(application.processIdentifier) : QString();
        if (!executable.isEmpty())
            application.bundlePath = executable;
    }
    return application;
}

} // namespace tallowmark::X11AppIdentity
