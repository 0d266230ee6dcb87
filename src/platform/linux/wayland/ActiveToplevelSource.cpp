#include "platform/linux/wayland/ActiveToplevelSource.h"

#include "platform/DesktopSession.h"
#include "platform/linux/wayland/KWinActiveWindow.h"
#include "platform/linux/wayland/WaylandToplevels.h"

#include <QDBusConnection>
#include <QDir>
#include <QStandardPaths>

namespace tallowmark {

ActiveToplevelSource *ActiveToplevelSource::shared()
{
    static ActiveToplevelSource *const source = []() -> ActiveToplevelSource * {
        if (WaylandToplevels *toplevels = WaylandToplevels::shared())
            return toplevels;
        // KWin lists its windows to no other program, but tells a script of ours which one is active.
        if (DesktopSession::current().desktopName.compare(QLatin1String("KDE"), Qt::CaseInsensitive) != 0)
            return nullptr;
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (runtime.isEmpty())
            return nullptr;
        return KWinActiveWindow::start(QDBusConnection::sessionBus(), QDir(runtime).filePath(QStringLiteral("com.tallowmark.app")))
            .release(); // lives for the whole run
    }();
    return source;
}

} // namespace tallowmark
