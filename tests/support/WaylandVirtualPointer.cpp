#include "support/WaylandVirtualPointer.h"

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <QByteArray>

#include <wayland-client.h>

#include <cstring>

namespace tallowmark {

struct WaylandVirtualPointer::Data {
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    wl_seat *seat = nullptr;
    zwlr_virtual_pointer_manager_v1 *manager = nullptr;
    zwlr_virtual_pointer_v1 *pointer = nullptr;
    quint32 time = 0;
};

namespace {

void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *d = static_cast<WaylandVirtualPointer::Data *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !d->seat)
        d->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        d->manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void globalRemoved(void *, wl_registry *, uint32_t)
{
}

const wl_registry_listener registryListener{global, globalRemoved};

} // namespace

WaylandVirtualPointer::WaylandVirtualPointer()
    : d(std::make_unique<Data>())
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    d->display = wl_display_connect(name.isEmpty() ? nullptr : name.constData());
    if (!d->display)
        return;
    d->registry = wl_display_get_registry(d->display);
    wl_registry_add_listener(d->registry, &registryListener, d.get());
    wl_display_roundtrip(d->display);
    if (d->manager)
        d->pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(d->manager, d->seat);
    wl_display_roundtrip(d->display);
}

WaylandVirtualPointer::~WaylandVirtualPointer()
{
    if (d->pointer)
        zwlr_virtual_pointer_v1_destroy(d->pointer);
    if (d->manager)
        zwlr_virtual_pointer_manager_v1_destroy(d->manager);
    if (d->seat)
        wl_seat_destroy(d->seat);
    if (d->registry)
        wl_registry_destroy(d->registry);
    if (d->display)
        wl_display_disconnect(d->display);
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
    return wl_display_roundtrip(d->display) >= 0;
}

} // namespace tallowmark
