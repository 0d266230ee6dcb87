#include "platform/PointerMotionWatch.h"

#include "platform/ProcessWide.h"
#include "platform/linux/X11PointerMotionWatch.h"

namespace tallowmark {

PointerMotionWatch &PointerMotionWatch::shared()
{
    return processWide<PointerMotionWatch>([] { return new X11PointerMotionWatch; });
}

} // namespace tallowmark

#include "moc_PointerMotionWatch.cpp"
