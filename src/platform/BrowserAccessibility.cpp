#include "platform/BrowserAccessibility.h"

#include "platform/linux/AtSpiBrowserAccessibility.h"

namespace tallowmark {

BrowserAccessibility &BrowserAccessibility::shared()
{
    static auto *accessibility = new AtSpiBrowserAccessibility(); // lives for the whole run
    return *accessibility;
}

} // namespace tallowmark
