#include "platform/linux/InstanceRequest.h"

#include "platform/linux/FileDescriptor.h"
#include "platform/linux/InstancePeer.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tallowmark {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds connectRetryPause{10};
constexpr int stoppedCheckMs = 100;

bool connectWithin(int socket, const std::string &path, std::chrono::milliseconds wait)
{
    const std::optional<sockaddr_un> address = InstanceRequest::addressOf(path);
    if (!address)
        return false;
    const Clock::time_point deadline = Clock::now() + wait;
    // The socket does not block: a full listen queue (the program is busy taking other connections)
    // is tried again until the wait is up, never waited on without end.
    while (::connect(socket, reinterpret_cast<const sockaddr *>(&*address), sizeof *address) != 0) {
        if (errno != EAGAIN || Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(connectRetryPause);
    }
    return true;
}

// Waits for the answer in short steps, giving up on a program that is stopped.
InstanceRequest::Outcome awaitAnswer(int socket, std::chrono::milliseconds wait)
{
    const pid_t program = InstancePeer::ofSocket(socket);
    const Clock::time_point deadline = Clock::now() + wait;
    std::string answer;
    char buffer[InstanceRequest::lineLimit];
    while (Clock::now() < deadline) {
        if (InstancePeer::isStopped(program))
            return InstanceRequest::Outcome::stopped;
        pollfd entry{socket, POLLIN, 0};
        const int ready = ::poll(&entry, 1, stoppedCheckMs);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (count <= 0)
            break;
        answer.append(buffer, std::size_t(count));
        if (answer.find('\n') != std::string::npos || answer.size() >= InstanceRequest::lineLimit)
            break;
    }
    return answer == InstanceRequest::acceptedAnswer ? InstanceRequest::Outcome::taken
                                                     : InstanceRequest::Outcome::noAnswer;
}

} // namespace

std::optional<sockaddr_un> InstanceRequest::addressOf(std::string_view path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return address;
}

InstanceRequest::Outcome InstanceRequest::send(const std::string &socketPath, std::string_view request,
                                               std::chrono::milliseconds wait)
{
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0 || !connectWithin(socket.get(), socketPath, wait))
        return Outcome::absent;
    // A request of a few bytes fits in a new connection's buffer at once.
    if (::send(socket.get(), request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
        return Outcome::noAnswer;
    return awaitAnswer(socket.get(), wait);
}

} // namespace tallowmark
