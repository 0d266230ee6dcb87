#pragma once

#include "platform/Workspace.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/ProcessFiles.h"

#include <QString>

#include <optional>

namespace tallowmark {

// What a top-level window says about the program that owns it.
struct X11WindowFacts {
    std::optional<qint32> pid;
    QString wmClassInstance;
    QString wmClassClass;
    QString gtkApplicationId;
    QString kdeDesktopFile;
};

// Turns a window's facts into an application identity (no icon).
namespace X11AppIdentity {

// The identity of this program itself, given to windows of its own process.
struct OwnProcess {
    qint32 pid = 0;
    QString bundleIdentifier;
    QString name;
    QString bundlePath;
};

// Identifier: the desktop-file id (from the GTK application id, the KDE desktop file, the process's
// sandbox, systemd unit or launcher, an entry whose StartupWMClass is the window class, an entry named
// after the lower-cased class or instance, or the one entry that starts the process's program), else
// the sandbox's id, else the window class. Name: the entry's Name, else the class, else the process
// name. Location: the entry's file, else the process's executable. procRoot: "/proc" but in tests.
RunningApplication resolve(const X11WindowFacts &facts, DesktopEntryIndex &index, const OwnProcess &own,
                           std::optional<DesktopEntry> *matchedEntry = nullptr,
                           const QString &procRoot = QStringLiteral("/proc"));
// The same through files kept while their process runs.
RunningApplication resolve(const X11WindowFacts &facts, DesktopEntryIndex &index, const OwnProcess &own,
                           ProcessFiles &files, std::optional<DesktopEntry> *matchedEntry = nullptr);

// Whether a window stands for an app the user runs: one the window manager manages (listed among its
// clients, where it keeps a list) that names a class, an application id or a process. Anything else
// (an unmapped helper window some servers name active while a native Wayland window has the
// keyboard) is no window in front.
bool namesApplication(const X11WindowFacts &facts, bool managed);

QString processName(qint32 pid);

} // namespace X11AppIdentity

} // namespace tallowmark
