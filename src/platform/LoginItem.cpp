#include "platform/LoginItem.h"

#include "platform/ProcessWide.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace tallowmark {

LoginItem &LoginItem::shared()
{
    return processWide<LoginItem>([] {
        return new XdgAutostartLoginItem(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                             + QStringLiteral("/autostart"),
                                         QCoreApplication::applicationFilePath());
    });
}

} // namespace tallowmark
