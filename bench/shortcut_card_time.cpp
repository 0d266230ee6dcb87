// How long the running program takes from the global shortcut's key press to its quick card shown and
// holding the keyboard. A window of this process titled like a code editor on a project is made active
// first, so the card opens on that project. Each round: the shortcut is typed by xdotool; the time runs
// from the moment the X server reports the key press (an XInput raw event, which a grabbed key still
// sends) to the moment the window manager reports a window of the program active; then Escape hides
// the card and the editor is made active again.
//
//   shortcut_card_time PID PROJECT [ROUNDS]   ->   "card_ms=<ms>" per round, then a summary line of
//                                                  the rounds after the first (median, 90th
//                                                  percentile, share over 50 ms); status 0,
//                                                  status 1 when a round timed out
//
// PID may be any program that opens a window on the shortcut, such as bench/shortcut_floor.
// SHORTCUT_CARD_TIME_WAIT=<seconds> waits longer than 5 s for each step (a program under callgrind).
// SHORTCUT_CARD_TIME_AFTER_ROUND=<command> runs the command (through sh) after each round, once the
// card is hidden again, and waits for it: to count each opening apart (bench/card_instructions).

#include "XcbSupport.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Desktop {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    uint8_t inputOpcode = 0;
    xcb_keycode_t space = 0;
    xcb_atom_t pid = 0;
    xcb_atom_t activeWindow = 0;
    xcb_atom_t utf8 = 0;
};

using benchxcb::atom;

uint32_t cardinal(const Desktop &desktop, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    return benchxcb::cardinal(desktop.connection, window, property, type);
}

xcb_window_t active(const Desktop &desktop)
{
    return cardinal(desktop, desktop.root, desktop.activeWindow, XCB_ATOM_WINDOW);
}

void setText(const Desktop &desktop, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const std::string &text)
{
    xcb_change_property(desktop.connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<uint32_t>(text.size()), text.data());
}

// Asks the window manager to activate a window, as a pager does.
void activate(const Desktop &desktop, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = desktop.activeWindow;
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_send_event(desktop.connection, 0, desktop.root, mask, reinterpret_cast<const char *>(&message));
    xcb_flush(desktop.connection);
}

void type(const char *keys)
{
    if (fork() == 0) {
        execlp("xdotool", "xdotool", "key", keys, static_cast<char *>(nullptr));
        std::_Exit(127);
    }
}

// Runs SHORTCUT_CARD_TIME_AFTER_ROUND, when set, to its end; false when it failed.
bool afterRound()
{
    const char *command = std::getenv("SHORTCUT_CARD_TIME_AFTER_ROUND");
    if (!command || !*command)
        return true;
    const pid_t child = fork();
    if (child == 0) {
        execlp("sh", "sh", "-c", command, static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::chrono::seconds stepWait()
{
    const char *seconds = std::getenv("SHORTCUT_CARD_TIME_WAIT");
    const long value = seconds ? std::atol(seconds) : 0;
    return std::chrono::seconds(value > 0 ? value : 5);
}

// Reads events until `done` says so or the step's wait passes; true when done.
bool waitFor(const Desktop &desktop, const std::function<bool(xcb_generic_event_t *)> &done)
{
    pollfd descriptor{xcb_get_file_descriptor(desktop.connection), POLLIN, 0};
    const Clock::time_point deadline = Clock::now() + stepWait();
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(desktop.connection)) {
            const bool finished = done(event);
            std::free(event);
            if (finished)
                return true;
        }
        poll(&descriptor, 1, 50);
    }
    return false;
}

bool isActiveWindowChange(const Desktop &desktop, xcb_generic_event_t *event)
{
    const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
    return (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->atom == desktop.activeWindow;
}

bool isSpacePressed(const Desktop &desktop, xcb_generic_event_t *event)
{
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto *generic = reinterpret_cast<xcb_ge_generic_event_t *>(event);
    const auto *raw = reinterpret_cast<xcb_input_raw_key_press_event_t *>(event);
    return generic->extension == desktop.inputOpcode && generic->event_type == XCB_INPUT_RAW_KEY_PRESS
        && raw->detail == desktop.space;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: shortcut_card_time PID PROJECT [ROUNDS]\n");
        return 2;
    }
    const uint32_t programPid = static_cast<uint32_t>(std::atol(argv[1]));
    const std::string project = argv[2];
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;

    Desktop desktop;
    int screenNumber = 0;
    desktop.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(desktop.connection)) {
        std::fprintf(stderr, "shortcut_card_time: no X display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(desktop.connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    desktop.root = screens.data->root;
    desktop.pid = atom(desktop.connection, "_NET_WM_PID");
    desktop.activeWindow = atom(desktop.connection, "_NET_ACTIVE_WINDOW");
    desktop.utf8 = atom(desktop.connection, "UTF8_STRING");

    const xcb_query_extension_reply_t *input = xcb_get_extension_data(desktop.connection, &xcb_input_id);
    if (!input || !input->present) {
        std::fprintf(stderr, "shortcut_card_time: no XInput extension\n");
        return 2;
    }
    desktop.inputOpcode = input->major_opcode;
    std::free(xcb_input_xi_query_version_reply(desktop.connection, xcb_input_xi_query_version(desktop.connection, 2, 2),
                                               nullptr));
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(desktop.connection);
    xcb_keycode_t *spaceCodes = xcb_key_symbols_get_keycode(symbols, 0x20);
    desktop.space = spaceCodes ? spaceCodes[0] : 0;
    std::free(spaceCodes);
    xcb_key_symbols_free(symbols);

    struct {
        xcb_input_event_mask_t head;
        uint32_t mask;
    } rawKeys{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
    xcb_input_xi_select_events(desktop.connection, desktop.root, 1, &rawKeys.head);
    const uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(desktop.connection, desktop.root, XCB_CW_EVENT_MASK, &rootMask);

    // The editor: a window of this process, so the program resolves its project from the title.
    const xcb_window_t editor = xcb_generate_id(desktop.connection);
    xcb_create_window(desktop.connection, XCB_COPY_FROM_PARENT, editor, desktop.root, 100, 100, 800, 600, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screens.data->root_visual, 0, nullptr);
    const std::string title = "main.cpp - " + project + " - Visual Studio Code";
    setText(desktop, editor, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);
    setText(desktop, editor, atom(desktop.connection, "_NET_WM_NAME"), desktop.utf8, title);
    setText(desktop, editor, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, std::string("code\0Code\0", 10));
    const uint32_t ownPid = static_cast<uint32_t>(getpid());
    xcb_change_property(desktop.connection, XCB_PROP_MODE_REPLACE, editor, desktop.pid, XCB_ATOM_CARDINAL, 32, 1, &ownPid);
    xcb_map_window(desktop.connection, editor);
    xcb_flush(desktop.connection);

    const auto editorActive = [&](xcb_generic_event_t *event) {
        return isActiveWindowChange(desktop, event) && active(desktop) == editor;
    };
    int status = 0;
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        usleep(300'000); // the card's hiding and the program's idle work settle
        if (active(desktop) != editor) {
            activate(desktop, editor);
            if (!waitFor(desktop, editorActive) && active(desktop) != editor) {
                std::fprintf(stderr, "shortcut_card_time: the editor window did not become active\n");
                return 1;
            }
        }
        type("ctrl+shift+space");
        Clock::time_point pressed;
        const bool shown = waitFor(desktop, [&](xcb_generic_event_t *event) {
            if (isSpacePressed(desktop, event)) {
                pressed = Clock::now();
                return false;
            }
            return pressed != Clock::time_point{} && isActiveWindowChange(desktop, event)
                && cardinal(desktop, active(desktop), desktop.pid, XCB_ATOM_CARDINAL) == programPid;
        });
        if (!shown) {
            std::printf("card_ms=none\n");
            status = 1;
            break;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pressed).count());
        std::printf("card_ms=%.1f\n", times.back());
        std::fflush(stdout);
        usleep(200'000); // an Escape typed the instant the card is reported active was now and then lost
        type("Escape");
        waitFor(desktop, [&](xcb_generic_event_t *event) {
            return isActiveWindowChange(desktop, event)
                && cardinal(desktop, active(desktop), desktop.pid, XCB_ATOM_CARDINAL) != programPid;
        });
        if (!afterRound()) {
            std::fprintf(stderr, "shortcut_card_time: SHORTCUT_CARD_TIME_AFTER_ROUND failed\n");
            status = 1;
            break;
        }
    }
    if (times.size() > 1) {
        std::vector<double> later(times.begin() + 1, times.end());
        std::sort(later.begin(), later.end());
        const auto at = [&later](double share) { return later[std::size_t(share * double(later.size() - 1) + 0.5)]; };
        const auto over = std::count_if(later.begin(), later.end(), [](double ms) { return ms > 50.0; });
        std::printf("summary first_ms=%.1f later_median_ms=%.1f later_p90_ms=%.1f later_over_50ms=%.0f%%\n", times.front(),
                    at(0.5), at(0.9), 100.0 * double(over) / double(later.size()));
    }
    xcb_disconnect(desktop.connection);
    return status;
}
