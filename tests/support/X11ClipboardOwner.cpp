#include "support/X11ClipboardOwner.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace tallowmark {

namespace {

quint32 atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const quint32 atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

} // namespace

X11ClipboardOwner::X11ClipboardOwner(QByteArray data, Behaviour behaviour, const char *selection, QByteArray target)
    : m_data(std::move(data))
    , m_behaviour(behaviour)
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    m_clipboard = atomNamed(m_connection, selection);
    m_targets = atomNamed(m_connection, "TARGETS");
    m_target = atomNamed(m_connection, target.constData());
    m_incr = atomNamed(m_connection, "INCR");
    xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr);
    m_owns = owner && owner->owner == m_window;
    std::free(owner);
    if (behaviour != Behaviour::notAnswering)
        m_thread = std::thread([this] { answer(); });
}

X11ClipboardOwner::~X11ClipboardOwner()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    xcb_disconnect(m_connection);
}

void X11ClipboardOwner::sendNextPart()
{
    const qsizetype length = std::min<qsizetype>(partBytes, m_data.size() - m_sent);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_requestor, m_property, m_target, 8, uint32_t(length),
                        m_data.constData() + m_sent);
    m_sent += length;
    ++m_partsSent;
    if (length == 0) {
        m_transferEnded = true;
        m_requestor = 0;
    }
    xcb_flush(m_connection);
}

void X11ClipboardOwner::answer()
{
    pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (!m_stopping) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_PROPERTY_NOTIFY) {
                // The reader deleted the property: it asks for the next part.
                const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
                if (m_requestor && notify->window == m_requestor && notify->atom == m_property
                    && notify->state == XCB_PROPERTY_DELETE)
                    sendNextPart();
            } else if (type == XCB_SELECTION_REQUEST) {
                const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
                xcb_selection_notify_event_t notify{};
                notify.response_type = XCB_SELECTION_NOTIFY;
                notify.time = request->time;
                notify.requestor = request->requestor;
                notify.selection = request->selection;
                notify.target = request->target;
                notify.property = request->property;
                if (request->target == m_targets) {
                    const quint32 offered[] = {m_targets, m_target};
                    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                        XCB_ATOM_ATOM, 32, 2, offered);
                } else if (request->target == m_target && m_behaviour == Behaviour::incremental) {
                    m_requestor = request->requestor;
                    m_property = request->property;
                    m_sent = 0;
                    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(m_connection, m_requestor, XCB_CW_EVENT_MASK, &mask);
                    const quint32 size = m_statedSize.value_or(quint32(m_data.size()));
                    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_requestor, m_property, m_incr, 32, 1,
                                        &size);
                } else if (request->target == m_target) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(m_dataDelayMs.load()));
                    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                        m_target, 8, uint32_t(m_data.size()), m_data.constData());
                } else {
                    notify.property = XCB_ATOM_NONE;
                }
                xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char *>(&notify));
                xcb_flush(m_connection);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection))
            return;
        poll(&socket, 1, 20);
    }
}

} // namespace tallowmark
