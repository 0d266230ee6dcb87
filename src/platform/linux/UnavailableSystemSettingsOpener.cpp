#include "platform/linux/UnavailableSystemSettingsOpener.h"

namespace tallowmark {

bool UnavailableSystemSettingsOpener::open(const QUrl &)
{
    return false;
}

SystemSettingsOpener &SystemSettingsOpener::shared()
{
    static UnavailableSystemSettingsOpener opener;
    return opener;
}

} // namespace tallowmark
