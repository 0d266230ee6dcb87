// Starts a program and reports how long it took until its tray icon docked: the moment the tray took
// a window of the program's process in (the window is reparented away from the root), and the CPU the
// process had used by then (every thread's, those ended included), which a busy machine stretches far
// less than the wait. Leaves the program running for the caller to measure further and stop.
//
//   tray_dock_time PROGRAM [ARGS...]   ->   "docked_ms=<milliseconds> pid=<pid>"
//                                            "cpu_at_dock_ms=<milliseconds>", status 0
//                                            status 1 when nothing docked within 20 s
//                                            (TRAY_DOCK_TIME_WAIT=<seconds> to wait longer)

#include "XcbSupport.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
using benchxcb::atom;

long windowPid(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    return static_cast<long>(benchxcb::cardinal(connection, window, pidAtom, XCB_ATOM_CARDINAL));
}

// The process's CPU time so far, or a negative number where it cannot be read.
double cpuMilliseconds(pid_t pid)
{
    clockid_t clock = 0;
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return double(used.tv_sec) * 1000.0 + double(used.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tray_dock_time PROGRAM [ARGS...]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "tray_dock_time: no X display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::_Exit(127);
    }

    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    const char *wait = std::getenv("TRAY_DOCK_TIME_WAIT");
    const long waitSeconds = wait && std::atol(wait) > 0 ? std::atol(wait) : 20;
    const Clock::time_point deadline = started + std::chrono::seconds(waitSeconds);
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool reparented = (event->response_type & 0x7f) == XCB_REPARENT_NOTIFY;
            const auto *notify = reinterpret_cast<xcb_reparent_notify_event_t *>(event);
            const bool docked = reparented && notify->parent != root && windowPid(connection, notify->window, pidAtom) == pid;
            std::free(event);
            if (docked) {
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                const double cpu = cpuMilliseconds(pid);
                std::printf("docked_ms=%.1f pid=%d\n", ms, static_cast<int>(pid));
                if (cpu >= 0)
                    std::printf("cpu_at_dock_ms=%.1f\n", cpu);
                std::fflush(stdout);
                xcb_disconnect(connection);
                return 0;
            }
        }
        poll(&descriptor, 1, 100);
    }
    std::printf("docked_ms=none pid=%d\n", static_cast<int>(pid));
    xcb_disconnect(connection);
    return 1;
}
