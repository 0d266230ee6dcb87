#pragma once

#include <sys/types.h>

namespace tallowmark {

// The running program on the other end of the instance socket, as a later start or the
// `tallowmark` command sees it: a stopped program (SIGSTOP, a debugger) accepts connections in
// the kernel's name and never answers, and is told from a busy one at once. No Qt here: the
// command links this file alone.
class InstancePeer final {
public:
    // The process that listens on the other end of a connected local socket; 0 when unknown.
    static pid_t ofSocket(int socket);
    // True when the process is stopped by a signal or a tracer.
    static bool isStopped(pid_t process);
    // True when the peer has hung up and sent nothing more: it no longer waits for an answer.
    static bool hasHungUp(int socket);
};

} // namespace tallowmark
