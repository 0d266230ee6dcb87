// A native Wayland window that never names an app id, only a title: what no toolkit at hand leaves
// out (foot and Qt both fill in a name of their own). Ends when the compositor closes it or the test
// closes its input.
//   tallowmark_bare_wayland_window TITLE

#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int width = 320;
constexpr int height = 200;

struct Globals {
    wl_compositor *compositor = nullptr;
    wl_shm *shm = nullptr;
    xdg_wm_base *shell = nullptr;
    bool closed = false;
    bool configured = false;
};

void addGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        globals->compositor = static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        globals->shm = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        globals->shell = static_cast<xdg_wm_base *>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
void removeGlobal(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registryListener = {addGlobal, removeGlobal};

void ping(void *, xdg_wm_base *shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener shellListener = {ping};

void configureSurface(void *data, xdg_surface *surface, uint32_t serial)
{
    xdg_surface_ack_configure(surface, serial);
    static_cast<Globals *>(data)->configured = true;
}
const xdg_surface_listener surfaceListener = {configureSurface};

void configureToplevel(void *, xdg_toplevel *, int32_t, int32_t, wl_array *) {}
void closeToplevel(void *data, xdg_toplevel *) { static_cast<Globals *>(data)->closed = true; }
const xdg_toplevel_listener toplevelListener = {configureToplevel, closeToplevel};

// One grey buffer in shared memory, the window's only content.
wl_buffer *greyBuffer(wl_shm *shm)
{
    const int stride = width * 4;
    const int size = stride * height;
    FILE *file = std::tmpfile();
    if (!file || ftruncate(fileno(file), size) != 0)
        return nullptr;
    void *pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fileno(file), 0);
    if (pixels == MAP_FAILED)
        return nullptr;
    std::memset(pixels, 0x50, size);
    munmap(pixels, size);
    wl_shm_pool *pool = wl_shm_create_pool(shm, fileno(file), size);
    wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    std::fclose(file);
    return buffer;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallowmark_bare_wayland_window TITLE\n");
        return 2;
    }
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "tallowmark_bare_wayland_window: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.compositor || !globals.shm || !globals.shell) {
        std::fprintf(stderr, "tallowmark_bare_wayland_window: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(globals.shell, &shellListener, &globals);

    wl_surface *surface = wl_compositor_create_surface(globals.compositor);
    xdg_surface *shellSurface = xdg_wm_base_get_xdg_surface(globals.shell, surface);
    xdg_surface_add_listener(shellSurface, &surfaceListener, &globals);
    xdg_toplevel *toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, &globals);
    xdg_toplevel_set_title(toplevel, argv[1]);
    wl_surface_commit(surface);
    while (!globals.configured && wl_display_dispatch(display) >= 0) {
    }
    wl_buffer *buffer = greyBuffer(globals.shm);
    if (!buffer) {
        std::fprintf(stderr, "tallowmark_bare_wayland_window: no shared memory for the window\n");
        return 1;
    }
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_commit(surface);
    wl_display_flush(display);

    // The compositor's events and the test's input, until either ends.
    pollfd watched[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    while (!globals.closed) {
        wl_display_flush(display);
        if (poll(watched, 2, -1) < 0)
            break;
        if (watched[1].revents != 0) {
            char ignored[64];
            if (read(STDIN_FILENO, ignored, sizeof ignored) <= 0)
                break;
        }
        if (watched[0].revents != 0 && wl_display_dispatch(display) < 0)
            break;
    }
    wl_display_disconnect(display);
    return 0;
}
