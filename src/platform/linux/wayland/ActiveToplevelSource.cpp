#include "platform/linux/wayland/ActiveToplevelSource.h"

#include "platform/DesktopSession.h"
#include "platform/linux/wayland/AtSpiActiveWindow.h"
#include "platform/linux/wayland/KWinActiveWindow.h"
#include "platform/linux/wayland/WaylandToplevels.h"

#include <QCoreApplication>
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
        if (DesktopSession::current().desktopName.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0) {
            const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
            if (!runtime.isEmpty()) {
                if (auto kwin = KWinActiveWindow::start(QDBusConnection::sessionBus(),
                                                        QDir(runtime).filePath(QStringLiteral("com.tallowmark.app"))))
                    return kwin.release(); // lives for the whole run
            }
        }
        // Elsewhere (GNOME) the windows themselves tell the accessibility service, once the user
        // turned its switch on; our own windows are read through Xwayland.
        if (!DesktopSession::current().isWayland())
            return nullptr;
        return new AtSpiActiveWindow(QDBusConnection::sessionBus(), {qint32(QCoreApplication::applicationPid())});
    }();
    return source;
}

} // namespace tallowmark

#include "moc_ActiveToplevelSource.cpp"
