#include "platform/linux/X11PointerMotionWatch.h"

#include "platform/linux/X11OwnConnection.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace tallowmark {

struct X11PointerMotionWatch::Private {
    std::unique_ptr<X11OwnConnection> own;
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    uint8_t inputOpcode = 0;
    QSocketNotifier *notifier = nullptr;

    // Raw events need XInput 2; from 2.1 on they arrive whatever other programs have grabbed.
    bool connect()
    {
        own = X11OwnConnection::open();
        if (!own)
            return false;
        connection = own->get();
        root = own->root();

        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_input_id);
        if (!extension || !extension->present)
            return false;
        inputOpcode = extension->major_opcode;
        auto *version = xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2),
                                                         nullptr);
        const bool supported = version && version->major_version >= 2;
        std::free(version);
        return supported;
    }
};

X11PointerMotionWatch::X11PointerMotionWatch(QObject *parent)
    : PointerMotionWatch(parent)
{
    auto data = std::make_unique<Private>();
    if (!data->connect())
        return;
    d = std::move(data);
    d->notifier = d->own->makeEventNotifier(this, [this] { readEvents(); });
}

X11PointerMotionWatch::~X11PointerMotionWatch() = default;

bool X11PointerMotionWatch::isAvailable() const
{
    return d != nullptr;
}

void X11PointerMotionWatch::watchForNextMotion()
{
    if (!d || m_watching)
        return;
    m_watching = true;
    select(true);
}

void X11PointerMotionWatch::stopWatching()
{
    if (!d || !m_watching)
        return;
    m_watching = false;
    select(false);
}

void X11PointerMotionWatch::select(bool rawMotion)
{
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, rawMotion ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u};
    xcb_input_xi_select_events(d->connection, d->root, 1, &selection.head);
    xcb_flush(d->connection);
}

void X11PointerMotionWatch::readEvents()
{
    if (xcb_connection_has_error(d->connection)) {
        // A lost server keeps the socket readable for ever; stop listening instead of spinning.
        d->notifier->setEnabled(false);
        return;
    }
    bool moved = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(d->connection)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto *generic = reinterpret_cast<xcb_ge_generic_event_t *>(event);
            if (generic->extension == d->inputOpcode && generic->event_type == XCB_INPUT_RAW_MOTION)
                moved = true;
        }
        std::free(event);
    }
    // Motion that was already on its way when watching stopped is not news.
    if (moved && m_watching) {
        stopWatching();
        emit pointerMoved();
    }
}

} // namespace tallowmark
