#include "platform/BrowserAccessibility.h"

#include "platform/ProcessWide.h"
#include "platform/linux/AtSpiBrowserAccessibility.h"

namespace tallowmark {

BrowserAccessibility &BrowserAccessibility::shared()
{
    return processWide<BrowserAccessibility>([] { return new AtSpiBrowserAccessibility; });
}

} // namespace tallowmark

#include "moc_BrowserAccessibility.cpp"
