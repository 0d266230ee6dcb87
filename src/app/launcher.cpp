// The `tallowmark` command. `tallowmark --toggle-card`, what a desktop's key runs where the desktop
// lends no global shortcut, writes its request straight to the running program's socket and ends,
// without loading the GUI libraries, which took most of its time.
// Every other start becomes the program: tallowmark-app beside this command in a build tree, or in
// ../libexec/tallowmark once installed, run in this same process with the same arguments.

#include "platform/linux/DesktopNotice.h"
#include "platform/linux/InstancePeer.h"
#include "platform/linux/RuntimeFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using tallowmark::DesktopNotice;
using tallowmark::InstancePeer;
using tallowmark::RuntimeFolder;

constexpr std::string_view toggleCardRequest = "toggle-card\n";
constexpr std::string_view acceptedAnswer = "ok\n";
// The program answers when its event loop next turns; one busy starting up or loading its store can
// take seconds, and it is running all the same. A stopped one is told at once.
constexpr int answerWaitMs = 15000;
constexpr int stoppedCheckMs = 100;
constexpr std::size_t answerLimit = 64;

enum class Toggle { taken, notRunning, notResponding };

// Waits for the answer in short steps, giving up on a program that is stopped. Hanging up then also
// withdraws the request: the program drops what its sender no longer waits for.
Toggle awaitAnswer(int socket)
{
    const pid_t program = InstancePeer::ofSocket(socket);
    std::string answer;
    char buffer[answerLimit];
    for (int waited = 0; waited < answerWaitMs; waited += stoppedCheckMs) {
        if (InstancePeer::isStopped(program))
            return Toggle::notResponding;
        pollfd entry{socket, POLLIN, 0};
        const int ready = ::poll(&entry, 1, stoppedCheckMs);
        if (ready < 0 && errno != EINTR)
            return Toggle::notResponding;
        if (ready <= 0)
            continue;
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count <= 0)
            break;
        answer.append(buffer, std::size_t(count));
        if (answer.find('\n') != std::string::npos || answer.size() >= answerLimit)
            break;
    }
    return answer == acceptedAnswer ? Toggle::taken : Toggle::notResponding;
}

Toggle toggleCard()
{
    const RuntimeFolder::Choice runtime = RuntimeFolder::find(RuntimeFolder::Places::fromEnvironment());
    if (runtime.folder.empty())
        return Toggle::notRunning;
    const std::string path = runtime.folder + "/" + RuntimeFolder::socketName;
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return Toggle::notRunning;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return Toggle::notRunning;
    Toggle result = Toggle::notRunning;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        result = ::send(socket, toggleCardRequest.data(), toggleCardRequest.size(), MSG_NOSIGNAL)
                == ssize_t(toggleCardRequest.size())
            ? awaitAnswer(socket)
            : Toggle::notResponding;
    }
    ::close(socket);
    return result;
}

// On stderr, and in a notice on the desktop when no terminal shows it (a desktop's key ran this).
int tell(const char *summary, const char *body)
{
    std::fprintf(stderr, "tallowmark: %s: %s\n", summary, body);
    if (!DesktopNotice::userReadsTheTerminal())
        DesktopNotice::show(summary, body);
    return 1;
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
            switch (toggleCard()) {
            case Toggle::taken:
                return 0;
            case Toggle::notResponding:
                return tell("TallowMark is not responding",
                            "the running TallowMark did not answer, so the card was not toggled.");
            case Toggle::notRunning:
                break;
            }
            return tell("TallowMark is not running", "there is no card to toggle; start TallowMark first.");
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
