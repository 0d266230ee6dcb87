#include "platform/linux/X11OwnConnection.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

namespace tallowmark {

std::unique_ptr<X11OwnConnection> X11OwnConnection::open()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    // A failed connection is an object of its own that still wants disconnecting.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_window_t root = rootOf(connection, screenNumber);
    if (root == XCB_WINDOW_NONE) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11OwnConnection>(new X11OwnConnection(connection, screenNumber, root));
}

X11OwnConnection::X11OwnConnection(xcb_connection_t *connection, int screenNumber, quint32 root)
    : m_connection(connection)
    , m_screenNumber(screenNumber)
    , m_root(root)
{
}

X11OwnConnection::~X11OwnConnection()
{
    xcb_disconnect(m_connection);
}

QSocketNotifier *X11OwnConnection::makeEventNotifier(QObject *owner, std::function<void()> onEvents) const
{
    auto *notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, std::move(onEvents));
    return notifier;
}

quint32 X11OwnConnection::rootOf(xcb_connection_t *connection, int screenNumber)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace tallowmark
