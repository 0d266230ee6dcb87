#include "platform/linux/ProcessDesktopId.h"

#include "platform/linux/DesktopKeyFile.h"

#include <QRegularExpression>

#include <algorithm>

namespace tallowmark::ProcessDesktopId {

namespace {

// systemd writes "-" inside a unit's name part as "\x2d", and other bytes as "\xNN" too.
QString unescapedUnitPart(const QString &part)
{
    QByteArray bytes;
    const QByteArray utf8 = part.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8.at(i) == '\\' && i + 3 < utf8.size() && utf8.at(i + 1) == 'x') {
            bool ok = false;
            const int value = utf8.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                bytes.append(char(value));
                i += 3;
                continue;
            }
        }
        bytes.append(utf8.at(i));
    }
    return QString::fromUtf8(bytes);
}

std::optional<qint32> parentOf(ProcessFiles &files, qint32 pid)
{
    // "<pid> (<comm>) <state> <ppid> ...": the name may hold blanks and parentheses. The parent named
    // is the one at the first reading: a process whose parent ends is given another.
    const QByteArray stat = files.read(pid, QStringLiteral("stat"));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (fields.size() < 2)
        return std::nullopt;
    bool ok = false;
    const qint32 parent = fields.at(1).toInt(&ok);
    return ok && parent > 0 ? std::optional(parent) : std::nullopt;
}

QString unitOf(ProcessFiles &files, qint32 pid)
{
    return files.readAs(pid, QStringLiteral("cgroup"), [](const QByteArray &text, qint32) {
        return std::optional(unitOfCgroup(text));
    }).value_or(QString());
}

// The process was started as the entry itself: the unit's first process (its parent runs in another
// unit: the desktop's shell, the bus, systemd), or the entry's program is the process's.
bool startedAs(const DesktopEntry &entry, qint32 pid, const QString &unit, ProcessFiles &files)
{
    if (!entry.executable.isEmpty() && entry.executable == files.executableName(pid))
        return true;
    const std::optional<qint32> parent = parentOf(files, pid);
    return !parent || unitOf(files, *parent) != unit;
}

} // namespace

QString unitOfCgroup(const QByteArray &cgroupText)
{
    // "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-x-1.scope" (cgroup v2),
    // or "1:name=systemd:/..." among controllers' lines (v1): the systemd hierarchy's path.
    QString path;
    for (const QByteArray &line : cgroupText.split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() < 3)
            continue;
        if (parts.at(0) == "0" || parts.at(1) == "name=systemd") {
            path = QString::fromUtf8(line.mid(parts.at(0).size() + parts.at(1).size() + 2));
            if (parts.at(0) == "0")
                break;
        }
    }
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (auto it = components.crbegin(); it != components.crend(); ++it) {
        if (it->endsWith(QLatin1String(".scope")) || it->endsWith(QLatin1String(".service")))
            return *it;
    }
    return {};
}

QStringList idsOfUnit(const QString &unitName)
{
    QString name = unitName;
    if (name.endsWith(QLatin1String(".scope")))
        name.chop(int(qstrlen(".scope")));
    else if (name.endsWith(QLatin1String(".service")))
        name.chop(int(qstrlen(".service")));
    else
        return {};
    // What follows "@" is an instance, what follows the last "-" of a scope a number of the launcher's.
    const qsizetype at = name.indexOf(QLatin1Char('@'));
    if (at >= 0)
        name.truncate(at);
    else if (unitName.endsWith(QLatin1String(".scope")))
        name.truncate(std::max<qsizetype>(0, name.lastIndexOf(QLatin1Char('-'))));

    if (name.startsWith(QLatin1String("dbus-:"))) {
        // "dbus-:1.2-<bus name>": a D-Bus activated application is named by its bus name.
        const qsizetype dash = name.indexOf(QLatin1Char('-'), int(qstrlen("dbus-:")));
        return dash < 0 ? QStringList() : QStringList{unescapedUnitPart(name.mid(dash + 1))};
    }
    if (!name.startsWith(QLatin1String("app-")))
        return {};
    name.remove(0, int(qstrlen("app-")));
    if (name.isEmpty())
        return {};
    // "app-<launcher>-<id>" or "app-<id>": a "-" of the id itself is escaped, but older launchers
    // did not escape it, so both readings are offered to the caller, which knows the installed ids.
    QStringList ids;
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    if (dash > 0)
        ids.append(unescapedUnitPart(name.mid(dash + 1)));
    ids.append(unescapedUnitPart(name));
    ids.removeAll(QString());
    return ids;
}

std::optional<QString> snapIdOfUnit(const QString &unitName)
{
    static const QRegularExpression snapUnit(QStringLiteral("^snap\\.([a-z0-9-]+)\\.([A-Za-z0-9-]+?)(-[0-9a-f-]+)?\\.(scope|service)$"));
    const QRegularExpressionMatch match = snapUnit.match(unitName);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1) + QLatin1Char('_') + match.captured(2);
}

std::optional<QString> flatpakId(const QByteArray &flatpakInfo)
{
    bool inApplication = false;
    for (const QByteArray &rawLine : flatpakInfo.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inApplication = line == "[Application]";
            continue;
        }
        if (inApplication && line.startsWith("name=")) {
            const QString id = QString::fromUtf8(line.mid(5)).trimmed();
            static const QRegularExpression appId(QStringLiteral("^[A-Za-z0-9_.-]+$"));
            return appId.match(id).hasMatch() ? std::optional(id) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<QString> launchedDesktopFile(const QByteArray &environ, qint32 pid)
{
    std::optional<QString> file;
    std::optional<qint32> launched;
    for (const QByteArray &variable : environ.split('\0')) {
        if (variable.startsWith("GIO_LAUNCHED_DESKTOP_FILE="))
            file = QString::fromUtf8(variable.mid(int(qstrlen("GIO_LAUNCHED_DESKTOP_FILE="))));
        else if (variable.startsWith("GIO_LAUNCHED_DESKTOP_FILE_PID="))
            launched = variable.mid(int(qstrlen("GIO_LAUNCHED_DESKTOP_FILE_PID="))).toInt();
    }
    if (!file || file->isEmpty() || launched != pid)
        return std::nullopt;
    return file;
}

std::optional<Found> find(qint32 pid, DesktopEntryIndex &index, ProcessFiles &files)
{
    if (pid <= 0)
        return std::nullopt;
    // A sandbox is the app: whatever runs in it is that app.
    // What the files say is kept with the process; only the installed entries are asked again.
    if (const auto id = files.readAs(pid, QStringLiteral("root/.flatpak-info"),
                                     [](const QByteArray &text, qint32) { return flatpakId(text); }))
        return Found{*id, index.entryForId(*id)};
    const QString unit = unitOf(files, pid);
    if (const auto id = files.readAs(pid, QStringLiteral("cgroup"),
                                     [](const QByteArray &text, qint32) { return snapIdOfUnit(unitOfCgroup(text)); }))
        return Found{*id, index.entryForId(*id)};
    for (const QString &id : idsOfUnit(unit)) {
        if (const auto entry = index.entryForId(id); entry && startedAs(*entry, pid, unit, files))
            return Found{entry->id, entry};
    }
    if (const auto file = files.readAs(pid, QStringLiteral("environ"), launchedDesktopFile)) {
        // Only an installed entry: the variable is the process's to set.
        if (const auto entry = index.entryForPath(*file)) {
            if (const auto installed = index.entryForId(entry->id); installed && installed->path == entry->path)
                return Found{installed->id, installed};
        }
    }
    return std::nullopt;
}

std::optional<DesktopEntry> entryForProgram(qint32 pid, DesktopEntryIndex &index, ProcessFiles &files)
{
    if (pid <= 0)
        return std::nullopt;
    return index.entryForExecutable(files.executableName(pid));
}

} // namespace tallowmark::ProcessDesktopId
