#include "platform/WindowList.h"

#include "platform/DesktopSession.h"
#include "platform/ProcessWide.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/wayland/ActiveToplevelSource.h"
#include "platform/linux/wayland/WaylandWindowList.h"

namespace tallowmark {

WindowList &WindowList::shared()
{
    return processWide<WindowList>([]() -> WindowList * {
        if (DesktopSession::current().isWayland())
            return new WaylandWindowList(std::make_unique<X11WindowList>(), ActiveToplevelSource::shared());
        return new X11WindowList;
    });
}

} // namespace tallowmark
