#include "platform/linux/X11PointerQuery.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace tallowmark {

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
    xcb_generic_error_t *error = nullptr;
    auto *reply = xcb_query_pointer_reply(d->connection, xcb_query_pointer(d->connection, d->root), &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    const QPoint point(reply->root_x, reply->root_y);
    std::free(reply);
    return point;
}

} // namespace tallowmark
