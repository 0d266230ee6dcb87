#include "platform/BackgroundThread.h"

#include <sys/resource.h>

namespace tallowmark::BackgroundThread {

void lowerPriority()
{
    // On Linux a nice value belongs to one thread: 0 names the calling one.
    static_cast<void>(setpriority(PRIO_PROCESS, 0, 10));
}

} // namespace tallowmark::BackgroundThread
