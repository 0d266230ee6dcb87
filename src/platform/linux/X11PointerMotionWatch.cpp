#include "platform/linux/X11PointerMotionWatch.h"

#include "platform/linux/X11OwnConnection.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <vector>

namespace tallowmark {

namespace {

// A barrier lets the pointer through in the directions given: every way but off the screen.
uint32_t directionsBackOnto(Qt::Edge side)
{
    switch (side) {
    case Qt::LeftEdge: return XCB_XFIXES_BARRIER_DIRECTIONS_POSITIVE_X;
    case Qt::RightEdge: return XCB_XFIXES_BARRIER_DIRECTIONS_NEGATIVE_X;
    case Qt::TopEdge: return XCB_XFIXES_BARRIER_DIRECTIONS_POSITIVE_Y;
    case Qt::BottomEdge: return XCB_XFIXES_BARRIER_DIRECTIONS_NEGATIVE_Y;
    }
    return 0;
}

} // namespace

struct X11PointerMotionWatch::Private {
    std::unique_ptr<X11OwnConnection> own;
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    uint8_t inputOpcode = 0;
    QSocketNotifier *notifier = nullptr;
    // Pointer barriers and the events of their pushes.
    bool offersBarriers = false;
    std::vector<xcb_xfixes_barrier_t> barriers;
    QList<ScreenEdgeStretch> barrierStretches;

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
        // A client says its version once; the server answers with the lower of its own and ours.
        auto *version = xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 3),
                                                         nullptr);
        const bool supported = version && version->major_version >= 2;
        const bool barrierEvents = supported && (version->major_version > 2 || version->minor_version >= 3);
        std::free(version);
        offersBarriers = barrierEvents && offersXFixesBarriers();
        return supported;
    }

    bool offersXFixesBarriers() const
    {
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_xfixes_id);
        if (!extension || !extension->present)
            return false;
        auto *version = xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0),
                                                       nullptr);
        const bool offered = version && version->major_version >= 5;
        std::free(version);
        return offered;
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
    select();
}

void X11PointerMotionWatch::stopWatching()
{
    if (!d || !m_watching)
        return;
    m_watching = false;
    select();
}

bool X11PointerMotionWatch::watchEdges(const QList<ScreenEdgeStretch> &stretches)
{
    if (!d)
        return stretches.isEmpty();
    if (stretches == d->barrierStretches)
        return true;
    dropBarriers();
    // The stretches are in Qt's pixels, which are the server's only while no screen is scaled.
    if (stretches.isEmpty() || !d->offersBarriers || qGuiApp->devicePixelRatio() != 1.0) {
        select();
        return stretches.isEmpty();
    }
    std::vector<xcb_void_cookie_t> creations;
    for (const ScreenEdgeStretch &stretch : stretches) {
        const xcb_xfixes_barrier_t barrier = xcb_generate_id(d->connection);
        d->barriers.push_back(barrier);
        creations.push_back(xcb_xfixes_create_pointer_barrier_checked(
            d->connection, barrier, d->root, uint16_t(stretch.line.x1()), uint16_t(stretch.line.y1()),
            uint16_t(stretch.line.x2()), uint16_t(stretch.line.y2()), directionsBackOnto(stretch.side), 0, nullptr));
    }
    bool created = true;
    for (const xcb_void_cookie_t creation : creations) {
        if (xcb_generic_error_t *error = xcb_request_check(d->connection, creation)) {
            created = false;
            std::free(error);
        }
    }
    // A barrier refused (a line the server does not take) drops them all: the looks go on without.
    if (created)
        d->barrierStretches = stretches;
    else
        dropBarriers();
    select();
    return created;
}

void X11PointerMotionWatch::dropBarriers()
{
    // Deleting a barrier that failed to be made only adds an error nobody reads.
    for (const xcb_xfixes_barrier_t barrier : d->barriers)
        xcb_xfixes_delete_pointer_barrier(d->connection, barrier);
    d->barriers.clear();
    d->barrierStretches.clear();
}

void X11PointerMotionWatch::select()
{
    uint32_t mask = m_watching ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u;
    if (!d->barriers.empty())
        mask |= XCB_INPUT_XI_EVENT_MASK_BARRIER_HIT;
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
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
    bool pushed = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(d->connection)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto *generic = reinterpret_cast<xcb_ge_generic_event_t *>(event);
            if (generic->extension == d->inputOpcode) {
                moved = moved || generic->event_type == XCB_INPUT_RAW_MOTION;
                pushed = pushed || (generic->event_type == XCB_INPUT_BARRIER_HIT && !d->barriers.empty());
            }
        }
        std::free(event);
    }
    // Motion that was already on its way when watching stopped is not news.
    if (moved && m_watching) {
        stopWatching();
        emit pointerMoved();
    }
    if (pushed)
        emit pointerPushedAgainstEdge();
}

} // namespace tallowmark

#include "moc_X11PointerMotionWatch.cpp"
