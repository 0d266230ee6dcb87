#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>

#include <memory>

namespace tallowmark {

// Another program's windows on the test display: a connection of its own that creates top-level
// windows claiming the process id of a child process (so they are not ours), and asks the window
// manager to activate them as a pager would.
class X11TestClient {
public:
    struct WindowOptions {
        QString title;
        QString wmInstance;
        QString wmClass;
        QImage icon;
        bool dock = false;
        bool withPid = true;
    };

    X11TestClient();
    ~X11TestClient();

    bool isValid() const;
    qint32 pid() const;

    // reusedId: the id of a window of this client's that was destroyed, taken again, as a new client
    // may be given a closed one's ids; 0 for a new id.
    quint32 createWindow(const WindowOptions &options, quint32 reusedId = 0);
    // An id of this client's that no window has yet, for createWindow's reusedId.
    quint32 unusedWindowId();
    // A new window in front, as the user's work before the test: managed by the window manager and
    // then activated, each within the time. 0 when it did not come to the front. A window manager
    // sharing a loaded machine with a sanitized test can take seconds.
    quint32 createActiveWindow(const WindowOptions &options, int timeoutMs = 10000);
    // Returns once the server has the new title.
    void setTitle(quint32 window, const QString &title);
    void setClass(quint32 window, const QString &instance, const QString &windowClass);
    void destroyWindow(quint32 window);
    // Asks for a new place and size, as a program moving its own window does: the window manager
    // carries it out (and tells the window of it) on its own time.
    void moveWindow(quint32 window, const QRect &frame);
    // Asks for activation and waits until the window manager reports the window active.
    bool activate(quint32 window, int timeoutMs = 10000);
    // The window manager manages (reparents and maps) a new window; waits until it shows.
    bool waitUntilManaged(quint32 window, int timeoutMs = 10000);
    // Names a new unmapped 1x1 window without class or process as the active window on the root, as
    // some Xwayland servers do while a native Wayland window has the keyboard. Returns that window
    // and the one named active before, to be named again with nameActive.
    struct NamedActive {
        quint32 window = 0;
        quint32 previous = 0;
    };
    NamedActive nameUnmanagedWindowActive();
    void nameActive(quint32 window);
    // Takes a key combination for the whole desktop, as another program's hot key would.
    bool grabKey(quint8 keycode, quint16 modifiers);
    // Owns the compositing manager's selection of the default screen, as a running compositor does.
    bool claimCompositorSelection();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallowmark
