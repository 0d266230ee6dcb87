#include "platform/linux/UnavailableSystemSettingsOpener.h"

namespace tallowmark {

bool UnavailableSystemSettingsOpener::open(const QUrl &)
{
    return false;
}

} // namespace tallowmark
