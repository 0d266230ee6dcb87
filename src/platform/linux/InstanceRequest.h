#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <sys/un.h>

namespace tallowmark {

// A request to the running program over its instance socket, as a later start or the `tallowmark`
// command makes it: one line, taken when the program answers "ok". No Qt here: the command links
// this file alone.
class InstanceRequest final {
public:
    enum class Outcome {
        taken,
        // Nobody listens on the socket.
        absent,
        // The program took the connection but gave no answer in time, or another one.
        noAnswer,
        // The program is stopped (SIGSTOP, a debugger): told at once rather than waited out.
        stopped,
    };

    // Waits up to `wait` for the connection (a busy program's queue may be full), and up to `wait`
    // again for the answer. Hanging up unanswered withdraws the request: the program drops what
    // its sender no longer waits for.
    static Outcome send(const std::string &socketPath, std::string_view request, std::chrono::milliseconds wait);

    // The address of the socket file at `path`, for the program's listening and a request's knock;
    // nothing when the path is too long for one.
    static std::optional<sockaddr_un> addressOf(std::string_view path);

    static constexpr std::string_view acceptedAnswer = "ok\n";
    // A request or answer is one short line; anything longer is not ours.
    static constexpr std::size_t lineLimit = 64;
};

} // namespace tallowmark
