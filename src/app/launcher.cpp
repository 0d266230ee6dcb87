// The `tallowmark` command. `tallowmark --toggle-card`, what a desktop's key runs where the desktop
// lends no global shortcut, writes its request straight to the running program's socket and ends,
// without loading the GUI libraries, which took most of its time.
// Every other start becomes the program: tallowmark-app beside this command in a build tree, or in
// ../libexec/tallowmark once installed, run in this same process with the same arguments.

#include "platform/linux/DesktopNotice.h"
#include "platform/linux/InstanceRequest.h"
#include "platform/linux/RuntimeFolder.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

using tallowmark::DesktopNotice;
using tallowmark::InstanceRequest;
using tallowmark::RuntimeFolder;

constexpr std::string_view toggleCardRequest = "toggle-card\n";
// The program answers when its event loop next turns; one busy starting up or loading its store can
// take seconds, and it is running all the same. A stopped one is told at once.
constexpr std::chrono::seconds answerWait{15};

// Without a runtime folder no program runs: absent.
InstanceRequest::Outcome toggleCard()
{
    const RuntimeFolder::Choice runtime = RuntimeFolder::find(RuntimeFolder::Places::fromEnvironment());
    if (runtime.folder.empty())
        return InstanceRequest::Outcome::absent;
    return InstanceRequest::send(runtime.folder + "/" + RuntimeFolder::socketName, toggleCardRequest, answerWait);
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
            case InstanceRequest::Outcome::taken:
                return 0;
            case InstanceRequest::Outcome::noAnswer:
            case InstanceRequest::Outcome::stopped:
                return tell("TallowMark is not responding",
                            "the running TallowMark did not answer, so the card was not toggled.");
            case InstanceRequest::Outcome::absent:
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
