#include "platform/linux/DesktopNotice.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace tallowmark {

bool DesktopNotice::userReadsTheTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

bool DesktopNotice::show(const std::string &summary, const std::string &body)
{
    std::string program = "notify-send";
    std::string name = "--app-name=TallowMark";
    std::string icon = "--icon=com.tallowmark.app";
    std::string title = summary;
    std::string text = body;
    char *arguments[] = {program.data(), name.data(), icon.data(), title.data(), text.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    // notify-send ends once the service took the notice; a child left behind is reaped by init
    // when this process ends right after.
    int status = 0;
    ::waitpid(child, &status, WNOHANG);
    return true;
}

} // namespace tallowmark
