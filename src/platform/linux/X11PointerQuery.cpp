#include "platform/linux/X11PointerQuery.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdlib>

namespace tallowmark {

namespace {

// The server usually answers within tens of microseconds: waiting that long awake spares a sleep
// and a wake-up of the thread; a slower answer is waited for asleep.
constexpr std::chrono::microseconds awakeWait{150};

} // namespace

struct X11PointerQuery::Private {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;

    ~Private()
    {
        if (connection)
            xcb_disconnect(connection);
    }
};

X11PointerQuery::X11PointerQuery()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto data = std::make_unique<Private>();
    int screenNumber = 0;
    data->connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(data->connection))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(data->connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return;
    data->root = screens.data->root;
    d = std::move(data);
}

X11PointerQuery::~X11PointerQuery() = default;

std::optional<QPoint> X11PointerQuery::pointer()
{
    if (!d || xcb_connection_has_error(d->connection))
        return std::nullopt;
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(d->connection, d->root);
    xcb_flush(d->connection);
    void *answer = nullptr;
    xcb_generic_error_t *error = nullptr;
    const auto until = std::chrono::steady_clock::now() + awakeWait;
    while (!xcb_poll_for_reply(d->connection, cookie.sequence, &answer, &error)
           && std::chrono::steady_clock::now() < until) {
    }
    auto *reply = static_cast<xcb_query_pointer_reply_t *>(answer);
    if (!reply && !error)
        reply = xcb_query_pointer_reply(d->connection, cookie, &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    const QPoint point(reply->root_x, reply->root_y);
    std::free(reply);
    return point;
}

} // namespace tallowmark
