// Moves the pointer as a hand on the mouse does, through the X server's XTest extension (relative
// motion, 100 events a second), for bench/pointer_cost.
//
//   pointer_mover wander SECONDS   the pointer circles an ellipse in the upper left of the first
//                                  screen (centre 640, 400; radii 440 x 260: at least 1,000 px from
//                                  the bottom-right corner of a 1920 x 1080 screen) at about
//                                  1,000 px/s; prints "events=<n>"
//   pointer_mover throw            from the top left into the bottom-right corner at 6,000 px/s;
//                                  prints "arrived at <ns>" (wall clock) when the last step is taken
//   pointer_mover glide [SPEED]    the same at SPEED px/s (1,500), coming to rest 9 px from both
//                                  edges (in the middle of an 18 px square) without touching them
//
// Pointer acceleration changes relative steps; the script switches it off (xset m 1 1).

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Display {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    uint8_t xtestOpcode = 0;
    int width = 0;
    int height = 0;
};

// XTest's FakeInput request (minor opcode 2), written out: libxcb-xtest is not needed for one request.
void fakeMotion(const Display &display, bool relative, int x, int y)
{
    unsigned char request[36] = {};
    request[1] = 2;
    request[4] = XCB_MOTION_NOTIFY;
    request[5] = relative ? 1 : 0;
    const uint32_t root = relative ? 0 : display.root;
    std::memcpy(request + 12, &root, 4);
    const int16_t rootX = static_cast<int16_t>(x);
    const int16_t rootY = static_cast<int16_t>(y);
    std::memcpy(request + 24, &rootX, 2);
    std::memcpy(request + 26, &rootY, 2);
    iovec parts[3];
    parts[2].iov_base = request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t header{1, nullptr, display.xtestOpcode, 1};
    // With no extension named, xcb writes the given opcode as the major one and keeps the minor.
    xcb_send_request(display.connection, 0, parts + 2, &header);
    xcb_flush(display.connection);
}

xcb_point_t pointer(const Display &display)
{
    xcb_query_pointer_reply_t *reply =
        xcb_query_pointer_reply(display.connection, xcb_query_pointer(display.connection, display.root), nullptr);
    xcb_point_t point{reply ? reply->root_x : int16_t(0), reply ? reply->root_y : int16_t(0)};
    std::free(reply);
    return point;
}

timespec after(timespec at, long nanoseconds)
{
    at.tv_nsec += nanoseconds;
    while (at.tv_nsec >= 1'000'000'000L) {
        at.tv_nsec -= 1'000'000'000L;
        ++at.tv_sec;
    }
    return at;
}

long long wallNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

constexpr long stepNanoseconds = 10'000'000L;

int wander(const Display &display, double seconds)
{
    const double centreX = 640, centreY = 400, radiusX = 440, radiusY = 260;
    const double turnSeconds = 2.2; // about 1,000 px/s along the ellipse
    fakeMotion(display, false, int(centreX + radiusX), int(centreY));
    xcb_point_t at = pointer(display);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const int steps = int(seconds * 1e9 / double(stepNanoseconds));
    long events = 0;
    for (int step = 1; step <= steps; ++step) {
        next = after(next, stepNanoseconds);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        const double angle = 2 * M_PI * (step * double(stepNanoseconds) / 1e9) / turnSeconds;
        const int x = int(std::lround(centreX + radiusX * std::cos(angle)));
        const int y = int(std::lround(centreY + radiusY * std::sin(angle)));
        fakeMotion(display, true, x - at.x, y - at.y);
        at = {int16_t(x), int16_t(y)};
        ++events;
        // Now and then the step is checked against where the server put the pointer.
        if (step % 100 == 0)
            at = pointer(display);
    }
    std::printf("events=%ld\n", events);
    return 0;
}

// From the top left towards the bottom-right corner at `speed`, stopping `inset` px short of the
// corner on both axes (0: on the corner, the last step pushing past the screen's edges).
int moveIntoCorner(const Display &display, double speed, int inset)
{
    fakeMotion(display, false, 100, 100);
    pointer(display);
    const double dx = display.width - 100 - inset, dy = display.height - 100 - inset;
    const double length = std::hypot(dx, dy);
    const int steps = int(std::ceil(length / (speed * double(stepNanoseconds) / 1e9)));
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    int sentX = 0, sentY = 0;
    for (int step = 1; step <= steps; ++step) {
        next = after(next, stepNanoseconds);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        const int x = int(std::lround(dx * step / steps));
        const int y = int(std::lround(dy * step / steps));
        fakeMotion(display, true, x - sentX, y - sentY);
        sentX = x;
        sentY = y;
    }
    pointer(display); // the server has taken the last step
    std::printf("arrived at %lld ns\n", wallNanoseconds());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: pointer_mover wander SECONDS | pointer_mover throw | pointer_mover glide [SPEED]\n");
        return 2;
    }
    Display display;
    int screenNumber = 0;
    display.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(display.connection)) {
        std::fprintf(stderr, "pointer_mover: no X display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(display.connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    display.root = screens.data->root;
    display.width = screens.data->width_in_pixels;
    display.height = screens.data->height_in_pixels;
    const char name[] = "XTEST";
    xcb_query_extension_reply_t *xtest = xcb_query_extension_reply(
        display.connection, xcb_query_extension(display.connection, sizeof name - 1, name), nullptr);
    if (!xtest || !xtest->present) {
        std::fprintf(stderr, "pointer_mover: no XTest extension\n");
        return 2;
    }
    display.xtestOpcode = xtest->major_opcode;
    std::free(xtest);

    const std::string mode = argv[1];
    int status = 2;
    if (mode == "wander" && argc > 2)
        status = wander(display, std::atof(argv[2]));
    else if (mode == "throw")
        status = moveIntoCorner(display, 6000, 0);
    else if (mode == "glide")
        status = moveIntoCorner(display, argc > 2 ? std::atof(argv[2]) : 1500, 9);
    else
        std::fprintf(stderr, "pointer_mover: unknown mode\n");
    xcb_disconnect(display.connection);
    return status;
}
