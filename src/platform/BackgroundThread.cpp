#include "platform/BackgroundThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tallowmark::BackgroundThread {

void lowerPriority()
{
    // On Linux a nice value belongs to one thread: 0 names the calling one.
    static_cast<void>(setpriority(PRIO_PROCESS, 0, 10));
}

void makeIdle()
{
    static_cast<void>(setpriority(PRIO_PROCESS, 0, 19));
    // ioprio_set has no C library wrapper; the values are the kernel's (linux/ioprio.h): who 1 is one
    // thread (0 the calling one), class 3 is idle, shifted past the 13 bits of a level.
    constexpr int oneThread = 1;
    constexpr int idleClass = 3;
    constexpr int classShift = 13;
    static_cast<void>(syscall(SYS_ioprio_set, oneThread, 0, idleClass << classShift));
}

} // namespace tallowmark::BackgroundThread
