#pragma once

#include "platform/Workspace.h"
#include "platform/linux/DesktopEntryIndex.h"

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

// Identifier: the desktop-file id (from the GTK application id, the KDE desktop file, an entry whose
// StartupWMClass is the window class, or an entry named after the lower-cased class or instance),
// else the window class. Name: the entry's Name, else the class, else the process name.
// Location: the entry's file, else the process's executable.
RunningApplication resolve(const X11WindowFacts &facts, DesktopEntryIndex &index, const OwnProcess &own,
                           std::optional<DesktopEntry> *matchedEntry = nullptr);

QString processName(qint32 pid);
QString processExecutable(qint32 pid);

} // namespace X11AppIdentity

} // namespace tallowmark
