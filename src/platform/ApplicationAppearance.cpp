#include "platform/ApplicationAppearance.h"

#include "platform/ProcessWide.h"
#include "platform/linux/QtApplicationAppearance.h"

namespace tallowmark {

ApplicationAppearance &ApplicationAppearance::shared()
{
    return processWide<ApplicationAppearance>([] { return new QtApplicationAppearance; });
}

} // namespace tallowmark
