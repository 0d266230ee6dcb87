#include "platform/linux/InstancePeer.h"

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tallowmark {

pid_t InstancePeer::ofSocket(int socket)
{
    // On the connecting side the kernel gives the credentials of the process that listened.
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return 0;
    return credentials.pid;
}

bool InstancePeer::isStopped(pid_t process)
{
    if (process <= 0)
        return false;
    const std::string path = "/proc/" + std::to_string(process) + "/stat";
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    char text[512];
    const ssize_t count = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (count <= 0)
        return false;
    const std::string stat(text, std::size_t(count));
    // "pid (comm) S ...": the name may hold spaces and parentheses, the state follows the last ')'.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size())
        return false;
    const char state = stat[nameEnd + 2];
    return state == 'T' || state == 't';
}

bool InstancePeer::hasHungUp(int socket)
{
    char next = 0;
    return ::recv(socket, &next, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

} // namespace tallowmark
