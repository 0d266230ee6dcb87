#include "platform/AccessibilityTrust.h"

#include "platform/ProcessWide.h"
#include "platform/linux/X11AccessibilityTrust.h"

namespace tallowmark {

AccessibilityTrust &AccessibilityTrust::shared()
{
    return processWide<AccessibilityTrust>([] { return new X11AccessibilityTrust; });
}

} // namespace tallowmark
