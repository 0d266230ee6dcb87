#include "platform/SystemAppearance.h"

#include "platform/ProcessWide.h"
#include "platform/linux/PortalSystemAppearance.h"

#include <QDBusConnection>

namespace tallowmark {

SystemAppearance &SystemAppearance::shared()
{
    return processWide<SystemAppearance>(
        [] { return new PortalSystemAppearance(QDBusConnection::sessionBus()); });
}

} // namespace tallowmark

#include "moc_SystemAppearance.cpp"
