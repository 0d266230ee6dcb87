#include "platform/SystemSettingsOpener.h"

#include "platform/ProcessWide.h"
#include "platform/linux/UnavailableSystemSettingsOpener.h"

namespace tallowmark {

SystemSettingsOpener &SystemSettingsOpener::shared()
{
    return processWide<SystemSettingsOpener>([] { return new UnavailableSystemSettingsOpener; });
}

} // namespace tallowmark
