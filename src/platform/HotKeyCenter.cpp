#include "platform/HotKeyCenter.h"

#include "platform/DesktopSession.h"
#include "platform/ProcessWide.h"
#include "platform/linux/X11HotKeyCenter.h"
#include "platform/linux/wayland/PortalHotKeyCenter.h"

#include <QDBusConnection>

namespace tallowmark {

HotKeyCenter &HotKeyCenter::shared()
{
    // Through Xwayland an X11 grab fires only while an X11 window has the keyboard: in a Wayland
    // session the desktop lends the shortcut through its portal, or nothing does.
    return processWide<HotKeyCenter>([]() -> HotKeyCenter * {
        if (DesktopSession::current().isWayland())
            return new PortalHotKeyCenter(QDBusConnection::sessionBus());
        return new X11HotKeyCenter;
    });
}

} // namespace tallowmark

#include "moc_HotKeyCenter.cpp"
