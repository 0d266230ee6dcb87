#include "platform/Clock.h"

#include "platform/ProcessWide.h"
#include "platform/linux/SystemClock.h"

namespace tallowmark {

Clock &Clock::system()
{
    return processWide<Clock>([] { return new SystemClock; });
}

} // namespace tallowmark
