#include "platform/PanelWindowSystem.h"

#include "platform/ProcessWide.h"
#include "platform/linux/X11PanelWindowSystem.h"

namespace tallowmark {

PanelWindowSystem &PanelWindowSystem::shared()
{
    return processWide<PanelWindowSystem>([] { return new X11PanelWindowSystem; });
}

} // namespace tallowmark
