#include "platform/linux/X11TimedPointerQuery.h"

#include "platform/linux/X11OwnConnection.h"

#include <QByteArrayView>
#include <QSocketNotifier>

#include <xcb/sync.h>
#include <xcb/xcb.h>
// For xcb_poll_for_reply: the reply is taken when the socket says it came, never waited for.
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tallowmark {

namespace {

// The server's clock in milliseconds, as a counter a request can wait on; XCB_NONE where it has none.
xcb_sync_counter_t serverTimeCounter(xcb_connection_t *connection)
{
    auto *reply = xcb_sync_list_system_counters_reply(connection, xcb_sync_list_system_counters(connection), nullptr);
    if (!reply)
        return XCB_NONE;
    // Read by hand: the generated iterator places each name two bytes late. Each entry is the counter
    // (4 bytes), its resolution (8), the name's length (2) and the name, padded to 4 bytes.
    const auto *entries = reinterpret_cast<const char *>(reply + 1);
    const std::size_t size = std::size_t(reply->length) * 4;
    constexpr std::size_t nameOffset = 14;
    xcb_sync_counter_t found = XCB_NONE;
    std::size_t offset = 0;
    for (quint32 i = 0; i < reply->counters_len && offset + nameOffset <= size; ++i) {
        quint16 nameLength = 0;
        std::memcpy(&nameLength, entries + offset + 12, sizeof nameLength);
        if (offset + nameOffset + nameLength > size)
            break;
        if (QByteArrayView(entries + offset + nameOffset, nameLength) == "SERVERTIME") {
            std::memcpy(&found, entries + offset, sizeof found);
            break;
        }
        offset += (nameOffset + nameLength + 3) & ~std::size_t(3);
    }
    std::free(reply);
    return found;
}

} // namespace

X11TimedPointerQuery::X11TimedPointerQuery(QObject *parent)
    : QObject(parent)
{
}

X11TimedPointerQuery::~X11TimedPointerQuery() = default;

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
    m_serverTime = serverTimeCounter(connection);
    if (m_serverTime == XCB_NONE)
        return false;
    m_connection = std::move(own);
    m_notifier = m_connection->makeEventNotifier(this, [this] { readAnswers(); });
    return true;
}

std::optional<quint64> X11TimedPointerQuery::locateAfter(std::chrono::milliseconds wait)
{
    if (m_pending || !open() || xcb_connection_has_error(m_connection->get()))
        return std::nullopt;
    xcb_connection_t *connection = m_connection->get();
    const qint64 milliseconds = std::max<qint64>(wait.count(), 0);
    xcb_sync_waitcondition_t condition{};
    condition.trigger.counter = m_serverTime;
    condition.trigger.wait_type = XCB_SYNC_VALUETYPE_RELATIVE;
    condition.trigger.wait_value = {int32_t(milliseconds >> 32), uint32_t(milliseconds)};
    condition.trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
    // No notify event when the wait ends (one comes when the counter passes the value by this much):
    // it would wake us a second time whenever it is sent apart from the reply.
    condition.event_threshold = {std::numeric_limits<int32_t>::max(), std::numeric_limits<uint32_t>::max()};
    // The server holds back this connection's later requests until the counter passes the value.
    xcb_sync_await(connection, 1, &condition);
    const xcb_query_pointer_cookie_t query = xcb_query_pointer(connection, m_connection->root());
    xcb_flush(connection);
    m_pending = Pending{++m_lastAsk, query.sequence};
    return m_lastAsk;
}

void X11TimedPointerQuery::readAnswers()
{
    xcb_connection_t *connection = m_connection->get();
    // Reads what the socket holds, so it stops waking us. Nothing selects events here; only the errors
    // of requests without replies can come.
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        std::free(event);
    if (m_pending) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (xcb_poll_for_reply(connection, m_pending->sequence, &reply, &error)) {
            const quint64 ask = m_pending->ask;
            m_pending.reset();
            std::free(error);
            if (reply) {
                const auto *pointer = static_cast<const xcb_query_pointer_reply_t *>(reply);
                const QPoint place(pointer->root_x, pointer->root_y);
                std::free(reply);
                emit located(ask, place);
            } else {
                emit failed(ask);
            }
        }
    }
    // A lost connection keeps its socket readable: listen no longer.
    if (xcb_connection_has_error(connection) && m_notifier)
        m_notifier->setEnabled(false);
}

} // namespace tallowmark
