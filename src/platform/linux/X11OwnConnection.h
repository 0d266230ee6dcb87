#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

struct xcb_connection_t;
class QObject;
class QSocketNotifier;

namespace tallowmark {

// A connection of our own to the X server, beside Qt's: the events it selects reach only its owner,
// and nothing of Qt's own event handling is disturbed. Disconnects when destroyed.
class X11OwnConnection final {
public:
    // A connection to DISPLAY and its default screen; none where Qt does not run on X11, or when the
    // server or that screen is missing.
    static std::unique_ptr<X11OwnConnection> open();
    ~X11OwnConnection();
    X11OwnConnection(const X11OwnConnection &) = delete;
    X11OwnConnection &operator=(const X11OwnConnection &) = delete;

    xcb_connection_t *get() const { return m_connection; }
    int screenNumber() const { return m_screenNumber; }
    quint32 root() const { return m_root; }

    // Calls `onEvents` in `owner`'s thread whenever events wait on the connection's socket; the
    // notifier is owner's child.
    QSocketNotifier *makeEventNotifier(QObject *owner, std::function<void()> onEvents) const;

    // The root window of a screen of any connection; XCB_WINDOW_NONE (0) when there is no such screen.
    static quint32 rootOf(xcb_connection_t *connection, int screenNumber);

private:
    X11OwnConnection(xcb_connection_t *connection, int screenNumber, quint32 root);

    xcb_connection_t *m_connection;
    int m_screenNumber;
    quint32 m_root;
};

} // namespace tallowmark
