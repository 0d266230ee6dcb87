#include "platform/linux/X11TimedPointerQuery.h"

#include "platform/linux/X11OwnConnection.h"

#include <QByteArrayView>
#include <QMetaObject>

#include <xcb/sync.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tallowmark {

namespace {

// The server's counters of its clock and of the time since the last input, in milliseconds, as
// counters a request can wait on; XCB_NONE for one it does not have.
struct SystemCounters {
    xcb_sync_counter_t serverTime = XCB_NONE;
    xcb_sync_counter_t idleTime = XCB_NONE;
};

SystemCounters systemCounters(xcb_connection_t *connection)
{
    SystemCounters found;
    auto *reply = xcb_sync_list_system_counters_reply(connection, xcb_sync_list_system_counters(connection), nullptr);
    if (!reply)
        return found;
    // Read by hand: the generated iterator places each name two bytes late. Each entry is the counter
    // (4 bytes), its resolution (8), the name's length (2) and the name, padded to 4 bytes.
    const auto *entries = reinterpret_cast<const char *>(reply + 1);
    const std::size_t size = std::size_t(reply->length) * 4;
    constexpr std::size_t nameOffset = 14;
    std::size_t offset = 0;
    for (quint32 i = 0; i < reply->counters_len && offset + nameOffset <= size; ++i) {
        quint16 nameLength = 0;
        std::memcpy(&nameLength, entries + offset + 12, sizeof nameLength);
        if (offset + nameOffset + nameLength > size)
            break;
        const QByteArrayView name(entries + offset + nameOffset, nameLength);
        if (name == "SERVERTIME")
            std::memcpy(&found.serverTime, entries + offset, sizeof found.serverTime);
        else if (name == "IDLETIME")
            std::memcpy(&found.idleTime, entries + offset, sizeof found.idleTime);
        offset += (nameOffset + nameLength + 3) & ~std::size_t(3);
    }
    std::free(reply);
    return found;
}

xcb_sync_int64_t syncValue(qint64 value)
{
    return {int32_t(value >> 32), uint32_t(value)};
}

} // namespace

X11TimedPointerQuery::X11TimedPointerQuery(QObject *parent)
    : QObject(parent)
{
}

X11TimedPointerQuery::~X11TimedPointerQuery()
{
    if (!m_thread.joinable()) {
        if (m_wakeFd >= 0)
            ::close(m_wakeFd);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_asked.notify_one();
    wakeLooks();
    // A thread blocked on a wait the server holds (up to a second) returns at once, without a reply.
    // Only the reading side is shut: a request still being written must not raise SIGPIPE.
    ::shutdown(xcb_get_file_descriptor(m_connection->get()), SHUT_RD);
    m_thread.join();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void X11TimedPointerQuery::wakeLooks()
{
    if (m_wakeFd < 0)
        return;
    const quint64 one = 1;
    // The counter only grows; a full one already wakes the thread.
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

bool X11TimedPointerQuery::open()
{
    if (m_openTried)
        return m_connection != nullptr;
    m_openTried = true;
    std::unique_ptr<X11OwnConnection> own = X11OwnConnection::open();
    if (!own)
        return false;
    xcb_connection_t *connection = own->get();
    const xcb_query_extension_reply_t *sync = xcb_get_extension_data(connection, &xcb_sync_id);
    if (!sync || !sync->present)
        return false;
    auto *version = xcb_sync_initialize_reply(
        connection, xcb_sync_initialize(connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr);
    if (!version)
        return false;
    std::free(version);
    const SystemCounters counters = systemCounters(connection);
    if (counters.serverTime == XCB_NONE)
        return false;
    m_serverTime = counters.serverTime;
    m_idleTime = counters.idleTime;
    // Raw motion needs XInput 2, which a client must ask for by its version.
    const xcb_query_extension_reply_t *input = xcb_get_extension_data(connection, &xcb_input_id);
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (input && input->present && m_wakeFd >= 0) {
        auto *inputVersion = xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 0),
                                                              nullptr);
        if (inputVersion && inputVersion->major_version >= 2)
            m_inputOpcode = input->major_opcode;
        std::free(inputVersion);
    }
    m_connection = std::move(own);
    m_thread = std::thread([this] { run(); });
    return true;
}

std::optional<quint64> X11TimedPointerQuery::locateAfter(std::chrono::milliseconds wait, LookAgain lookAgain,
                                                         bool orOnceRested)
{
    if (!open())
        return std::nullopt;
    {
        const std::lock_guard lock(m_mutex);
        if (m_next || m_looking || xcb_connection_has_error(m_connection->get()))
            return std::nullopt;
        m_next = Ask{++m_lastAsk, wait, std::move(lookAgain), orOnceRested && m_idleTime != XCB_NONE};
    }
    m_asked.notify_one();
    return m_lastAsk;
}

bool X11TimedPointerQuery::seesThePointerRest()
{
    return open() && m_idleTime != XCB_NONE;
}

void X11TimedPointerQuery::cancel(quint64 ask)
{
    const std::lock_guard lock(m_mutex);
    if (m_next && m_next->number == ask)
        m_next.reset();
    if (m_looking == ask) {
        m_lookingCancelled = true;
        // A wait for motion lasts as long as the pointer stands still; the thread is wanted now.
        wakeLooks();
    }
}

bool X11TimedPointerQuery::lookWanted()
{
    const std::lock_guard lock(m_mutex);
    return !m_stopping && !m_lookingCancelled;
}

void X11TimedPointerQuery::run()
{
    pthread_setname_np(pthread_self(), "pointer looks");
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_asked.wait(lock, [this] { return m_stopping || m_next; });
        if (m_stopping)
            return;
        Ask ask = std::move(*m_next);
        m_next.reset();
        m_looking = ask.number;
        m_lookingCancelled = false;
        lock.unlock();

        std::optional<QPoint> place;
        PointerAndScreens::NextLook next = PointerAndScreens::NextLook::after(ask.wait);
        bool cancelled = false;
        for (;;) {
            place = next.onceMoved ? lookOnceMoved(*place) : lookAfter(next.wait, ask.orOnceRested);
            if (!place)
                break;
            cancelled = !lookWanted();
            if (cancelled)
                break;
            const std::optional<PointerAndScreens::NextLook> again = ask.lookAgain ? ask.lookAgain(*place)
                                                                                   : std::nullopt;
            // Without raw motion the asker waits for the motion itself.
            if (!again || (again->onceMoved && m_inputOpcode == 0))
                break;
            next = *again;
        }

        lock.lock();
        m_looking.reset();
        if (m_stopping)
            return;
        if (cancelled || m_lookingCancelled)
            continue;
        // Answered on the main thread, where the asker lives; gone with this object if it goes first.
        const quint64 number = ask.number;
        if (place) {
            QMetaObject::invokeMethod(this, [this, number, where = *place] { emit located(number, where); },
                                      Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(this, [this, number] { emit failed(number); }, Qt::QueuedConnection);
        }
    }
}

std::optional<QPoint> X11TimedPointerQuery::lookAfter(std::chrono::milliseconds wait, bool orOnceRested)
{
    xcb_connection_t *connection = m_connection->get();
    // Until the wait has passed on the server's clock, or (asked to) the idle time next reaches
    // restingFor: a rest that had begun before is not waited for again, as the last look saw it.
    xcb_sync_waitcondition_t conditions[2]{};
    conditions[0].trigger.counter = m_serverTime;
    conditions[0].trigger.wait_type = XCB_SYNC_VALUETYPE_RELATIVE;
    conditions[0].trigger.wait_value = syncValue(std::max<qint64>(wait.count(), 0));
    conditions[0].trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
    conditions[1].trigger.counter = m_idleTime;
    conditions[1].trigger.wait_type = XCB_SYNC_VALUETYPE_ABSOLUTE;
    conditions[1].trigger.wait_value = syncValue(restingFor.count());
    conditions[1].trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_TRANSITION;
    for (xcb_sync_waitcondition_t &condition : conditions) {
        // No notify event when the wait ends (one comes when the counter passes the value by this
        // much): it would wake the thread a second time whenever it is sent apart from the reply.
        condition.event_threshold = {std::numeric_limits<int32_t>::max(), std::numeric_limits<uint32_t>::max()};
    }
    // The server holds back this connection's later requests until one condition holds.
    xcb_sync_await(connection, orOnceRested ? 2 : 1, conditions);
    const std::optional<QPoint> place = lookNow();
    // Only the raw motion of an earlier wait for it, and the errors of requests without replies, come
    // here: none is news after this look.
    while (xcb_generic_event_t *event = xcb_poll_for_queued_event(connection))
        std::free(event);
    return place;
}

std::optional<QPoint> X11TimedPointerQuery::lookNow()
{
    xcb_connection_t *connection = m_connection->get();
    auto *reply = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, m_connection->root()), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint place(reply->root_x, reply->root_y);
    std::free(reply);
    return place;
}

void X11TimedPointerQuery::selectRawMotion(bool selected)
{
    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, selected ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u};
    xcb_input_xi_select_events(m_connection->get(), m_connection->root(), 1, &selection.head);
}

std::optional<QPoint> X11TimedPointerQuery::lookOnceMoved(QPoint from)
{
    xcb_connection_t *connection = m_connection->get();
    const int socket = xcb_get_file_descriptor(connection);
    selectRawMotion(true);
    // Motion after the last look and before the selection sends no event: this look sees it.
    std::optional<QPoint> place = lookNow();
    // Raw motion also comes for a push against a screen's edge, which leaves the pointer where it was.
    while (place && *place == from && lookWanted()) {
        bool moved = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
                const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
                moved = moved || (generic->extension == m_inputOpcode && generic->event_type == XCB_INPUT_RAW_MOTION);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) {
            place.reset();
            break;
        }
        if (moved) {
            place = lookNow();
            continue;
        }
        pollfd descriptors[2]{{socket, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(descriptors, 2, -1) < 0 && errno != EINTR) {
            place.reset();
            break;
        }
        if (descriptors[1].revents & POLLIN) {
            quint64 count = 0;
            [[maybe_unused]] const ssize_t read = ::read(m_wakeFd, &count, sizeof count);
        }
    }
    // Events already on their way are dropped by the next look.
    selectRawMotion(false);
    xcb_flush(connection);
    return place;
}

} // namespace tallowmark

#include "moc_X11TimedPointerQuery.cpp"
