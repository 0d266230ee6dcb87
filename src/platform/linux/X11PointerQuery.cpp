#include "platform/linux/X11PointerQuery.h"

#include "platform/linux/X11OwnConnection.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace tallowmark {

struct X11PointerQuery::Private {
    std::unique_ptr<X11OwnConnection> own;
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
};

X11PointerQuery::X11PointerQuery()
{
    auto data = std::make_unique<Private>();
    data->own = X11OwnConnection::open();
    if (!data->own)
        return;
    data->connection = data->own->get();
    data->root = data->own->root();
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
