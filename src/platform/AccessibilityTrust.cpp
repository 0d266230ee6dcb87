#include "platform/AccessibilityTrust.h"

#include "platform/DesktopSession.h"
#include "platform/ProcessWide.h"
#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/wayland/WaylandAccessibilityTrust.h"
#include "platform/linux/wayland/ActiveToplevelSource.h"

namespace tallowmark {

AccessibilityTrust &AccessibilityTrust::shared()
{
    return processWide<AccessibilityTrust>([]() -> AccessibilityTrust * {
        if (DesktopSession::current().isWayland())
            return new WaylandAccessibilityTrust(ActiveToplevelSource::shared());
        return new X11AccessibilityTrust;
    });
}

} // namespace tallowmark
