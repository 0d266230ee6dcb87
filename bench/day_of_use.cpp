// A heavy user's day in the tray, on a virtual display: the quick card opened by its global shortcut
// over four windows of other programs (two code editors on projects, a terminal, a text editor) in
// turns, and in each opening a note, a task or a link typed and saved, now and then a 1-5 MB PNG
// pasted and saved or the expanded search typed into; every so many openings the dashboard (opened by
// a second start, its sidebar walked with the keyboard, its search typed into) and the settings
// (Ctrl+, there, a few sections walked), each closed again with Alt+F4. The links point at a web
// server of the bench's own, which also answers for the favicons.
//
// Reported: the program's memory (RSS and USS, the memory no other process shares) as it stands
// between the dashboard's visits (each card closed) and at its peak, per block of openings; the
// openings that showed no card within 5 s (with the trigger log's lines of that press, and whether the
// card came later); at the end the idle program with every window closed, beside the same store
// started anew, both after the thread pools' idle threads have ended.
//
//   scripts/with-virtual-display <build>/bench/day_of_use [options] <build>/src/app/tallowmark
//
//   --openings N        card openings (2000)
//   --every N           the dashboard and settings after every N openings (100; 0: never)
//   --images-every N    a pasted image in every N-th opening (30; 0: no images)
//   --search-every N    the expanded search in every N-th opening (23; 0: never)
//   --dashboard-only    N visits of the dashboard and settings alone, no card
//   --real-windows      the card opens over Firefox ESR (on a page of the bench's web server), zenity
//                       and GNOME Text Editor, and a terminal's window of the bench's own, in turns;
//                       run inside dbus-run-session, so the program reads the browser's page as a
//                       user's session lets it
//   --per-minute N      openings a minute at most, as a heavy user's day: 1,500 in 30 minutes (50;
//                       0: as fast as the bench goes)
//   --block N           openings per block of the memory table (500)
//   --busy N            N busy processes of the bench's own beside the machine's other work (0)
//   --wrap "CMD ARGS"   the program started under a tool, e.g. "heaptrack -o /tmp/day-{start}" ({start}:
//                       1 for the day, 2 for the start anew); the program itself is found among the
//                       tool's descendants, and killed at the end so that the tool shows what it held
//   --idle-wait S       seconds the idle program is left before its memory is read (45)
//
// Needs xdotool. DAY_OF_USE_SHOTS=<dir> keeps pictures of the screen at each step of the visits. The program's log (developer mode) is kept beside the printed figures only when
// DAY_OF_USE_KEEP=<dir> names a folder: the whole home (store, images, log) is moved there.

#include "ClipboardOwner.h"
#include "PngMaker.h"
#include "ProgramHome.h"
#include "XcbSupport.h"
#include "support/RealBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using benchxcb::atom;
using namespace std::chrono_literals;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    return load;
}

// ---- Processes.

pid_t spawn(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

// Runs a program to its end, at most `wait`; says why when it failed or did not end in time (it is killed).
bool runToEnd(const std::vector<std::string> &arguments, std::chrono::milliseconds wait = 20s)
{
    const pid_t pid = spawn(arguments);
    if (!pid)
        return false;
    const auto start = Clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() - start > wait) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            std::fprintf(stderr, "day_of_use: %s %s did not end within %lld ms\n", arguments[0].c_str(),
                         arguments.back().c_str(), static_cast<long long>(wait.count()));
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    std::fprintf(stderr, "day_of_use: %s %s ended with status %d\n", arguments[0].c_str(), arguments.back().c_str(),
                 WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return false;
}

// The time spent in xdotool, in seconds, and its calls: part of every step's time.
double g_xdotoolSeconds = 0;
int g_xdotoolCalls = 0;

bool xdotool(const std::vector<std::string> &arguments)
{
    const auto start = Clock::now();
    const bool ran = runToEnd(arguments);
    g_xdotoolSeconds += msSince(start) / 1000;
    ++g_xdotoolCalls;
    return ran;
}

// Key combinations apart by spaces, typed in turn.
void keys(const std::string &combinations)
{
    std::vector<std::string> command{"xdotool", "key", "--delay", "20"};
    std::istringstream words(combinations);
    for (std::string word; words >> word;)
        command.push_back(word);
    xdotool(command);
}

void typeText(const std::string &text)
{
    xdotool({"xdotool", "type", "--delay", "4", "--", text});
}

// The program's own process below `ancestor` (itself, or a child of a tool that started it).
pid_t findProgram(pid_t ancestor, const std::string &name)
{
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, std::string> names;
    for (const auto &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t open = text.find('('), close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        names[pid] = text.substr(open + 1, close - open - 1);
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        parents[pid] = parent;
    }
    for (const auto &[pid, parent] : parents) {
        if (names[pid].rfind(name.substr(0, 15), 0) != 0)
            continue;
        for (pid_t up = pid; up > 1; up = parents.count(up) ? parents[up] : 0) {
            if (up == ancestor)
                return pid;
        }
    }
    return 0;
}

// ---- Memory, from smaps_rollup: resident, unshared (USS), proportional and anonymous, in MiB. Under
// memory pressure the system drops clean file pages (code) from RSS and USS; anonymous memory stays.
struct Memory {
    double rss = 0, uss = 0, pss = 0, anon = 0;
};

Memory memoryOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Memory memory;
    std::string key;
    long kib = 0;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        if (!(fields >> key >> kib))
            continue;
        if (key == "Rss:")
            memory.rss = kib / 1024.0;
        else if (key == "Pss:")
            memory.pss = kib / 1024.0;
        else if (key == "Anonymous:")
            memory.anon = kib / 1024.0;
        else if (key == "Private_Clean:" || key == "Private_Dirty:")
            memory.uss += kib / 1024.0;
    }
    return memory;
}

// Whether the process's main thread and Qt's X event reader both sleep in poll: nothing of what the
// window system sent is left to handle, nor anything it posted to itself.
bool waitsForInput(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    for (const auto &entry : QDir(QString::fromStdString(tasks)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::string task = tasks + entry.toStdString();
        std::ifstream comm(task + "/comm");
        std::string name;
        std::getline(comm, name);
        if (entry.toInt() != pid && name != "QXcbEventQueue")
            continue;
        std::ifstream wchan(task + "/wchan");
        std::string waiting;
        std::getline(wchan, waiting);
        if (waiting.find("poll") == std::string::npos)
            return false;
    }
    return true;
}

// ---- The program's log, read as it grows.
class Log {
public:
    explicit Log(std::string path)
        : m_path(std::move(path))
    {
    }
    size_t size()
    {
        readMore();
        return m_text.size();
    }
    // The first line after `from` holding one of `markers`, waiting up to `wait`; empty when none came.
    std::string waitFor(size_t from, const std::vector<std::string> &markers, std::chrono::milliseconds wait)
    {
        const auto start = Clock::now();
        do {
            readMore();
            for (const std::string &marker : markers) {
                const size_t at = m_text.find(marker, std::min(from, m_text.size()));
                if (at != std::string::npos)
                    return lineAt(at);
            }
            std::this_thread::sleep_for(10ms);
        } while (Clock::now() - start < wait);
        return {};
    }
    // The lines after `from` that hold `marker`.
    std::vector<std::string> linesWith(size_t from, const std::string &marker)
    {
        readMore();
        std::vector<std::string> lines;
        for (size_t at = m_text.find(marker, from); at != std::string::npos; at = m_text.find(marker, at + 1)) {
            lines.push_back(lineAt(at));
            at = m_text.find('\n', at);
            if (at == std::string::npos)
                break;
        }
        return lines;
    }

private:
    void readMore()
    {
        std::ifstream file(m_path, std::ios::binary);
        file.seekg(std::streamoff(m_text.size()));
        std::string more((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        m_text += more;
    }
    std::string lineAt(size_t at) const
    {
        const size_t begin = m_text.rfind('\n', at);
        const size_t end = m_text.find('\n', at);
        const size_t first = begin == std::string::npos ? 0 : begin + 1;
        return m_text.substr(first, (end == std::string::npos ? m_text.size() : end) - first);
    }

    std::string m_path;
    std::string m_text;
};

// ---- A web server of the bench's own: a page with a title at every path, a favicon for the service.
class WebServer {
public:
    WebServer()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        listen(m_socket, 16);
        socklen_t length = sizeof address;
        getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_favicon = benchpng::makePng(32, 32);
        m_thread = std::thread([this] { serve(); });
    }
    ~WebServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_socket);
    }
    int port() const { return m_port; }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd descriptor{m_socket, POLLIN, 0};
            if (poll(&descriptor, 1, 100) <= 0)
                continue;
            const int client = accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd readable{client, POLLIN, 0};
                if (poll(&readable, 1, 2000) <= 0)
                    break;
                const ssize_t got = recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, size_t(got));
            }
            const size_t space = request.find(' ');
            const std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
            const bool icon = path.rfind("/s2/favicons", 0) == 0;
            const std::string body = icon ? m_favicon
                                          : "<html><head><title>Reading list " + path.substr(path.rfind('/') + 1)
                                                + "</title></head><body><p>A page.</p></body></html>";
            const std::string response = std::string("HTTP/1.1 200 OK\r\nContent-Type: ") + (icon ? "image/png" : "text/html")
                + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            for (size_t sent = 0; sent < response.size();) {
                const ssize_t wrote = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (wrote <= 0)
                    break;
                sent += size_t(wrote);
            }
            close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::string m_favicon;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// ---- The program's store, read beside it (the log's verbose lines stop after 2 MiB an hour).
class Store {
public:
    explicit Store(std::string path)
        : m_path(std::move(path))
    {
    }
    ~Store() { sqlite3_close(m_db); }
    // Rows of the table, 0 while the store cannot be read.
    long count(const std::string &table)
    {
        if (!m_db && sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
            return 0;
        }
        sqlite3_busy_timeout(m_db, 200);
        sqlite3_stmt *statement = nullptr;
        long rows = 0;
        if (sqlite3_prepare_v2(m_db, ("SELECT count(*) FROM " + table).c_str(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            rows = long(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        return rows;
    }

private:
    std::string m_path;
    sqlite3 *m_db = nullptr;
};

// ---- The desktop, as another X client sees it.
class Desktop {
public:
    Desktop()
    {
        int screenNumber = 0;
        m_c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_c)) {
            std::fprintf(stderr, "day_of_use: no X display\n");
            std::exit(2);
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        m_screen = screens.data;
        m_root = m_screen->root;
        m_pid = atom(m_c, "_NET_WM_PID");
        m_activeWindow = atom(m_c, "_NET_ACTIVE_WINDOW");
        m_clientList = atom(m_c, "_NET_CLIENT_LIST");
        m_name = atom(m_c, "_NET_WM_NAME");
        m_utf8 = atom(m_c, "UTF8_STRING");
        const xcb_query_extension_reply_t *input = xcb_get_extension_data(m_c, &xcb_input_id);
        if (!input || !input->present) {
            std::fprintf(stderr, "day_of_use: no XInput extension\n");
            std::exit(2);
        }
        m_inputOpcode = input->major_opcode;
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_c);
        xcb_keycode_t *spaceCodes = xcb_key_symbols_get_keycode(symbols, 0x20);
        m_space = spaceCodes ? spaceCodes[0] : 0;
        std::free(spaceCodes);
        xcb_key_symbols_free(symbols);
        std::free(xcb_input_xi_query_version_reply(m_c, xcb_input_xi_query_version(m_c, 2, 2), nullptr));
        struct {
            xcb_input_event_mask_t head;
            uint32_t mask;
        } rawKeys{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
        xcb_input_xi_select_events(m_c, m_root, 1, &rawKeys.head);
        // Active window changes.
        const uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &rootMask);
        xcb_flush(m_c);
    }
    ~Desktop() { xcb_disconnect(m_c); }

    // A window of this process that the program takes for another program's.
    xcb_window_t makeWindow(const std::string &title, const std::string &instance, const std::string &className)
    {
        const xcb_window_t window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, window, m_root, 100, 100, 900, 650, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0, nullptr);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(title.size()), title.data());
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, m_name, m_utf8, 8, uint32_t(title.size()), title.data());
        const std::string wmClass = instance + '\0' + className + '\0';
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(wmClass.size()), wmClass.data());
        const uint32_t ownPid = uint32_t(getpid());
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, window, m_pid, XCB_ATOM_CARDINAL, 32, 1, &ownPid);
        xcb_map_window(m_c, window);
        xcb_flush(m_c);
        return window;
    }

    xcb_window_t active() { return benchxcb::cardinal(m_c, m_root, m_activeWindow, XCB_ATOM_WINDOW); }
    uint32_t pidOf(xcb_window_t window) { return window ? benchxcb::cardinal(m_c, window, m_pid, XCB_ATOM_CARDINAL) : 0; }

    // Asks the window manager to activate a window, as a pager does, and waits until it is.
    bool activate(xcb_window_t window)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = m_activeWindow;
            message.data.data32[0] = 2;
            message.data.data32[1] = XCB_CURRENT_TIME;
            const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_send_event(m_c, 0, m_root, mask, reinterpret_cast<const char *>(&message));
            xcb_flush(m_c);
            if (waitUntil([&] { return active() == window; }, 5s))
                return true;
        }
        return false;
    }

    // The titles of the managed windows of that process.
    std::vector<std::pair<xcb_window_t, std::string>> windowsOf(uint32_t pid)
    {
        std::vector<std::pair<xcb_window_t, std::string>> found;
        const benchxcb::Reply<xcb_get_property_reply_t> list(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, m_root, m_clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr),
            &std::free);
        if (!list)
            return found;
        const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(list.get()));
        const int count = xcb_get_property_value_length(list.get()) / 4;
        for (int i = 0; i < count; ++i) {
            if (pidOf(windows[i]) != pid)
                continue;
            const benchxcb::Reply<xcb_get_property_reply_t> name(
                xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, windows[i], m_name, m_utf8, 0, 256), nullptr),
                &std::free);
            found.emplace_back(windows[i], name ? std::string(static_cast<const char *>(xcb_get_property_value(name.get())),
                                                              size_t(xcb_get_property_value_length(name.get())))
                                                : std::string());
        }
        return found;
    }

    // A managed window of that process with that title.
    xcb_window_t windowOf(uint32_t pid, const std::string &title)
    {
        for (const auto &[window, name] : windowsOf(pid)) {
            if (name == title)
                return window;
        }
        return 0;
    }

    // Reads events until `done` holds (checked at once and after each batch) or the wait passes.
    bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds wait)
    {
        const auto deadline = Clock::now() + wait;
        pollfd descriptor{xcb_get_file_descriptor(m_c), POLLIN, 0};
        while (true) {
            drain();
            if (done())
                return true;
            if (Clock::now() >= deadline)
                return false;
            poll(&descriptor, 1, 20);
        }
    }

    // The X server's time of the shortcut's key press (raw, so also when grabbed), and of the last
    // change of the active window: the card's delay on the server's own clock, whenever they are read.
    void forgetKeyPress() { m_keyPressed.reset(); }
    std::optional<xcb_timestamp_t> keyPressed() const { return m_keyPressed; }
    xcb_timestamp_t activeChanged() const { return m_activeChanged; }

    // Once the server has answered, it has handled every request this connection sent before.
    void roundTrip() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

private:
    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_GE_GENERIC) {
                const auto *generic = reinterpret_cast<xcb_ge_generic_event_t *>(event);
                const auto *raw = reinterpret_cast<xcb_input_raw_key_press_event_t *>(event);
                if (generic->extension == m_inputOpcode && generic->event_type == XCB_INPUT_RAW_KEY_PRESS
                    && raw->detail == m_space)
                    m_keyPressed = raw->time;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
                if (notify->atom == m_activeWindow)
                    m_activeChanged = notify->time;
            }
            std::free(event);
        }
    }
    xcb_connection_t *m_c = nullptr;
    xcb_screen_t *m_screen = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pid = 0, m_activeWindow = 0, m_clientList = 0, m_name = 0, m_utf8 = 0;
    uint8_t m_inputOpcode = 0;
    xcb_keycode_t m_space = 0;
    std::optional<xcb_timestamp_t> m_keyPressed;
    xcb_timestamp_t m_activeChanged = 0;
};

// ---- Other programs' windows, for --real-windows.
class RealWindows {
public:
    RealWindows(Desktop &desktop, int port)
    {
        // Website notes are on: the desktop's accessibility switch, then the browser, which follows it.
        runToEnd({"gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus", "--method",
                  "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", "<true>"});
        const std::string page = "http://127.0.0.1:" + std::to_string(port) + "/reading/home";
        m_browser = std::make_unique<tallowmark::RealBrowser>(tallowmark::RealBrowser::Kind::firefox,
                                                             QStringList{QString::fromStdString(page)});
        m_programs.push_back(spawn({"zenity", "--entry", "--title=Rename", "--text=New name:"}));
        m_programs.push_back(spawn({"gnome-text-editor", "--standalone"}));
        for (const pid_t pid : {pid_t(m_browser->pid()), m_programs[0], m_programs[1]}) {
            xcb_window_t found = 0;
            desktop.waitUntil(
                [&] {
                    const auto shown = desktop.windowsOf(uint32_t(pid));
                    // Firefox names its window after the page once it has loaded it.
                    for (const auto &[window, name] : shown) {
                        if (pid != m_browser->pid() || name.find("Reading list") != std::string::npos)
                            found = window;
                    }
                    return found != 0;
                },
                60s);
            if (!found)
                std::fprintf(stderr, "day_of_use: no window of process %d within 60 s\n", pid);
            windows.push_back(found);
        }
    }
    ~RealWindows()
    {
        for (const pid_t pid : m_programs) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    std::vector<xcb_window_t> windows;

private:
    std::unique_ptr<tallowmark::RealBrowser> m_browser;
    std::vector<pid_t> m_programs;
};

// With DAY_OF_USE_SHOTS=<dir>, the screen as the visits walk it, saved there by tools/grab_screen of
// the same build: to see what the keys did.
void screenshot(const std::string &name)
{
    const char *folder = std::getenv("DAY_OF_USE_SHOTS");
    if (!folder)
        return;
    const std::string bench = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString();
    const std::string grabber = bench.substr(0, bench.rfind("/bench/")) + "/tools/grab_screen";
    runToEnd({grabber, std::string(folder) + "/" + name + ".png"});
}

// ---- Figures.

// Lowest and highest of a block of openings.
struct Block {
    Memory floor{1e9, 1e9, 1e9, 1e9};
    Memory peak;
    int missed = 0;
    int late = 0;
    std::vector<double> cardMs;
    double loadSum = 0;
    int loadCount = 0;
    // Where the block's time went, in seconds: the bench's own steps, to tell its pace from the card's.
    std::map<std::string, double> seconds;

    void closed(const Memory &memory)
    {
        floor.rss = std::min(floor.rss, memory.rss);
        floor.uss = std::min(floor.uss, memory.uss);
        floor.pss = std::min(floor.pss, memory.pss);
        floor.anon = std::min(floor.anon, memory.anon);
        any(memory);
    }
    void any(const Memory &memory)
    {
        peak.rss = std::max(peak.rss, memory.rss);
        peak.uss = std::max(peak.uss, memory.uss);
        peak.pss = std::max(peak.pss, memory.pss);
        peak.anon = std::max(peak.anon, memory.anon);
    }
};

// Adds the time since the last step to the block's count under the step's name.
class StepClock {
public:
    explicit StepClock(Block &block)
        : m_block(block)
    {
    }
    void operator()(const std::string &name)
    {
        m_block.seconds[name] += msSince(m_start) / 1000;
        m_start = Clock::now();
    }

private:
    Block &m_block;
    Clock::time_point m_start = Clock::now();
};

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(share * double(values.size() - 1) + 0.5)];
}

struct Options {
    int openings = 2000;
    int every = 100;
    int imagesEvery = 30;
    int searchEvery = 23;
    bool dashboardOnly = false;
    bool realWindows = false;
    int perMinute = 50;
    int block = 500;
    int busy = 0;
    std::string wrap;
    int idleWaitSeconds = 45;
    std::string program;
};

std::optional<Options> parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto number = [&](int &value) {
            if (i + 1 >= argc)
                return false;
            value = std::atoi(argv[++i]);
            return value >= 0;
        };
        bool good = true;
        if (argument == "--openings")
            good = number(options.openings);
        else if (argument == "--every")
            good = number(options.every);
        else if (argument == "--images-every")
            good = number(options.imagesEvery);
        else if (argument == "--search-every")
            good = number(options.searchEvery);
        else if (argument == "--per-minute")
            good = number(options.perMinute);
        else if (argument == "--block")
            good = number(options.block) && options.block > 0;
        else if (argument == "--busy")
            good = number(options.busy) && options.busy <= 64;
        else if (argument == "--idle-wait")
            good = number(options.idleWaitSeconds);
        else if (argument == "--dashboard-only")
            options.dashboardOnly = true;
        else if (argument == "--real-windows")
            options.realWindows = true;
        else if (argument == "--wrap" && i + 1 < argc)
            options.wrap = argv[++i];
        else if (argument.rfind("--", 0) != 0 && options.program.empty())
            options.program = argument;
        else
            good = false;
        if (!good)
            return std::nullopt;
    }
    if (options.program.empty())
        return std::nullopt;
    return options;
}

class Day {
public:
    Day(Options options, std::string home)
        : m_options(std::move(options))
        , m_home(std::move(home))
        , m_log(m_home + "/program.log")
        , m_store(m_home + "/data/TallowMark/tallowmark.sqlite")
    {
    }

    int run();

private:
    bool start();
    void stop();
    void opening(int index, Block &block);
    bool saveText(int index);
    bool pasteImage(int index);
    void search(int index);
    void visit(int index, Block &block);
    void hideCard();
    bool settle();
    Memory sample() { return memoryOf(m_programPid); }
    Memory idleLevel();
    void keepSmaps(const std::string &name) const;
    void printBlock(int first, int last, const Block &block) const;

    Options m_options;
    std::string m_home;
    Log m_log;
    Store m_store;
    Desktop m_desktop;
    WebServer m_web;
    std::vector<std::string> m_images;
    std::unique_ptr<RealWindows> m_realWindows;
    std::vector<xcb_window_t> m_apps;
    pid_t m_startedPid = 0;
    pid_t m_programPid = 0;
    std::optional<Memory> m_levelAt200;
    int m_starts = 0;
    int m_missedVisits = 0;
    int m_unsaved = 0;
};

bool Day::start()
{
    const size_t from = m_log.size();
    std::vector<std::string> command;
    ++m_starts;
    std::istringstream wrap(m_options.wrap);
    for (std::string word; wrap >> word;) {
        if (const size_t at = word.find("{start}"); at != std::string::npos)
            word.replace(at, 7, std::to_string(m_starts));
        command.push_back(word);
    }
    command.push_back(m_options.program);
    std::string shell = "exec";
    for (const std::string &word : command)
        shell += " '" + word + "'";
    shell += " >>'" + m_home + "/program.log' 2>&1";
    const char *argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
    if (posix_spawn(&m_startedPid, "/bin/sh", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return false;
    if (m_log.waitFor(from, {"shortcut registered"}, 120s).empty()) {
        std::fprintf(stderr, "day_of_use: the program did not register its shortcut within 120 s\n");
        return false;
    }
    m_programPid = findProgram(m_startedPid, "tallowmark-app");
    if (!m_programPid)
        m_programPid = m_startedPid;
    return true;
}

// Under a tool (--wrap) the program is killed: what it still held shows in the tool as not freed.
void Day::stop()
{
    const int signal = m_options.wrap.empty() ? SIGTERM : SIGKILL;
    kill(m_programPid, signal);
    if (m_programPid != m_startedPid && m_options.wrap.empty())
        kill(m_startedPid, signal);
    int status = 0;
    // A tool may take minutes to write down what it saw.
    const int waits = m_options.wrap.empty() ? 600 : 6000;
    for (int i = 0; i < waits && waitpid(m_startedPid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(100ms);
    kill(m_startedPid, SIGKILL);
    waitpid(m_startedPid, &status, 0);
}

// Waits until the program has handled what it was sent: its main thread and its X event reader
// asleep in poll, three looks in a row. (Its windows answer a ping to the window manager alone, so a
// ping tells the bench nothing.)
bool Day::settle()
{
    m_desktop.roundTrip();
    const auto deadline = Clock::now() + 10s;
    for (int quiet = 0; Clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
        quiet = waitsForInput(m_programPid) ? quiet + 1 : 0;
        if (quiet == 3)
            return true;
    }
    return false;
}

// Typed as a user types them: a note, a task (Ctrl+Return) or a link to the bench's web server.
bool Day::saveText(int index)
{
    const long before = m_store.count("notes");
    switch (index % 3) {
    case 0:
        typeText("Note " + std::to_string(index) + " on the build, with a few more words to keep");
        keys("Return");
        break;
    case 1:
        typeText("Task " + std::to_string(index) + " check the release notes");
        keys("ctrl+Return");
        break;
    default:
        typeText("http://127.0.0.1:" + std::to_string(m_web.port()) + "/reading/" + std::to_string(index));
        // The Links tab (Tab to the tabs, Right), then the composer again (Ctrl+N), which takes the
        // keyboard one turn of the program's loop later.
        keys("Tab Right ctrl+n");
        settle();
        keys("Return");
        break;
    }
    return m_desktop.waitUntil([&] { return m_store.count("notes") > before; }, 30s);
}

bool Day::pasteImage(int index)
{
    const std::string &png = m_images[size_t(index / std::max(1, m_options.imagesEvery)) % m_images.size()];
    const long before = m_store.count("attachments");
    benchclip::Owner owner({"image/png", png.size(), png, png.size() > 256 * 1024});
    keys("ctrl+v");
    // Return stores the image once its bytes have come; before, the card says it is still arriving.
    const auto deadline = Clock::now() + 60s;
    do {
        keys("Return");
        if (m_desktop.waitUntil([&] { return m_store.count("attachments") > before; }, 2s))
            return true;
    } while (Clock::now() < deadline);
    return false;
}

void Day::search(int index)
{
    keys("ctrl+f");
    typeText(index % 2 ? "note" : "task");
    settle();
}

void Day::hideCard()
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (m_desktop.pidOf(m_desktop.active()) != uint32_t(m_programPid))
            return;
        keys("Escape");
        if (m_desktop.waitUntil([&] { return m_desktop.pidOf(m_desktop.active()) != uint32_t(m_programPid); }, 5s))
            return;
    }
    std::printf("  the card did not hide after four Escapes\n");
}

void Day::opening(int index, Block &block)
{
    StepClock step(block);
    const xcb_window_t app = m_apps[size_t(index) % m_apps.size()];
    if (!m_desktop.activate(app))
        std::printf("  opening %d: the window in front did not become active\n", index);
    step("activate");
    const size_t from = m_log.size();
    m_desktop.forgetKeyPress();
    const auto typed = Clock::now();
    keys("ctrl+shift+space");
    const auto cardActive = [&] { return m_desktop.pidOf(m_desktop.active()) == uint32_t(m_programPid); };
    const bool shown = m_desktop.waitUntil(cardActive, 5s);
    step("card");
    const auto cardMs = [&] {
        // The server's clock where it saw both; the bench's own otherwise.
        const std::optional<xcb_timestamp_t> pressed = m_desktop.keyPressed();
        const auto serverMs = pressed ? int32_t(m_desktop.activeChanged() - *pressed) : -1;
        return serverMs >= 0 ? double(serverMs) : msSince(typed);
    };
    block.loadSum += loadAverage();
    ++block.loadCount;
    if (!shown) {
        ++block.missed;
        const bool late = m_desktop.waitUntil(cardActive, 25s);
        block.late += late ? 1 : 0;
        std::string shownWindows;
        for (const auto &[window, name] : m_desktop.windowsOf(uint32_t(m_programPid)))
            shownWindows += " \"" + name + "\"";
        std::printf("  opening %d: no card within 5 s (load %.1f, key press %s, the program's windows on screen:%s); %s\n",
                    index, loadAverage(), m_desktop.keyPressed() ? "seen" : "not seen",
                    shownWindows.empty() ? " none" : shownWindows.c_str(),
                    late ? ("shown after " + std::to_string(int(cardMs())) + " ms").c_str() : "not shown within 30 s");
        for (const std::string &line : m_log.linesWith(from, "[TallowMark"))
            std::printf("    %s\n", line.substr(0, 200).c_str());
        if (!late)
            return;
    } else {
        block.cardMs.push_back(cardMs());
    }
    block.any(sample());
    step("sample");

    const bool image = m_options.imagesEvery > 0 && index % m_options.imagesEvery == 0;
    const bool searching = !image && m_options.searchEvery > 0 && index % m_options.searchEvery == 0;
    bool saved = true;
    if (image)
        saved = pasteImage(index);
    else if (searching)
        search(index);
    else
        saved = saveText(index);
    if (!saved) {
        ++m_unsaved;
        std::printf("  opening %d: nothing said saved within the wait\n", index);
    }
    step(image ? "image" : searching ? "search" : std::array{"note", "task", "link"}[index % 3]);
    block.any(sample());
    hideCard();
    step("hide");
}

// The dashboard by a second start, its pages walked, its search typed into; the settings from it; both closed.
void Day::visit(int index, Block &block)
{
    const uint32_t pid = uint32_t(m_programPid);
    StepClock step(block);
    runToEnd({m_options.program}, 30s);
    step("visit: second start");
    xcb_window_t dashboard = 0;
    const bool shown = m_desktop.waitUntil([&] { return (dashboard = m_desktop.windowOf(pid, "TallowMark Dashboard")) != 0; }, 15s);
    step("visit: dashboard shown");
    if (!shown) {
        ++m_missedVisits;
        std::printf("  visit after opening %d: the dashboard did not open within 15 s\n", index);
        return;
    }
    m_desktop.activate(dashboard);
    settle();
    const auto shot = [&](const std::string &name) { screenshot(std::to_string(index) + "-" + name); };
    shot("dashboard");
    // The window opens with its search field focused: a search, the field emptied again, then Tab to
    // the sidebar and down its pages and contexts.
    typeText("build");
    settle();
    shot("search");
    step("visit: search");
    // The first Tab shows where the focus is, the second moves it.
    keys("ctrl+a BackSpace Tab Tab");
    for (int down = 0; down < 6; ++down) {
        keys("Down");
        settle();
        block.any(sample());
        shot("down" + std::to_string(down));
    }
    step("visit: sidebar");
    keys("ctrl+comma");
    xcb_window_t settings = 0;
    if (m_desktop.waitUntil([&] { return (settings = m_desktop.windowOf(pid, "TallowMark Settings")) != 0; }, 15s)) {
        step("visit: settings shown");
        m_desktop.activate(settings);
        for (int section = 0; section < 4; ++section) {
            keys("Down Return");
            settle();
        }
        step("visit: settings walked");
        shot("settings");
        block.any(sample());
        keys("alt+F4");
        if (!m_desktop.waitUntil([&] { return m_desktop.windowOf(pid, "TallowMark Settings") == 0; }, 15s))
            std::printf("  visit after opening %d: the settings did not close\n", index);
        step("visit: settings closed");
    } else {
        std::printf("  visit after opening %d: the settings did not open\n", index);
    }
    m_desktop.activate(dashboard);
    keys("alt+F4");
    if (!m_desktop.waitUntil([&] { return m_desktop.windowOf(pid, "TallowMark Dashboard") == 0; }, 15s))
        std::printf("  visit after opening %d: the dashboard did not close\n", index);
    step("visit: dashboard closed");
}

// The idle program's memory once the idle threads of its pools have ended: the lowest of the last
// five seconds' samples after the wait.
Memory Day::idleLevel()
{
    const auto settled = Clock::now() + std::chrono::seconds(std::max(0, m_options.idleWaitSeconds - 5));
    while (Clock::now() < settled)
        std::this_thread::sleep_for(500ms);
    Block last;
    for (int i = 0; i < 10; ++i) {
        last.closed(sample());
        std::this_thread::sleep_for(500ms);
    }
    return last.floor;
}

// With DAY_OF_USE_SMAPS=<dir>, the idle program's mappings after the day and started anew are kept
// there by bench/smaps_breakdown, and their difference by kind is printed.
void Day::keepSmaps(const std::string &name) const
{
    const char *folder = std::getenv("DAY_OF_USE_SMAPS");
    if (!folder)
        return;
    const std::string tool = std::string(DAY_OF_USE_SOURCE_DIR) + "/smaps_breakdown";
    runToEnd({"python3", tool, "save", std::to_string(m_programPid), std::string(folder) + "/" + name + ".smaps"});
    if (name == "idle-fresh") {
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid == 0) {
            execlp("python3", "python3", tool.c_str(), "diff", (std::string(folder) + "/idle-fresh.smaps").c_str(),
                   (std::string(folder) + "/idle-after-day.smaps").c_str(), static_cast<char *>(nullptr));
            std::_Exit(127);
        }
        waitpid(pid, nullptr, 0);
    }
}

void Day::printBlock(int first, int last, const Block &block) const
{
    std::printf("%5d-%-5d  RSS floor %6.1f peak %6.1f   USS floor %6.1f peak %6.1f   (anonymous floor %6.1f)   card median "
                "%5.0f ms p90 %5.0f max %6.0f   missed %d (late %d)   load %.1f\n",
                first, last, block.floor.rss, block.peak.rss, block.floor.uss, block.peak.uss, block.floor.anon,
                percentile(block.cardMs, 0.5), percentile(block.cardMs, 0.9), percentile(block.cardMs, 1.0),
                block.missed, block.late, block.loadCount ? block.loadSum / block.loadCount : loadAverage());
    std::printf("             time (s):");
    const char *separator = " ";
    for (const auto &[name, seconds] : block.seconds) {
        std::printf("%s%s %.1f", separator, name.c_str(), seconds);
        separator = ", ";
    }
    std::printf("; xdotool since the start %.0f s in %d calls\n", g_xdotoolSeconds, g_xdotoolCalls);
    std::fflush(stdout);
}

int Day::run()
{
    // A screenshot's or a photo's size: 1 to 5 MB each.
    const std::pair<uint32_t, uint32_t> sizes[] = {{1024, 768}, {1440, 1080}, {1920, 1200}, {2400, 1350}, {2560, 1600}};
    if (m_options.imagesEvery > 0 && !m_options.dashboardOnly) {
        std::printf("PNGs:");
        for (const auto &[width, height] : sizes) {
            m_images.push_back(benchpng::makePng(width, height, 1));
            std::printf(" %ux%u %.1f MB", width, height, m_images.back().size() / 1e6);
        }
        std::printf("\n");
    }
    if (m_options.realWindows) {
        m_realWindows = std::make_unique<RealWindows>(m_desktop, m_web.port());
        m_apps = m_realWindows->windows;
        m_apps.push_back(m_desktop.makeWindow("user@host: ~/src", "xterm", "XTerm"));
        if (std::count(m_apps.begin(), m_apps.end(), xcb_window_t(0)) > 0)
            return 1;
    } else {
        m_apps = {m_desktop.makeWindow("main.cpp - alpha - Visual Studio Code", "code", "Code"),
                  m_desktop.makeWindow("user@host: ~/src", "xterm", "XTerm"),
                  m_desktop.makeWindow("notes.md - beta - Visual Studio Code", "code", "Code"),
                  m_desktop.makeWindow("Untitled Document 1 - Text Editor", "gnome-text-editor", "Gnome-text-editor")};
    }
    // Favicons come from the bench's web server as well.
    QFile defaults(QString::fromStdString(m_home + "/config/com.tallowmark.app/defaults.json"));
    if (!defaults.open(QIODevice::ReadWrite))
        return 1;
    QJsonObject settings = QJsonDocument::fromJson(defaults.readAll()).object();
    settings.insert(QStringLiteral("tallowmark.faviconServiceURL"), QStringLiteral("http://127.0.0.1:%1").arg(m_web.port()));
    if (m_options.realWindows)
        settings.insert(QStringLiteral("tallowmark.browserURLAccessAvailable"), true);
    defaults.resize(0);
    defaults.write(QJsonDocument(settings).toJson());
    defaults.close();
    if (!start())
        return 1;
    std::printf("program pid %d; %d busy processes; load %.1f at the start\n", m_programPid, m_options.busy, loadAverage());
    const Memory fresh = sample();
    std::printf("at start: RSS %.1f USS %.1f MiB\n\n", fresh.rss, fresh.uss);
    std::printf("%-11s  (MiB; floor: between the dashboard's visits, each card closed; peak: any moment)\n",
                m_options.dashboardOnly ? "visits" : "openings");

    Block block, upTo200;
    Memory lastFloor;
    int blockStart = 1;
    int missed = 0, late = 0;
    const auto dayStart = Clock::now();
    for (int index = 1; index <= m_options.openings; ++index) {
        if (m_options.perMinute > 0)
            std::this_thread::sleep_until(dayStart + (index - 1) * 60000ms / m_options.perMinute);
        if (m_options.dashboardOnly) {
            visit(index, block);
        } else {
            opening(index, block);
            if (m_options.every > 0 && index % m_options.every == 0)
                visit(index, block);
        }
        const Memory now = sample();
        block.closed(now);
        if (index > 100 && index <= 200)
            upTo200.closed(now);
        if (index == 200)
            m_levelAt200 = upTo200.floor;
        if (index % m_options.block == 0 || index == m_options.openings) {
            printBlock(blockStart, index, block);
            missed += block.missed;
            late += block.late;
            lastFloor = block.floor;
            block = Block();
            blockStart = index + 1;
        }
    }
    std::printf("\nmissed openings: %d of %d (of them shown later: %d); dashboard visits that did not open: %d; "
                "openings without a saved word: %d\n",
                missed, m_options.openings, late, m_missedVisits, m_unsaved);
    if (m_levelAt200) {
        const Memory &end = lastFloor;
        std::printf("between visits (floor): openings 101-200 RSS %.1f USS %.1f anonymous %.1f; the last block RSS %.1f "
                    "USS %.1f anonymous %.1f (change %+.1f / %+.1f / %+.1f MiB)\n",
                    m_levelAt200->rss, m_levelAt200->uss, m_levelAt200->anon, end.rss, end.uss, end.anon,
                    end.rss - m_levelAt200->rss, end.uss - m_levelAt200->uss, end.anon - m_levelAt200->anon);
    }
    const Memory idle = idleLevel();
    keepSmaps("idle-after-day");
    stop();
    std::printf("every window closed, %d s idle: RSS %.1f USS %.1f anonymous %.1f\n", m_options.idleWaitSeconds,
                idle.rss, idle.uss, idle.anon);
    if (!start())
        return 1;
    const Memory anew = idleLevel();
    keepSmaps("idle-fresh");
    stop();
    std::printf("started anew on the same store, %d s idle: RSS %.1f USS %.1f anonymous %.1f   (idle after the day: "
                "%+.1f / %+.1f / %+.1f MiB)\n",
                m_options.idleWaitSeconds, anew.rss, anew.uss, anew.anon, idle.rss - anew.rss, idle.uss - anew.uss,
                idle.anon - anew.anon);
    std::ifstream loads("/proc/loadavg");
    std::string line;
    std::getline(loads, line);
    std::printf("machine load (1, 5, 15 min) at the end: %s\n", line.c_str());
    return 0;
}

std::vector<pid_t> g_busy;

void stopBusy()
{
    for (const pid_t pid : g_busy)
        kill(pid, SIGKILL);
    for (const pid_t pid : g_busy)
        waitpid(pid, nullptr, 0);
    g_busy.clear();
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: day_of_use [--openings N] [--every N] [--images-every N] [--search-every N] "
                             "[--dashboard-only] [--per-minute N] [--block N] [--busy N] [--wrap CMD] [--idle-wait S] <tallowmark>\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    // Each line as it is written: a run takes an hour, and its lines tell how far it is.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/day-of-use-XXXXXX"));
    const QProcessEnvironment environment = tallowmark::bench::programHome(home.path());
    for (const QString &key : environment.keys())
        setenv(key.toLocal8Bit().constData(), environment.value(key).toLocal8Bit().constData(), 1);
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");

    for (int i = 0; i < options->busy; ++i)
        g_busy.push_back(spawn({"bash", "-c", "while :; do :; done"}));
    std::atexit(stopBusy);

    Day day(*options, home.path().toStdString());
    const int status = day.run();
    stopBusy();
    if (const char *keep = std::getenv("DAY_OF_USE_KEEP")) {
        home.setAutoRemove(false);
        QDir().rename(home.path(), QString::fromLocal8Bit(keep));
    }
    return status;
}
