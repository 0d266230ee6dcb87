#include "support/WaylandSeatGlobals.h"

#include <QByteArray>

#include <cstring>

namespace tallowmark {

const wl_registry_listener WaylandSeatGlobals::listener{&WaylandSeatGlobals::global, &WaylandSeatGlobals::globalRemoved};

WaylandSeatGlobals::WaylandSeatGlobals(const wl_interface &managerInterface)
    : m_managerInterface(managerInterface)
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    display = wl_display_connect(name.isEmpty() ? nullptr : name.constData());
    if (!display)
        return;
    m_registry = wl_display_get_registry(display);
    wl_registry_add_listener(m_registry, &listener, this);
    wl_display_roundtrip(display);
}

WaylandSeatGlobals::~WaylandSeatGlobals()
{
    if (manager)
        wl_proxy_destroy(static_cast<wl_proxy *>(manager));
    if (seat)
        wl_seat_destroy(seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (display)
        wl_display_disconnect(display);
}

void WaylandSeatGlobals::global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *globals = static_cast<WaylandSeatGlobals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, globals->m_managerInterface.name) == 0 && !globals->manager)
        globals->manager = wl_registry_bind(registry, name, &globals->m_managerInterface, 1);
}

} // namespace tallowmark
