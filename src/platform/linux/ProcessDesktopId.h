#pragma once

#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/ProcessFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallowmark {

// The desktop id a running process was started as, from what the system keeps of its start: the
// sandbox it runs in (Flatpak, Snap), the systemd unit its desktop put it in, the launcher's
// variables, or the installed entry whose Exec line names its program. One app is then known by
// one id on every desktop, whichever of them names its window.
namespace ProcessDesktopId {

// How the id was found: the sandbox's own id stands without an installed entry; the others are
// taken only where an installed entry has that id.
struct Found {
    QString id;
    std::optional<DesktopEntry> entry;
};

// The ids a systemd unit name stands for, most likely first: "app-gnome-org.gnome.TextEditor-1234.scope",
// "app-org.kde.konsole@ab12.service", "app-flatpak-org.mozilla.firefox-1234.scope",
// "dbus-:1.2-org.gnome.TextEditor@0.service". Nothing for any other unit.
QStringList idsOfUnit(const QString &unitName);
// The app a Snap unit runs, as its desktop file is named ("snap.firefox.firefox-1.scope" gives
// "firefox_firefox"); nothing for any other unit.
std::optional<QString> snapIdOfUnit(const QString &unitName);
// The innermost unit (a ".scope" or ".service") of /proc/<pid>/cgroup's text.
QString unitOfCgroup(const QByteArray &cgroupText);
// The [Application] name of a Flatpak's /.flatpak-info.
std::optional<QString> flatpakId(const QByteArray &flatpakInfo);
// GIO_LAUNCHED_DESKTOP_FILE of /proc/<pid>/environ's text, where the launcher started this very
// process (GIO_LAUNCHED_DESKTOP_FILE_PID); children inherit both and are other programs.
std::optional<QString> launchedDesktopFile(const QByteArray &environ, qint32 pid);

// The process's desktop id from its sandbox, unit or launcher, read from its files. A systemd unit or
// the launcher's variables name the app that was started, and every program it starts after (a
// terminal's shell and what runs in it) inherits them: they count for the process started itself,
// or for one whose program is the entry's.
std::optional<Found> find(qint32 pid, DesktopEntryIndex &index, ProcessFiles &files);
// The one installed entry whose Exec line starts the process's program.
std::optional<DesktopEntry> entryForProgram(qint32 pid, DesktopEntryIndex &index, ProcessFiles &files);

} // namespace ProcessDesktopId

} // namespace tallowmark
