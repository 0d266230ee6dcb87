// The window in front on GNOME, heard from the accessibility service: focus switches by the shell's
// own Alt+Tab, typed on the compositor's virtual keyboard, across a GTK 4 editor, a GTK 3 dialog,
// Firefox ESR, Chromium (Wayland) and a Qt app, all started after the switch was turned on. For
// each switch: whether the window that came in front is the one told, and the time from the key
// that switched to the window told (the context is ready then: the rest is read on demand).
// Then the listener's CPU over a minute with nothing changing (this process: nothing else runs in it).
//
//   scripts/with-gnome-session <build>/bench/gnome_focus_switch [switches] [idle-seconds]
//
// A Release build without sanitizers (see bench/CMakeLists.txt).
#include "platform/linux/wayland/AtSpiActiveWindow.h"
#include "support/GnomeTestSession.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace tallowmark;

namespace {

// utime + stime of this process, in milliseconds.
double cpuMilliseconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct App {
    QString name;
    // The window's accessible name begins with this.
    QString titleStart;
    std::unique_ptr<GnomeTestWindow> window;
};

bool waitFront(AtSpiActiveWindow &front, const QString &titleStart, int timeoutMs)
{
    return QTest::qWaitFor([&] { return front.activated() && front.activated()->title.startsWith(titleStart); }, timeoutMs);
}

int qtWindow(const QString &title)
{
    QWidget window;
    window.setWindowTitle(title);
    window.resize(480, 320);
    window.show();
    return qApp->exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--qt-window") == 0) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        QApplication app(argc, argv);
        return qtWindow(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    const int switches = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
    const int idleSeconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 60;
    QTextStream out(stdout);
    if (!GnomeTestSession::canRun()) {
        out << "gnome_focus_switch: run inside scripts/with-gnome-session\n";
        return 2;
    }
    GnomeTestSession::setAccessibilitySwitch(true);
    AtSpiActiveWindow front(QDBusConnection::sessionBus(), {qint32(QCoreApplication::applicationPid())});
    if (!QTest::qWaitFor([&] { return front.isListening(); }, 10000)) {
        out << "gnome_focus_switch: the accessibility service does not answer\n";
        return 1;
    }

    // The compositor's seat has a keyboard only once a virtual one has typed: without it, no window
    // is ever given the keyboard.
    GnomeVirtualKeyboard keyboard;
    if (!keyboard.isValid()) {
        out << "gnome_focus_switch: no virtual keyboard\n";
        return 1;
    }

    QTemporaryDir scratch;
    QFile page(scratch.filePath(QStringLiteral("page.html")));
    page.open(QIODevice::WriteOnly);
    page.write("<!doctype html><title>Bench page</title><p>A page</p>");
    page.close();
    QFile otherPage(scratch.filePath(QStringLiteral("other.html")));
    otherPage.open(QIODevice::WriteOnly);
    otherPage.write("<!doctype html><title>Other bench page</title><p>Another page</p>");
    otherPage.close();
    QFile source(scratch.filePath(QStringLiteral("main.cpp")));
    source.open(QIODevice::WriteOnly);
    source.write("int main() {}\n");
    source.close();
    const QProcessEnvironment native = GnomeTestSession::nativeEnvironment();

    std::vector<App> apps;
    const auto startApp = [&](App app) {
        if (!app.window->started() || !waitFront(front, app.titleStart, 30000)) {
            out << "gnome_focus_switch: " << app.name << " did not come in front; in front: "
                << (front.activated() ? front.activated()->title : QStringLiteral("nothing")) << "\n";
            out.flush();
            return false;
        }
        out << app.name << " in front: " << front.activated()->title << "\n";
        out.flush();
        apps.push_back(std::move(app));
        return true;
    };
    QTemporaryDir firefoxProfile;
    QTemporaryDir chromiumProfile;
    const bool started =
        startApp({QStringLiteral("GTK 4 (gnome-text-editor)"), QStringLiteral("main.cpp"),
                  std::make_unique<GnomeTestWindow>(QStringLiteral("gnome-text-editor"),
                                                    QStringList{QStringLiteral("--standalone"), source.fileName()}, native)})
        && startApp({QStringLiteral("GTK 3 (zenity)"), QStringLiteral("A GTK 3 dialog"),
                     GnomeTestWindow::gtk3(QStringLiteral("zenity"), QStringLiteral("A GTK 3 dialog"))})
        && startApp({QStringLiteral("Firefox ESR"), QStringLiteral("Bench page"),
                     std::make_unique<GnomeTestWindow>(QStringLiteral("firefox-esr"),
                                                       QStringList{QStringLiteral("--no-remote"), QStringLiteral("--profile"),
                                                                   firefoxProfile.path(), page.fileName()},
                                                       native)})
        && startApp({QStringLiteral("Chromium"), QStringLiteral("Other bench page"),
                     std::make_unique<GnomeTestWindow>(
                         QStringLiteral("chromium"),
                         QStringList{QStringLiteral("--no-sandbox"), QStringLiteral("--ozone-platform=wayland"),
                                     QStringLiteral("--no-first-run"), QStringLiteral("--disable-gpu"),
                                     QStringLiteral("--user-data-dir=") + chromiumProfile.path(), otherPage.fileName()},
                         native)})
        && startApp({QStringLiteral("Qt 6"), QStringLiteral("A Qt window"),
                     std::make_unique<GnomeTestWindow>(QCoreApplication::applicationFilePath(),
                                                       QStringList{QStringLiteral("--qt-window"), QStringLiteral("A Qt window")},
                                                       native)});
    if (!started)
        return 1;

    // Most recent first: Alt and Tab pressed n-1 times brings the least recent app in front.
    std::vector<std::size_t> recent;
    for (std::size_t i = apps.size(); i-- > 0;)
        recent.push_back(i);
    int right = 0;
    QList<qint64> times;
    for (int i = 0; i < switches; ++i) {
        const std::size_t expected = recent.back();
        QElapsedTimer sinceKey;
        QStringList told;
        const auto record = QObject::connect(&front, &ActiveToplevelSource::activatedChanged, [&] {
            told.append(front.activated() ? front.activated()->title : QStringLiteral("(none)"));
        });
        sinceKey.start();
        keyboard.altTab(int(apps.size()) - 1);
        const bool ok = waitFront(front, apps[expected].titleStart, 5000);
        const qint64 ms = sinceKey.elapsed();
        // Whatever else is told shortly after would be a wrong turn.
        QTest::qWait(400);
        QObject::disconnect(record);
        const bool stayed = front.activated() && front.activated()->title.startsWith(apps[expected].titleStart);
        right += ok && stayed ? 1 : 0;
        times.append(ms);
        out << "switch " << (i + 1) << " to " << apps[expected].name << ": " << (ok && stayed ? "right" : "WRONG") << ", "
            << ms << " ms after the key; told: " << told.join(QStringLiteral(" | ")) << "\n";
        out.flush();
        // The shell's own order of recent apps decides the next one: the app that came in front
        // goes first, whichever it was.
        std::size_t came = expected;
        for (std::size_t a = 0; a < apps.size(); ++a) {
            if (front.activated() && front.activated()->title.startsWith(apps[a].titleStart))
                came = a;
        }
        recent.erase(std::find(recent.begin(), recent.end(), came));
        recent.insert(recent.begin(), came);
    }
    std::sort(times.begin(), times.end());
    out << right << " of " << switches << " right; from the key: median " << times.value(times.size() / 2) << " ms, max "
        << times.value(times.size() - 1) << " ms\n";
    out.flush();

    // A plain event loop: QTest's waits would wake on their own.
    const double before = cpuMilliseconds();
    QEventLoop idle;
    QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    const double after = cpuMilliseconds();
    out << "idle: " << (after - before) << " ms CPU in " << idleSeconds << " s with the listener on and nothing changing\n";
    return right == switches ? 0 : 1;
}
