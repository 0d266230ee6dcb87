// The `tallowmark` command. `tallowmark --toggle-card`, what a desktop's key runs where the desktop
// lends no global shortcut, writes its request straight to the running program's socket and ends,
// without loading the GUI libraries, which took most of its time.
// Every other start becomes the program: tallowmark-app beside this command in a build tree, or in
// ../libexec/tallowmark once installed, run in this same process with the same arguments.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr std::string_view toggleCardRequest = "toggle-card\n";
constexpr std::string_view acceptedAnswer = "ok\n";
// The program answers when its event loop next turns; one busy starting up or loading its store can
// take seconds, and it is running all the same.
constexpr int answerWaitMs = 15000;
constexpr std::size_t answerLimit = 64;

bool isFolder(const std::string &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The user's runtime folder, found as Qt finds it for the program's own socket.
std::string runtimeFolder()
{
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return runtime;
    const std::string perUser = "/run/user/" + std::to_string(::getuid());
    if (isFolder(perUser))
        return perUser;
    const char *temporary = std::getenv("TMPDIR");
    const passwd *user = ::getpwuid(::getuid());
    return std::string(temporary && *temporary ? temporary : "/tmp") + "/runtime-"
        + (user ? user->pw_name : std::to_string(::getuid()));
}

bool waitFor(int socket, short events)
{
    pollfd entry{socket, events, 0};
    return ::poll(&entry, 1, answerWaitMs) == 1 && (entry.revents & events) != 0;
}

// True when the running program took the request.
bool toggleCard()
{
    const std::string path = runtimeFolder() + "/com.tallowmark.app.socket";
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    std::string answer;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
        && ::send(socket, toggleCardRequest.data(), toggleCardRequest.size(), MSG_NOSIGNAL)
            == ssize_t(toggleCardRequest.size())) {
        char buffer[answerLimit];
        while (answer.find('\n') == std::string::npos && answer.size() < answerLimit && waitFor(socket, POLLIN)) {
            const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            answer.append(buffer, std::size_t(count));
        }
    }
    ::close(socket);
    return answer == acceptedAnswer;
}

std::string ownFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    path.resize(std::size_t(length));
    return path.substr(0, path.rfind('/'));
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--toggle-card") == 0) {
            if (toggleCard())
                return 0;
            std::fprintf(stderr, "tallowmark: TallowMark is not running, so there is no card to toggle; start it first.\n");
            return 1;
        }
    }
    const std::string folder = ownFolder();
    for (const char *relative : {"/tallowmark-app", "/../libexec/tallowmark/tallowmark-app"}) {
        const std::string program = folder + relative;
        if (::access(program.c_str(), X_OK) == 0) {
            ::execv(program.c_str(), argv);
            std::fprintf(stderr, "tallowmark: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
            return 1;
        }
    }
    std::fprintf(stderr, "tallowmark: the program tallowmark-app is missing beside %s\n", folder.c_str());
    return 1;
}
