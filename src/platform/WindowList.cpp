#include "platform/WindowList.h"

#include "platform/ProcessWide.h"
#include "platform/linux/X11WindowList.h"

namespace tallowmark {

WindowList &WindowList::shared()
{
    return processWide<WindowList>([] { return new X11WindowList; });
}

} // namespace tallowmark
