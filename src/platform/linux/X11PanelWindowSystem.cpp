#include "platform/linux/X11PanelWindowSystem.h"

#include "platform/linux/XcbReply.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace tallowmark {

namespace {


constexpr uint32_t allDesktops = 0xFFFFFFFF;
constexpr uint32_t netWmStateAdd = 1;
// _NET_ACTIVE_WINDOW source indication: a pager acts for the user, and window managers that refuse
// an application's own request (focus-stealing prevention) follow it.
constexpr uint32_t activationSourcePager = 2;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void sendToRoot(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                std::array<uint32_t, 5> data)
{
    if (root == XCB_WINDOW_NONE || type == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::memcpy(event.data.data32, data.data(), sizeof(event.data.data32));
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
}

} // namespace

struct X11PanelWindowSystem::Private {
    QHash<QByteArray, xcb_atom_t> atoms;

    // The states written on an unmapped panel before its map, until the server's notice of that write.
    struct StateWrite {
        xcb_window_t window = XCB_WINDOW_NONE;
        xcb_atom_t state = XCB_ATOM_NONE;
        unsigned int sequence = 0;
    };
    std::optional<StateWrite> stateWrite;

    // The time connection: one input-only window whose property changes report the server's time.
    xcb_connection_t *timeConnection = nullptr;
    xcb_window_t timeWindow = XCB_WINDOW_NONE;
    bool timeConnectionFailed = false;

    ~Private()
    {
        if (timeConnection)
            xcb_disconnect(timeConnection);
    }

    // A window's root never changes: asked once per window, not at every showing.
    QHash<xcb_window_t, xcb_window_t> roots;

    xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
    {
        auto found = roots.constFind(window);
        if (found != roots.constEnd())
            return *found;
        const Reply<xcb_get_geometry_reply_t> reply(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        if (!reply)
            return XCB_WINDOW_NONE;
        if (roots.size() >= 16) // panels made anew leave their old windows behind
            roots.clear();
        roots.insert(window, reply->root);
        return reply->root;
    }

    xcb_atom_t atom(xcb_connection_t *connection, const char *name)
    {
        const QByteArray key(name);
        auto found = atoms.constFind(key);
        if (found != atoms.constEnd())
            return *found;
        const xcb_atom_t value = internAtom(connection, name);
        if (value != XCB_ATOM_NONE)
            atoms.insert(key, value);
        return value;
    }

    bool openTimeConnection()
    {
        if (timeConnection || timeConnectionFailed)
            return timeConnection != nullptr;
        int screenNumber = 0;
        timeConnection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(timeConnection)) {
            xcb_disconnect(timeConnection);
            timeConnection = nullptr;
            timeConnectionFailed = true;
            return false;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(timeConnection));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        timeWindow = xcb_generate_id(timeConnection);
        const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(timeConnection, XCB_COPY_FROM_PARENT, timeWindow, screens.data->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
        return true;
    }
};

X11PanelWindowSystem::X11PanelWindowSystem()
    : d(std::make_unique<Private>())
{
    if (qtConnection())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11PanelWindowSystem::~X11PanelWindowSystem()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

void X11PanelWindowSystem::prepareToShow(QWidget &panel)
{
    xcb_connection_t *connection = qtConnection();
    if (!connection || panel.isVisible())
        return;
    const auto window = static_cast<xcb_window_t>(panel.winId());
    const xcb_atom_t netWmState = d->atom(connection, "_NET_WM_STATE");
    const xcb_atom_t atomType = XCB_ATOM_ATOM;

    // The window manager clears these when the panel is withdrawn, so they are written again
    // before each map; Qt adds the states it manages itself when it maps the window. Nothing else
    // sets states on the unmapped panel, so they are written without reading the old ones first:
    // a question to the server less between the key press and the card.
    std::vector<xcb_atom_t> states;
    for (const char *name : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                             "_NET_WM_STATE_ABOVE"}) {
        if (const xcb_atom_t state = d->atom(connection, name); state != XCB_ATOM_NONE)
            states.push_back(state);
    }
    const xcb_void_cookie_t written = xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState,
                                                          atomType, 32, static_cast<uint32_t>(states.size()),
                                                          states.data());
    // Qt reads the states back at each notice of their change, a wait for the server on the window's
    // thread. This write's notice tells Qt nothing: Qt reads the states and writes them again as it
    // maps the window, and reads them back at the notice of that write.
    d->stateWrite = Private::StateWrite{window, netWmState, written.sequence};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, d->atom(connection, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
}

void X11PanelWindowSystem::applyLevel(QWidget &panel, PanelLevel level)
{
    xcb_connection_t *connection = qtConnection();
    if (!connection || !panel.isVisible())
        return;
    const auto window = static_cast<xcb_window_t>(panel.winId());
    sendToRoot(connection, d->rootOf(connection, window), window, d->atom(connection, "_NET_WM_STATE"),
               {netWmStateAdd, d->atom(connection, "_NET_WM_STATE_ABOVE"), 0, 1, 0});
    if (level == PanelLevel::status)
        panel.raise();
    xcb_flush(connection);
}

void X11PanelWindowSystem::requestActivation(QWidget &panel, quint32 userTime)
{
    xcb_connection_t *connection = qtConnection();
    if (!connection) {
        panel.activateWindow();
        return;
    }
    const quint32 time = userTime != 0 ? userTime : serverTime();
    const auto window = static_cast<xcb_window_t>(panel.winId());
    sendToRoot(connection, d->rootOf(connection, window), window, d->atom(connection, "_NET_ACTIVE_WINDOW"),
               {activationSourcePager, time, XCB_WINDOW_NONE, 0, 0});
    xcb_flush(connection);
}

bool X11PanelWindowSystem::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!d->stateWrite || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
    const Private::StateWrite written = *d->stateWrite;
    if (notify->window != written.window || notify->atom != written.state)
        return false;
    d->stateWrite.reset();
    // An event carries the number of the request of ours the server was doing: the write's own notice
    // carries the write's. Any other change (the window manager's) reaches Qt.
    return notify->state == XCB_PROPERTY_NEW_VALUE && notify->sequence == uint16_t(written.sequence);
}

bool X11PanelWindowSystem::isCapsLockOn(const QKeyEvent &event) const
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    return (event.nativeModifiers() & XCB_MOD_MASK_LOCK) != 0;
}

bool X11PanelWindowSystem::supportsTranslucency() const
{
    xcb_connection_t *connection = qtConnection();
    if (!connection)
        return false;
    // A window with an alpha channel needs a visual of depth 32 on one of the screens.
    for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens)) {
        for (xcb_depth_iterator_t depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            if (depths.data->depth == 32 && depths.data->visuals_len > 0)
                return true;
        }
    }
    return false;
}

quint32 X11PanelWindowSystem::serverTime()
{
    if (!d->openTimeConnection())
        return 0;
    // A zero-length append changes nothing but still reports a PropertyNotify with the time.
    xcb_change_property(d->timeConnection, XCB_PROP_MODE_APPEND, d->timeWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    xcb_flush(d->timeConnection);
    while (xcb_generic_event_t *event = xcb_wait_for_event(d->timeConnection)) {
        const Reply<xcb_generic_event_t> owned(event);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<const xcb_property_notify_event_t *>(event)->time;
    }
    return 0;
}

} // namespace tallowmark
