// How soon the program knows the window in front is unknown once another program stops or unloads its
// KWin script, and how soon the script runs again: the program's own KWinActiveWindow in this process,
// against the real KWin of the session, each way `rounds` times. Nothing asks KWin on a timer: the
// figures are how soon the stop or unload is heard.
//
//   scripts/with-kde-session <build>/bench/kwin_script_gone [rounds]
//   Plasma 6.3 / 6.7: the same inside scripts/with-debian13 / scripts/with-debian-testing
#include "platform/linux/wayland/KWinActiveWindow.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace tallowmark;

namespace {

const QString kwinService = QStringLiteral("org.kde.KWin");

QDBusMessage call(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kwinService, path, interface, method);
    message.setArguments(arguments);
    return message;
}

// The objects of the scripts KWin runs: Plasma 6 keeps them under /Scripting, Plasma 5 at the root.
QStringList scriptObjects(QDBusConnection &bus)
{
    QStringList paths;
    static const QRegularExpression node(QStringLiteral("<node name=\"((?:Script)?[0-9]+)\""));
    for (const QString &parent : {QStringLiteral("/"), QStringLiteral("/Scripting")}) {
        const QDBusMessage answer =
            bus.call(call(parent, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")), QDBus::Block, 5000);
        const QString xml = answer.arguments().value(0).toString();
        for (auto match = node.globalMatch(xml); match.hasNext();)
            paths.append((parent == QLatin1String("/") ? QString() : parent) + QLatin1Char('/') + match.next().captured(1));
    }
    return paths;
}

QString figures(QList<qint64> times)
{
    if (times.isEmpty())
        return QStringLiteral("none");
    std::sort(times.begin(), times.end());
    return QStringLiteral("median %1 ms, max %2 ms").arg(times.at(times.size() / 2)).arg(times.last());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;
    QTemporaryDir folder;
    const std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), folder.path());
    if (!window || !QTest::qWaitFor([&] { return window->isListening(); }, 10000)) {
        out << "kwin_script_gone: KWin did not run the script (run inside scripts/with-kde-session)\n";
        return 1;
    }
    // Another program on the session bus.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other-program"));
    const QString plugin = QString::fromLatin1(KWinActiveWindow::pluginName);
    struct Way {
        const char *name;
        std::function<void()> send;
    };
    const Way ways[] = {
        {"org.kde.kwin.Script.stop on its object",
         [&] {
             for (const QString &path : scriptObjects(other))
                 other.asyncCall(call(path, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("stop")));
         }},
        {"org.kde.kwin.Scripting.unloadScript by its name",
         [&] {
             other.asyncCall(call(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                                  QStringLiteral("unloadScript"), {plugin}));
         }},
    };
    bool missed = false;
    for (const Way &way : ways) {
        QList<qint64> noticed;
        QList<qint64> runningAgain;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer clock;
            clock.start();
            way.send();
            if (!QTest::qWaitFor([&] { return !window->isListening(); }, 30000)) {
                out << way.name << ": round " << round + 1 << " not noticed within 30 s\n";
                missed = true;
                break;
            }
            noticed.append(clock.elapsed());
            if (!QTest::qWaitFor([&] { return window->isListening(); }, 30000)) {
                out << way.name << ": round " << round + 1 << ": the script did not run again within 30 s\n";
                missed = true;
                break;
            }
            runningAgain.append(clock.elapsed());
        }
        out << way.name << ": noticed " << noticed.size() << " of " << rounds << ", " << figures(noticed)
            << "; running again " << figures(runningAgain) << "\n";
        out.flush();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("other-program"));
    return missed ? 1 : 0;
}
