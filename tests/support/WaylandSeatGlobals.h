#pragma once

#include <wayland-client.h>

namespace tallowmark {

// A connection to WAYLAND_DISPLAY with the seat and one manager global of the compositor bound: what
// the test's virtual input devices start from. Either may be missing (nullptr).
class WaylandSeatGlobals {
public:
    explicit WaylandSeatGlobals(const wl_interface &managerInterface);
    ~WaylandSeatGlobals();

    WaylandSeatGlobals(const WaylandSeatGlobals &) = delete;
    WaylandSeatGlobals &operator=(const WaylandSeatGlobals &) = delete;

    wl_display *display = nullptr;
    wl_seat *seat = nullptr;
    void *manager = nullptr;

private:
    const wl_interface &m_managerInterface;
    wl_registry *m_registry = nullptr;

    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t);
    static void globalRemoved(void *, wl_registry *, uint32_t) {}
    static const wl_registry_listener listener;
};

} // namespace tallowmark
