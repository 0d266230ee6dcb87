#include "support/WaylandVirtualPointer.h"

#include "support/WaylandSeatGlobals.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace tallowmark {

struct WaylandVirtualPointer::Data {
    WaylandSeatGlobals globals{zwlr_virtual_pointer_manager_v1_interface};
    zwlr_virtual_pointer_v1 *pointer = nullptr;
    quint32 time = 0;
};

WaylandVirtualPointer::WaylandVirtualPointer()
    : d(std::make_unique<Data>())
{
    if (!d->globals.manager)
        return;
    d->pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(
        static_cast<zwlr_virtual_pointer_manager_v1 *>(d->globals.manager), d->globals.seat);
    wl_display_roundtrip(d->globals.display);
}

WaylandVirtualPointer::~WaylandVirtualPointer()
{
    if (d->pointer)
        zwlr_virtual_pointer_v1_destroy(d->pointer);
}

bool WaylandVirtualPointer::isValid() const
{
    return d->pointer != nullptr;
}

bool WaylandVirtualPointer::moveTo(QPoint point, QSize desktop)
{
    if (!d->pointer)
        return false;
    d->time += 16;
    zwlr_virtual_pointer_v1_motion_absolute(d->pointer, d->time, quint32(point.x()), quint32(point.y()),
                                            quint32(desktop.width()), quint32(desktop.height()));
    zwlr_virtual_pointer_v1_frame(d->pointer);
    return wl_display_roundtrip(d->globals.display) >= 0;
}

} // namespace tallowmark
