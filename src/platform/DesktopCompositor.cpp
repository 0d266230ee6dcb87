#include "platform/DesktopCompositor.h"

#include "platform/ProcessWide.h"
#include "platform/linux/X11DesktopCompositor.h"

namespace tallowmark {

DesktopCompositor &DesktopCompositor::shared()
{
    return processWide<DesktopCompositor>([] { return new X11DesktopCompositor; });
}

} // namespace tallowmark

#include "moc_DesktopCompositor.cpp"
