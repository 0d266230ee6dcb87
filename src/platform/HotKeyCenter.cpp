#include "platform/HotKeyCenter.h"

#include "platform/ProcessWide.h"
#include "platform/linux/X11HotKeyCenter.h"

namespace tallowmark {

HotKeyCenter &HotKeyCenter::shared()
{
    return processWide<HotKeyCenter>([] { return new X11HotKeyCenter; });
}

} // namespace tallowmark
