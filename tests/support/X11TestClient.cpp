#include "support/X11TestClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tallowmark {

struct X11TestClient::Private {
    xcb_connection_t *connection = nullptr;
    xcb_screen_t *screen = nullptr;
    int screenNumber = 0;
    QProcess owner;

    xcb_atom_t atom(const char *name) const
    {
        const auto cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    void setProperty(xcb_window_t window, const char *name, xcb_atom_t type, uint8_t format, const void *data, uint32_t count)
    {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(name), type, format, count, data);
    }

    quint32 rootCardinal(const char *name) const
    {
        const auto cookie = xcb_get_property(connection, 0, screen->root, atom(name), XCB_ATOM_WINDOW, 0, 1);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
        quint32 value = 0;
        if (reply && xcb_get_property_value_length(reply) >= 4)
            value = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    }

    bool viewable(xcb_window_t window) const
    {
        auto *reply = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool result = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return result;
    }

    bool inClientList(xcb_window_t window) const
    {
        const auto cookie = xcb_get_property(connection, 0, screen->root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 65536);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
        bool found = false;
        if (reply) {
            const auto *first = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            const auto *last = first + xcb_get_property_value_length(reply) / 4;
            found = std::find(first, last, window) != last;
        }
        std::free(reply);
        return found;
    }

    xcb_window_t windowManager() const
    {
        const QByteArray name = "WM_S" + QByteArray::number(screenNumber);
        auto *reply = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom(name.constData())),
                                                    nullptr);
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return owner;
    }

    // What a test that waited in vain for the window manager needs to tell a slow one from none.
    void warnOfWindowManager(const char *waitedFor, xcb_window_t window) const
    {
        qWarning("X11TestClient: waited in vain for %s of window 0x%x: window manager 0x%x, viewable %d, listed %d, "
                 "active window 0x%x",
                 waitedFor, window, windowManager(), viewable(window), inClientList(window),
                 rootCardinal("_NET_ACTIVE_WINDOW"));
    }
};

X11TestClient::X11TestClient()
    : d(std::make_unique<Private>())
{
    // The windows claim this child's process id: another program as far as the desktop can tell.
    d->owner.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    d->owner.waitForStarted();
    d->connection = xcb_connect(nullptr, &d->screenNumber);
    if (xcb_connection_has_error(d->connection))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(d->connection));
    for (int i = 0; i < d->screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    d->screen = it.rem ? it.data : nullptr;
}

X11TestClient::~X11TestClient()
{
    if (d->connection)
        xcb_disconnect(d->connection);
    d->owner.kill();
    d->owner.waitForFinished();
}

bool X11TestClient::isValid() const
{
    return d->connection && !xcb_connection_has_error(d->connection) && d->screen
        && d->owner.state() == QProcess::Running;
}

qint32 X11TestClient::pid() const
{
    return qint32(d->owner.processId());
}

quint32 X11TestClient::createWindow(const WindowOptions &options, quint32 reusedId)
{
    const xcb_window_t window = reusedId != 0 ? reusedId : xcb_generate_id(d->connection);
    const uint32_t values[] = {d->screen->white_pixel, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(d->connection, XCB_COPY_FROM_PARENT, window, d->screen->root, 100, 100, 400, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, d->screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const uint32_t pid = uint32_t(this->pid());
    if (options.withPid)
        d->setProperty(window, "_NET_WM_PID", XCB_ATOM_CARDINAL, 32, &pid, 1);
    setClass(window, options.wmInstance, options.wmClass);
    setTitle(window, options.title);
    if (!options.icon.isNull()) {
        const QImage image = options.icon.convertToFormat(QImage::Format_ARGB32);
        std::vector<uint32_t> data{uint32_t(image.width()), uint32_t(image.height())};
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
            data.insert(data.end(), line, line + image.width());
        }
        d->setProperty(window, "_NET_WM_ICON", XCB_ATOM_CARDINAL, 32, data.data(), uint32_t(data.size()));
    }
    if (options.dock) {
        const xcb_atom_t dock = d->atom("_NET_WM_WINDOW_TYPE_DOCK");
        d->setProperty(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, 32, &dock, 1);
    }
    xcb_map_window(d->connection, window);
    xcb_flush(d->connection);
    return window;
}

quint32 X11TestClient::unusedWindowId()
{
    return xcb_generate_id(d->connection);
}

quint32 X11TestClient::createActiveWindow(const WindowOptions &options, int timeoutMs)
{
    if (!isValid())
        return 0;
    const quint32 window = createWindow(options);
    return waitUntilManaged(window, timeoutMs) && activate(window, timeoutMs) ? window : 0;
}

void X11TestClient::setTitle(quint32 window, const QString &title)
{
    const QByteArray utf8 = title.toUtf8();
    d->setProperty(window, "_NET_WM_NAME", d->atom("UTF8_STRING"), 8, utf8.constData(), uint32_t(utf8.size()));
    const QByteArray latin1 = title.toLatin1();
    xcb_change_property(d->connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(latin1.size()), latin1.constData());
    // A round trip: the server has the title before anyone reads it on another connection.
    std::free(xcb_get_input_focus_reply(d->connection, xcb_get_input_focus(d->connection), nullptr));
}

void X11TestClient::setClass(quint32 window, const QString &instance, const QString &windowClass)
{
    const QByteArray wmClass = instance.toLatin1() + '\0' + windowClass.toLatin1() + '\0';
    xcb_change_property(d->connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        uint32_t(wmClass.size()), wmClass.constData());
    xcb_flush(d->connection);
}

void X11TestClient::moveWindow(quint32 window, const QRect &frame)
{
    const uint16_t mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    const uint32_t values[] = {uint32_t(frame.x()), uint32_t(frame.y()), uint32_t(frame.width()), uint32_t(frame.height())};
    xcb_configure_window(d->connection, window, mask, values);
    xcb_flush(d->connection);
}

void X11TestClient::destroyWindow(quint32 window)
{
    xcb_destroy_window(d->connection, window);
    xcb_flush(d->connection);
}

bool X11TestClient::waitUntilManaged(quint32 window, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (d->viewable(window))
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    d->warnOfWindowManager("the mapping", window);
    return false;
}

bool X11TestClient::activate(quint32 window, int timeoutMs)
{
    if (!waitUntilManaged(window, timeoutMs))
        return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = d->atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2; // from a pager: honoured without focus-stealing checks
    event.data.data32[1] = XCB_CURRENT_TIME;
    QElapsedTimer timer;
    timer.start();
    // Asked again each second, as a user would click again, so that one request lost on a loaded desktop
    // does not fail a test.
    qint64 askedAt = -1000;
    while (timer.elapsed() < timeoutMs) {
        if (timer.elapsed() - askedAt >= 1000) {
            xcb_send_event(d->connection, 0, d->screen->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char *>(&event));
            xcb_flush(d->connection);
            askedAt = timer.elapsed();
        }
        if (d->rootCardinal("_NET_ACTIVE_WINDOW") == window)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    d->warnOfWindowManager("the activation", window);
    return false;
}

X11TestClient::NamedActive X11TestClient::nameUnmanagedWindowActive()
{
    const quint32 previous = d->rootCardinal("_NET_ACTIVE_WINDOW");
    const xcb_window_t window = xcb_generate_id(d->connection);
    xcb_create_window(d->connection, XCB_COPY_FROM_PARENT, window, d->screen->root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    nameActive(window);
    return {window, previous};
}

void X11TestClient::nameActive(quint32 window)
{
    d->setProperty(d->screen->root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 32, &window, 1);
    std::free(xcb_get_input_focus_reply(d->connection, xcb_get_input_focus(d->connection), nullptr));
}

bool X11TestClient::grabKey(quint8 keycode, quint16 modifiers)
{
    const auto cookie = xcb_grab_key_checked(d->connection, 1, d->screen->root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                             XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t *error = xcb_request_check(d->connection, cookie);
    std::free(error);
    return error == nullptr;
}

bool X11TestClient::claimCompositorSelection()
{
    const xcb_window_t window = xcb_generate_id(d->connection);
    xcb_create_window(d->connection, XCB_COPY_FROM_PARENT, window, d->screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(d->screenNumber);
    const auto cookie = xcb_set_selection_owner_checked(d->connection, window, d->atom(name.constData()),
                                                        XCB_CURRENT_TIME);
    xcb_generic_error_t *error = xcb_request_check(d->connection, cookie);
    std::free(error);
    return error == nullptr;
}

} // namespace tallowmark
