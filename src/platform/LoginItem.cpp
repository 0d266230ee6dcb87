#include "platform/LoginItem.h"

#include "platform/ProcessWide.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace tallowmark {

LoginItem &LoginItem::shared()
{
    return processWide<LoginItem>([] {
        const QString program = QCoreApplication::applicationFilePath();
        return new XdgAutostartLoginItem(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                             + QStringLiteral("/autostart"),
                                         XdgAutostartLoginItem::commandFor(program), program);
    });
}

} // namespace tallowmark
