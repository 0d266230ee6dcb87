#include "platform/linux/X11TimedPointerQuery.h"

#include "platform/linux/X11OwnConnection.h"

#include <QByteArrayView>
#include <QMetaObject>

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <pthread.h>
#include <sys/socket.h>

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
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_asked.notify_one();
    // A thread blocked on a wait the server holds (up to a second) returns at once, without a reply.
    // Only the reading side is shut: a request still being written must not raise SIGPIPE.
    ::shutdown(xcb_get_file_descriptor(m_connection->get()), SHUT_RD);
    m_thread.join();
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
    if (m_looking == ask)
        m_lookingCancelled = true;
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
        std::chrono::milliseconds wait = ask.wait;
        bool cancelled = false;
        for (;;) {
            place = lookAfter(wait, ask.orOnceRested);
            if (!place)
                break;
            {
                const std::lock_guard stillWanted(m_mutex);
                cancelled = m_stopping || m_lookingCancelled;
            }
            if (cancelled)
                break;
            const std::optional<std::chrono::milliseconds> again = ask.lookAgain ? ask.lookAgain(*place)
                                                                                 : std::nullopt;
            if (!again)
                break;
            wait = *again;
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
    auto *reply = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, m_connection->root()), nullptr);
    // Nothing selects events here; only the errors of requests without replies can come.
    while (xcb_generic_event_t *event = xcb_poll_for_queued_event(connection))
        std::free(event);
    if (!reply)
        return std::nullopt;
    const QPoint place(reply->root_x, reply->root_y);
    std::free(reply);
    return place;
}

} // namespace tallowmark

#include "moc_X11TimedPointerQuery.cpp"
