// Ctrl+V of huge clipboards into the open card of the real program, on a virtual display: how long
// the window thread stalls (the longest wait for the window's answer to a _NET_WM_PING sent every
// 20 ms, from Ctrl+V until 3 s after the program said what it did), beside a floor (the same paste
// of small data in the same run) and the X server's own longest round trip meanwhile, and how much
// the program's resident memory grew against what it keeps. Rows: a short text (floor), 100 MB of text in one property, 200 MB of text offered in parts
// (INCR, its header stating 200 MB), a small PNG (floor), PNGs of 50 and 200 megapixels (in parts), a
// small BMP (floor) and a 20 megapixel BMP offered as the only type (in parts).
//
// The 100 MB property is put together on the program's reading window (named by the floor row's
// request) before the clipboard is taken: an X server copies a property whole at every append, so
// growing one to 100 MB takes it seconds, and an owner that did it at the request would miss the
// program's answer deadline (1 s). At the request it is handed over at once (RotateProperties).
//
//   scripts/with-virtual-display build/release-check/bench/paste_cost build/release-check/src/app/tallowmark-app [row...]
//
// The images are made by the bench (gradients, deflated as they are written). Needs xdotool.
#include "ClipboardOwner.h"
#include "PngMaker.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using benchclip::Offer;
using benchclip::Owner;
using benchpng::makePng;
using benchxcb::atom;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// An uncompressed 24-bit BMP, as some programs offer images.
std::string makeBmp(uint32_t width, uint32_t height)
{
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * height;
    std::string bmp(54, '\0');
    const auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((value >> (8 * i)) & 0xff);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 54 + pixelBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    bmp[26] = 1;  // planes
    bmp[28] = 24; // bits
    put32(34, pixelBytes);
    bmp.reserve(54 + pixelBytes);
    std::string row(rowBytes, '\0');
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 3] = char(x * 255 / width);
            row[x * 3 + 1] = char(y * 255 / height);
            row[x * 3 + 2] = char(((x / 97) + (y / 89)) * 37);
        }
        bmp += row;
    }
    return bmp;
}

// ---- The window's answers to pings, and the program's memory, while a row runs.
class Watch {
public:
    Watch(xcb_window_t window, pid_t pid)
        : m_window(window)
        , m_pid(pid)
    {
        m_c = xcb_connect(nullptr, nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_protocols = atom(m_c, "WM_PROTOCOLS");
        m_ping = atom(m_c, "_NET_WM_PING");
        // Qt answers to the root with this mask (and the window manager's redirect).
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        m_baselineKb = rssKb();
        m_peakKb = m_baselineKb;
        m_thread = std::thread([this] { run(); });
        m_serverThread = std::thread([this] { timeServer(); });
    }
    ~Watch()
    {
        if (m_thread.joinable())
            stop();
        xcb_disconnect(m_c);
    }
    void stop()
    {
        m_stop = true;
        m_thread.join();
        m_serverThread.join();
        // A ping still unanswered counts until now.
        for (const auto &[serial, sent] : m_waiting)
            m_longestMs = std::max(m_longestMs, msSince(sent));
    }
    double longestMs() const { return m_longestMs; }
    // The X server's own longest round trip meanwhile: what no client could beat.
    double serverLongestMs() const { return m_serverLongestMs; }
    int answered() const { return m_answered; }
    long baselineKb() const { return m_baselineKb; }
    long peakKb() const { return m_peakKb; }
    long rssKb() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::atol(line.c_str() + 6);
        }
        return 0;
    }

private:
    void timeServer()
    {
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        while (!m_stop) {
            const auto start = Clock::now();
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            m_serverLongestMs = std::max(m_serverLongestMs.load(), msSince(start));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        xcb_disconnect(c);
    }
    void run()
    {
        uint32_t serial = 1;
        auto nextPing = Clock::now();
        while (!m_stop) {
            if (Clock::now() >= nextPing) {
                xcb_client_message_event_t message{};
                message.response_type = XCB_CLIENT_MESSAGE;
                message.format = 32;
                message.window = m_window;
                message.type = m_protocols;
                message.data.data32[0] = m_ping;
                message.data.data32[1] = serial;
                message.data.data32[2] = m_window;
                xcb_send_event(m_c, 0, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
                xcb_flush(m_c);
                m_waiting[serial++] = Clock::now();
                nextPing += std::chrono::milliseconds(20);
                m_peakKb = std::max(m_peakKb.load(), rssKb());
            }
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto *answer = reinterpret_cast<const xcb_client_message_event_t *>(event);
                    if (answer->data.data32[0] == m_ping) {
                        const auto found = m_waiting.find(answer->data.data32[1]);
                        if (found != m_waiting.end()) {
                            m_longestMs = std::max(m_longestMs, msSince(found->second));
                            m_waiting.erase(found);
                            ++m_answered;
                        }
                    }
                }
                std::free(event);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0, m_window = 0;
    xcb_atom_t m_protocols = 0, m_ping = 0;
    pid_t m_pid;
    std::map<uint32_t, Clock::time_point> m_waiting;
    double m_longestMs = 0;
    std::atomic<double> m_serverLongestMs{0};
    int m_answered = 0;
    long m_baselineKb = 0;
    std::atomic<long> m_peakKb{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::thread m_serverThread;
};

// ---- The program.
std::string g_log;

std::string logText()
{
    std::ifstream file(g_log);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Waits up to `seconds` for one of `markers` in the log after `from`; the line found, or empty.
std::string waitForLog(size_t from, const std::vector<std::string> &markers, double seconds)
{
    const auto start = Clock::now();
    while (msSince(start) < seconds * 1000) {
        const std::string text = logText();
        for (const std::string &marker : markers) {
            const size_t at = text.find(marker, std::min(from, text.size()));
            if (at != std::string::npos) {
                const size_t begin = text.rfind('\n', at);
                const size_t end = text.find('\n', at);
                return text.substr(begin == std::string::npos ? 0 : begin + 1,
                                   (end == std::string::npos ? text.size() : end) - (begin == std::string::npos ? 0 : begin + 1));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

xcb_window_t activeWindowOf(pid_t pid)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_window_t result = 0;
    xcb_get_property_reply_t *active = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (active && xcb_get_property_value_length(active) == 4) {
        const xcb_window_t window = *static_cast<xcb_window_t *>(xcb_get_property_value(active));
        xcb_get_property_reply_t *owner = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (owner && xcb_get_property_value_length(owner) == 4 && pid_t(*static_cast<uint32_t *>(xcb_get_property_value(owner))) == pid)
            result = window;
        std::free(owner);
    }
    std::free(active);
    xcb_disconnect(c);
    return result;
}

void key(const char *keys)
{
    const std::string command = std::string("xdotool key ") + keys;
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "paste_cost: %s failed\n", command.c_str());
}

double loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return load;
}

struct Row {
    std::string name;
    Offer offer;
    std::vector<std::string> markers;
    // What the row leaves in the composer, and the keys that take it away again.
    const char *clear;
    bool floor;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: paste_cost <tallowmark-app> [row...]\n");
        return 2;
    }
    std::vector<std::string> only(argv + 2, argv + argc);
    char home[] = "/tmp/paste-cost-XXXXXX";
    if (!mkdtemp(home))
        return 1;
    const std::string h = home;
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (h + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (h + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (h + "/cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (h + "/state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (h + "/runtime").c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (std::system(("mkdir -m 700 " + h + "/runtime && mkdir -p " + h + "/config/com.tallowmark.app").c_str()) != 0)
        return 1;
    std::ofstream(h + "/config/com.tallowmark.app/defaults.json")
        << R"({"tallowmark.onboarding.completed": true, "tallowmark.onboarding.completedVersion": "0.1.0",
  "tallowmark.onboarding.completedScope": "com.tallowmark.app.development",
  "tallowmark.settings.developerModeEnabled": true})";
    g_log = h + "/program.log";

    std::printf("making the PNGs...\n");
    std::fflush(stdout);
    const std::string smallPng = makePng(100, 80);
    const std::string png50 = makePng(8660, 5774);
    const std::string png200 = makePng(17320, 11548);
    const std::string smallBmp = makeBmp(100, 80);
    const std::string bmp20 = makeBmp(5477, 3651);
    std::printf("PNG sizes: floor %zu B, 50 MP %.1f MB, 200 MP %.1f MB; BMP 20 MP %.1f MB\n", smallPng.size(),
                png50.size() / 1e6, png200.size() / 1e6, bmp20.size() / 1e6);

    const std::vector<std::string> textMarkers{"paste refused; text too long", "quick card paste prefers text",
                                               "paste found nothing"};
    const std::vector<std::string> imageMarkers{"pasted image preview ready", "routed to image import",
                                                "paste refused; image too large", "not readable",
                                                "paste found nothing"};
    std::vector<Row> rows{
        {"text floor (11 B)", {"UTF8_STRING", 11, "hello world", false}, textMarkers, "ctrl+a BackSpace", true},
        {"text 100 MB, one property", {"UTF8_STRING", 100'000'000, {}, false, true}, textMarkers, "ctrl+a BackSpace", false},
        {"text 200 MB in parts (INCR)", {"UTF8_STRING", 200'000'000, {}, true}, textMarkers, "ctrl+a BackSpace", false},
        {"png floor (100x80)", {"image/png", smallPng.size(), smallPng, false}, imageMarkers, "Escape", true},
        {"png 50 MP", {"image/png", png50.size(), png50, true}, imageMarkers, "Escape", false},
        {"png 200 MP", {"image/png", png200.size(), png200, true}, imageMarkers, "Escape", false},
        {"bmp floor (100x80)", {"image/bmp", smallBmp.size(), smallBmp, false}, imageMarkers, "Escape", true},
        {"bmp 20 MP, only BMP offered", {"image/bmp", bmp20.size(), bmp20, true}, imageMarkers, "Escape", false},
    };

    // The program, started as a user's session would.
    pid_t pid = 0;
    const std::string command = std::string("exec '") + argv[1] + "' >'" + g_log + "' 2>&1";
    const char *shell[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char **>(shell), environ) != 0)
        return 1;
    if (waitForLog(0, {"shortcut registered"}, 60).empty()) {
        std::fprintf(stderr, "paste_cost: the program did not start\n%s\n", logText().c_str());
        kill(pid, SIGTERM);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    key("ctrl+shift+space");
    xcb_window_t card = 0;
    for (int i = 0; i < 500 && !card; ++i) {
        card = activeWindowOf(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!card) {
        std::fprintf(stderr, "paste_cost: the card did not open\n");
        kill(pid, SIGTERM);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));

    std::printf("\n%-30s %10s %10s %8s %12s %12s %10s  %s\n", "row", "stall ms", "server ms", "load", "RSS +MB peak",
                "RSS +MB end", "kept MB", "result");
    for (const Row &row : rows) {
        // Rows named on the command line (a part of their name), with the floors.
        if (!only.empty() && !row.floor
            && std::none_of(only.begin(), only.end(), [&](const std::string &part) { return row.name.find(part) != std::string::npos; }))
            continue;
        Owner owner(row.offer);
        if (row.offer.prebuilt) {
            if (owner.prebuiltMs() < 0) {
                std::printf("%-30s not run: no window of the program's to put the property on (the floor row names it)\n",
                            row.name.c_str());
                continue;
            }
            std::printf("%-30s (the X server put the property together in %.0f ms, before the clipboard was taken)\n",
                        row.name.c_str(), owner.prebuiltMs());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const size_t from = logText().size();
        const double load = loadAverage();
        Watch watch(card, pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        key("ctrl+v");
        std::string result = waitForLog(from, row.markers, 180);
        // What a worker finishes later reaches the window too.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const std::string ready = waitForLog(from, {"pasted image preview ready"}, 0.1);
        watch.stop();
        const long endKb = watch.rssKb();
        if (result.empty())
            result = "nothing said within 180 s";
        const size_t cut = result.find("] ");
        if (cut != std::string::npos && cut < 80)
            result = result.substr(cut + 2);
        if (!ready.empty() && result.find("ready") == std::string::npos)
            result += " / preview ready";
        if (watch.answered() == 0)
            result = "no ping answered; " + result;
        const bool kept = result.find("prefers text") != std::string::npos || result.find("image import") != std::string::npos
                          || result.find("preview ready") != std::string::npos;
        std::printf("%-30s %10.0f %10.0f %8.1f %12.1f %12.1f %10.1f  %s\n", row.name.c_str(), watch.longestMs(),
                    watch.serverLongestMs(), load,
                    (watch.peakKb() - watch.baselineKb()) / 1024.0, (endKb - watch.baselineKb()) / 1024.0,
                    kept ? row.offer.size / 1e6 : 0.0, result.substr(0, 90).c_str());
        std::fflush(stdout);
        key(row.clear);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (std::system(("rm -rf " + h).c_str()) != 0)
        std::fprintf(stderr, "paste_cost: %s left behind\n", home);
    return 0;
}
