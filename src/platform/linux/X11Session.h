#pragma once

#include "platform/linux/X11AppIdentity.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

namespace tallowmark {

// Where a top-level window stands, read from its EWMH properties.
struct X11WindowPlacement {
    bool viewable = false;
    bool desktop = false;
    // 0 for ordinary windows; higher for floating, dock, menu and notification windows.
    int layer = 0;
};

// Our own connection to the X server, shared by the X11 platform objects. Its events (the root
// window's active-window changes) are read through the Qt event loop. The window in front and the
// client list are read once, and again once the server tells of their change, and the title and frame
// of the window followed with them (again once it tells of their change); a window's facts once in a
// turn, the active window's once while it stays active or only our own window (the card) comes in
// front of it.
class X11Session final : public QObject {
    Q_OBJECT

public:
    ~X11Session() override;

    // Nothing when Qt does not run on xcb or the server cannot be reached.
    static X11Session *shared();
    // Whether the X server on DISPLAY takes a connection; asked before Qt starts, which aborts without one.
    static bool displayAnswers();

    // One of this program's top-level windows, known without asking the server.
    static bool isOwnWindow(quint32 window);

    // From now on, title changes of whichever window is active are announced (activeWindowTitleChanged).
    void followActiveWindowTitle();

    // An EWMH window manager that reports the active window runs.
    bool supportsActiveWindow();
    struct Front {
        // 0 when no window is active.
        quint32 activeWindow = 0;
        // As clientWindows().
        QList<quint32> clientWindows;
    };
    // Both at once: each question after the first looks at the socket for their change (not
    // again within a millisecond of reading it to its end, as the questions of one capture come).
    Front front();
    // How often the window in front was read from the server so far.
    quint64 frontReadings() const;
    // No window that names an application is active, known without a wait: none was at the last
    // reading of the window in front, or the one active then is watched and its facts name nothing;
    // the server has told of no change of the active window, nor of those facts, since (the events
    // waiting are read first). False where that is not known: the window in front is then read.
    bool knownNoneActive();
    // 0 when no window is active.
    quint32 activeWindow();
    // _NET_CLIENT_LIST_STACKING, bottom to top; _NET_CLIENT_LIST when the other is missing.
    QList<quint32> clientWindows();
    // Read once a turn; those of the active window, while titles are followed, for as long as they hold.
    X11WindowFacts facts(quint32 window);
    // The window's facts are read again at the next question (its process ended).
    void forgetFacts(quint32 window);
    // _NET_WM_NAME, else WM_NAME; absent when the window has neither. The followed window's as read
    // with the window in front, unless the server told of its change since.
    std::optional<QString> title(quint32 window);
    X11WindowPlacement placement(quint32 window);
    // The largest _NET_WM_ICON picture up to 256 pixels a side; null when none.
    QImage icon(quint32 window);
    // The window's rectangle in root-window coordinates; absent when the window is gone. The followed
    // window's as read with the window in front, unless the server told of its move or resize since.
    std::optional<QRect> frame(quint32 window);

signals:
    void activeWindowChanged();
    // Another window manager took over (or the one running changed what it supports).
    void windowManagerChanged();
    void activeWindowTitleChanged();

private:
    struct Private;
    explicit X11Session(std::unique_ptr<Private> d);
    void forgetAtNextTurn();
    // The watched window's title and frame as read last still hold for this window.
    bool lookHolds(quint32 window) const;
    enum class EventRead {
        // Only those already taken from the socket, as after an answer: no system call.
        queued,
        // As queued, just after an answer was read: the socket held nothing sent before it.
        answered,
        // What the socket holds, read once (the notifier's call: more keeps it readable).
        once,
        // Until the socket is empty; only those already taken when it was last emptied moments ago.
        all,
    };
    void readEvents(EventRead read);
    void watchTitleOf(quint32 window);

    std::unique_ptr<Private> d;
};

} // namespace tallowmark
