#include "platform/DesktopMotionPreference.h"

#include "platform/ProcessWide.h"
#include "platform/linux/PortalMotionPreference.h"

#include <QDBusConnection>

namespace tallowmark {

DesktopMotionPreference &DesktopMotionPreference::shared()
{
    return processWide<DesktopMotionPreference>(
        [] { return new PortalMotionPreference(QDBusConnection::sessionBus()); });
}

} // namespace tallowmark
