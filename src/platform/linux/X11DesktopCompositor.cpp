#include "platform/linux/X11DesktopCompositor.h"

#include "platform/linux/XcbReply.h"

#include "platform/linux/X11OwnConnection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tallowmark {

namespace {


// The default screen's number is the one after the dot in DISPLAY (":0.1"), else 0.
int defaultScreenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    return dot > display.lastIndexOf(':') ? display.mid(dot + 1).toInt() : 0;
}

xcb_atom_t atom(xcb_connection_t *connection, const QByteArray &name, bool onlyIfExists)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists, uint16_t(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray selectionName()
{
    return "_NET_WM_CM_S" + QByteArray::number(defaultScreenNumber());
}

bool selectionOwned(xcb_connection_t *connection, xcb_atom_t selection)
{
    if (selection == XCB_ATOM_NONE)
        return false;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_NONE;
}

const QByteArray blurProperty = QByteArrayLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION");

} // namespace

// A connection of our own that hears XFixes selection events for the compositing selection; Qt's
// connection never sees them, so nothing of Qt's own selection handling is disturbed.
struct X11DesktopCompositor::Private {
    std::unique_ptr<X11OwnConnection> own;
    xcb_connection_t *connection = nullptr;
    xcb_atom_t selection = XCB_ATOM_NONE;
    uint8_t xfixesFirstEvent = 0;
    QSocketNotifier *notifier = nullptr;

    bool connect()
    {
        own = X11OwnConnection::open();
        if (!own)
            return false;
        connection = own->get();
        const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present)
            return false;
        xfixesFirstEvent = xfixes->first_event;
        // XFixes answers nothing before the client has told it which version it speaks.
        const Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
            connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        if (!version)
            return false;
        selection = atom(connection, "_NET_WM_CM_S" + QByteArray::number(own->screenNumber()), false);
        if (selection == XCB_ATOM_NONE)
            return false;
        xcb_xfixes_select_selection_input(connection, own->root(), selection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
        return true;
    }
};

X11DesktopCompositor::X11DesktopCompositor(QObject *parent)
    : DesktopCompositor(parent)
{
    auto data = std::make_unique<Private>();
    if (!data->connect())
        return;
    d = std::move(data);
    m_running = selectionOwned(d->connection, d->selection);
    d->notifier = d->own->makeEventNotifier(this, [this] { readEvents(); });
    // The owner's reply may have brought events with it, which the socket no longer announces.
    readEvents();
}

X11DesktopCompositor::~X11DesktopCompositor() = default;

bool X11DesktopCompositor::isRunning() const
{
    xcb_connection_t *connection = qtConnection();
    if (!connection)
        return false;
    return selectionOwned(connection, atom(connection, selectionName(), false));
}

void X11DesktopCompositor::readEvents()
{
    for (;;) {
        bool selectionChanged = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(d->connection)) {
            if ((event->response_type & 0x7f) == d->xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY)
                selectionChanged = true;
            std::free(event);
        }
        if (!selectionChanged)
            return;
        // A compositor that restarts lets the selection go and takes it again: the owner now decides.
        // The reply may bring further events with it, read in the next round.
        const bool running = selectionOwned(d->connection, d->selection);
        if (running != m_running) {
            m_running = running;
            emit runningChanged(running);
        }
    }
}

bool X11DesktopCompositor::offersBlurBehind() const
{
    xcb_connection_t *connection = qtConnection();
    if (!connection)
        return false;
    const xcb_atom_t blur = atom(connection, blurProperty, true);
    if (blur == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = X11OwnConnection::rootOf(connection, defaultScreenNumber());
    const Reply<xcb_list_properties_reply_t> properties(
        xcb_list_properties_reply(connection, xcb_list_properties(connection, root), nullptr));
    if (!properties)
        return false;
    const xcb_atom_t *atoms = xcb_list_properties_atoms(properties.get());
    const int count = xcb_list_properties_atoms_length(properties.get());
    return std::find(atoms, atoms + count, blur) != atoms + count;
}

void X11DesktopCompositor::setBlurBehind(WId window, bool blur, const QRegion &region)
{
    xcb_connection_t *connection = qtConnection();
    if (!connection || !window)
        return;
    // Asked again as the window resizes: the atom is looked up once.
    static const xcb_atom_t property = atom(connection, blurProperty, false);
    if (property == XCB_ATOM_NONE)
        return;
    const auto target = static_cast<xcb_window_t>(window);
    if (!blur) {
        xcb_delete_property(connection, target, property);
        xcb_flush(connection);
        return;
    }
    // x, y, width, height of each rectangle; no rectangles stands for the whole window.
    std::vector<uint32_t> values;
    for (const QRect &rect : region) {
        values.insert(values.end(), {uint32_t(rect.x()), uint32_t(rect.y()), uint32_t(rect.width()),
                                     uint32_t(rect.height())});
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, target, property, XCB_ATOM_CARDINAL, 32,
                        uint32_t(values.size()), values.data());
    xcb_flush(connection);
}

} // namespace tallowmark

#include "moc_X11DesktopCompositor.cpp"
