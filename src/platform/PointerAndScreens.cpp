#include "platform/PointerAndScreens.h"

#include "platform/ProcessWide.h"
#include "platform/linux/QtPointerAndScreens.h"

namespace tallowmark {

PointerAndScreens &PointerAndScreens::shared()
{
    return processWide<PointerAndScreens>([] { return new QtPointerAndScreens; });
}

} // namespace tallowmark

#include "moc_PointerAndScreens.cpp"
