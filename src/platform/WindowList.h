#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace tallowmark {

// One top-level window as the window list reports it; a field is absent when the window does not say.
struct WindowListEntry {
    std::optional<quint64> windowNumber;
    std::optional<QString> name;
    std::optional<QString> ownerName;
    std::optional<qint32> ownerPID;
    // 0 for ordinary windows; higher for floating, dock, menu and notification windows.
    std::optional<int> layer;
    // Where the window lies on the screen; only the focused window reports it.
    std::optional<QRect> frame;
};

// Titles of an application's windows (the "accessibility" side) and the on-screen window list.
class WindowList {
public:
    virtual ~WindowList() = default;

    virtual bool isAvailable() const = 0;

    // The focused window when it belongs to the process (process 0: a window that names no process);
    // its title is absent when it has none.
    virtual std::optional<WindowListEntry> focusedWindow(qint32 processIdentifier) = 0;
    // The process's windows, front to back.
    virtual QList<WindowListEntry> windows(qint32 processIdentifier) = 0;
    // Every on-screen window except the desktop itself, front to back; nothing when the list cannot be read.
    virtual std::optional<QList<WindowListEntry>> onScreenWindows() = 0;

    static WindowList &shared();
};

} // namespace tallowmark
