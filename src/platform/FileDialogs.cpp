#include "platform/FileDialogs.h"

#include "platform/ProcessWide.h"
#include "platform/linux/PortalFileDialogs.h"
#include "platform/linux/QtFileDialogs.h"

#include <QDBusConnection>

namespace tallowmark {

FileDialogs &FileDialogs::standard()
{
    // The desktop's own chooser through its portal; Qt's where no portal answers.
    return processWide<FileDialogs>(
        [] { return new PortalFileDialogs(QDBusConnection::sessionBus(), *new QtFileDialogs); });
}

} // namespace tallowmark
