// The window in front on GNOME, heard from the accessibility service: focus switches by the shell's
// own Alt+Tab, typed on the compositor's virtual keyboard, across a GTK 4 editor, a GTK 3 dialog,
// Firefox ESR, Chromium (Wayland) and a Qt app, all started after the switch was turned on. Each
// switch: Alt held, Tab pressed until the least recent app is selected, Return to take it, Alt let
// go once the switch was measured. For each: whether the window that came in front is the one
// selected, the time from Return to this source telling it, beside a bare listener in the same
// process (its own connection, only the activate event and the active state, nothing asked; the
// floor) and, when the program is named, the program's own context line ("[TallowMarkActiveApp]
// ...") as it reaches its output, beside the same bare listener run as a process of its own whose
// lines are read as the program's are (the floor a program meets: its own wake-ups and a pipe). Then the listener's CPU over a minute with nothing changing (this
// process: nothing else runs in it) and, when named, the program's CPU and wake-ups over that minute,
// in all and per thread, with the seconds each thread woke in.
//
//   scripts/with-gnome-session <build>/bench/gnome_focus_switch [switches] [idle-seconds] [program]
//
// switches 0: the apps are started, none is switched to, and the program idles with the last one in
// front. GNOME_FOCUS_SWITCH_TRACE=<folder> traces the idle program (see below).
//
// program: <build>/src/app/tallowmark, started with a home of its own, past its first run, in
// developer mode (its log tells each change of context).
//
// A Release build without sanitizers (see bench/CMakeLists.txt).
#include "ProgramHome.h"
#include "platform/linux/wayland/AtSpiActiveWindow.h"
#include "support/AnsweringWait.h"
#include "support/GnomeTestSession.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace tallowmark;

namespace {

// CPU time of this process (every thread, those ended too), in milliseconds.
double cpuMilliseconds()
{
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6;
}

// On-CPU nanoseconds and context switches (wake-ups) of each thread of a process, by thread.
// Plain reads of /proc: they never wake the threads read.
QHash<QString, std::pair<double, double>> threadCounts(qint64 pid)
{
    QHash<QString, std::pair<double, double>> counts;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!schedstat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        double switches = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                switches += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
        }
        counts.insert(task, {schedstat.readAll().split(' ').value(0).toDouble(), switches});
    }
    return counts;
}

QString threadName(qint64 pid, const QString &task)
{
    QFile comm(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(task));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QStringLiteral("?");
}

// The program's threads read once a second while it idles, from a thread of this process's own (its
// CPU is kept out of the listener's figure): each thread's wake-ups, CPU, and the seconds it woke in.
class ThreadTimeline {
public:
    explicit ThreadTimeline(qint64 pid)
        : m_pid(pid)
        , m_first(threadCounts(pid))
        , m_reader([this] { read(); })
    {
    }
    ~ThreadTimeline() { stop(); }
    ThreadTimeline(const ThreadTimeline &) = delete;
    ThreadTimeline &operator=(const ThreadTimeline &) = delete;

    void stop()
    {
        if (!m_reader.joinable())
            return;
        m_stop = true;
        m_reader.join();
    }
    double readerCpuMilliseconds() const { return m_readerCpuNs / 1e6; }

    // A line per thread seen while idle (one started meanwhile: all of it; one that ended: until its
    // last reading, such as a pool's worker let go), most woken first.
    QStringList report(double seconds) const
    {
        QHash<QString, std::pair<double, double>> last = m_first;
        for (const auto &[at, counts] : m_samples) {
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                last.insert(it.key(), *it);
        }
        const auto atEnd = m_samples.isEmpty() ? m_first : m_samples.constLast().second;
        struct Row {
            QString task;
            double cpuNs;
            double switches;
        };
        QList<Row> rows;
        for (auto it = last.cbegin(); it != last.cend(); ++it) {
            const auto earlier = m_first.value(it.key());
            rows.append({it.key(), it->first - earlier.first, it->second - earlier.second});
        }
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            return a.switches != b.switches ? a.switches > b.switches : a.task < b.task;
        });
        QStringList lines;
        const double perMinute = 60.0 / seconds;
        for (const Row &row : rows) {
            QStringList when;
            auto previous = m_first.value(row.task).second;
            for (const auto &[at, counts] : m_samples) {
                const double now = counts.value(row.task).second;
                if (counts.contains(row.task) && now > previous) {
                    when.append(QStringLiteral("%1 s").arg(at) + (now - previous > 1 ? QStringLiteral(" (%1)").arg(now - previous) : QString()));
                    previous = now;
                }
            }
            if (when.size() > 30)
                when = when.mid(0, 30) << QStringLiteral("...");
            lines.append(QStringLiteral("  thread %1 %2%3: %4 wake-ups and %5 ms CPU a minute%6")
                             .arg(row.task, m_names.value(row.task, QStringLiteral("?")),
                                  atEnd.contains(row.task) ? QString() : QStringLiteral(" (ended)"))
                             .arg(row.switches * perMinute, 0, 'f', 1)
                             .arg(row.cpuNs / 1e6 * perMinute, 0, 'f', 3)
                             .arg(when.isEmpty() ? QString() : QStringLiteral("; woke in the second after ") + when.join(QStringLiteral(", "))));
        }
        return lines;
    }

private:
    void read()
    {
        for (auto it = m_first.cbegin(); it != m_first.cend(); ++it)
            m_names.insert(it.key(), threadName(m_pid, it.key()));
        for (int second = 1; !m_stop; ++second) {
            for (int tenth = 0; tenth < 10 && !m_stop; ++tenth)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (m_stop)
                break;
            auto counts = threadCounts(m_pid);
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (!m_names.contains(it.key()))
                    m_names.insert(it.key(), threadName(m_pid, it.key()));
            }
            m_samples.append({second, std::move(counts)});
        }
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        m_readerCpuNs = double(cpu.tv_sec) * 1e9 + double(cpu.tv_nsec);
    }

    const qint64 m_pid;
    const QHash<QString, std::pair<double, double>> m_first;
    QHash<QString, QString> m_names;
    QList<std::pair<int, QHash<QString, std::pair<double, double>>>> m_samples;
    std::atomic<bool> m_stop = false;
    double m_readerCpuNs = 0;
    std::thread m_reader;
};

// What the threads alive at the end did since `before` (a thread started meanwhile: all of it).
std::pair<double, double> countsSince(const QHash<QString, std::pair<double, double>> &before,
                                      const QHash<QString, std::pair<double, double>> &after)
{
    double cpuNs = 0;
    double switches = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto earlier = before.value(it.key());
        cpuNs += it->first - earlier.first;
        switches += it->second - earlier.second;
    }
    return {cpuNs, switches};
}

// The least a listener does: its own connection to the accessibility bus, the window activation
// and the active state registered and matched, nothing asked of the window while it listens. The
// time it hears a window of the app is the floor; the app is known afterwards by the sender's process.
class BareListener final : public QObject {
    Q_OBJECT

public:
    // tellOnOutput: each event's sender is also written to the output as a line, as it is heard.
    explicit BareListener(const QString &address, bool tellOnOutput = false)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("bare-listener")))
        , m_tellOnOutput(tellOnOutput)
    {
        m_bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Window"), QStringLiteral("Activate"), this,
                      SLOT(activated(QDBusMessage)));
        m_bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"),
                      {QStringLiteral("active")}, QString(), this, SLOT(stateChanged(QDBusMessage)));
        for (const char *event : {"window:activate", "object:state-changed:active"}) {
            QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
                                                               QStringLiteral("/org/a11y/atspi/registry"),
                                                               QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            call.setArguments({QString::fromLatin1(event)});
            m_bus.asyncCall(call);
        }
    }

    // The first time since `since` that a window of process `pid` said it is active, or -1.
    qint64 heard(qint64 pid, qint64 since)
    {
        for (const auto &[at, sender] : m_heard) {
            if (at >= since && processOf(sender) == pid)
                return at;
        }
        return -1;
    }

    // The process of the first window heard saying it is active since `since`, or 0.
    qint64 firstProcessSince(qint64 since)
    {
        for (const auto &[at, sender] : m_heard) {
            if (at >= since)
                return processOf(sender);
        }
        return 0;
    }

    QElapsedTimer clock;

    qint64 processOf(const QString &sender)
    {
        if (!m_processes.contains(sender)) {
            const QDBusMessage answer = m_bus.call(QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("GetConnectionUnixProcessID")) << sender, QDBus::Block, 5000);
            m_processes.insert(sender, answer.arguments().value(0).toLongLong());
        }
        return m_processes.value(sender);
    }

private slots:
    void activated(const QDBusMessage &message) { heardFrom(message.service()); }
    void stateChanged(const QDBusMessage &message)
    {
        if (message.arguments().value(1).toInt() != 0)
            heardFrom(message.service());
    }

private:
    void heardFrom(const QString &sender)
    {
        m_heard.append({clock.elapsed(), sender});
        if (m_tellOnOutput) {
            const QByteArray line = sender.toUtf8() + '\n';
            // Unbuffered, as it is heard; a line lost here is only a switch not counted.
            if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size())
                return;
        }
    }

    QDBusConnection m_bus;
    const bool m_tellOnOutput;
    QList<std::pair<qint64, QString>> m_heard;
    QHash<QString, qint64> m_processes;
};

// The bare listener as a process of its own (this program, started again), its events read from its
// output as the program's context lines are: the same hops the program's line takes to be seen.
class BareListenerProcess {
public:
    BareListenerProcess(const QString &address, BareListener &inProcess)
        : m_inProcess(inProcess)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                m_heard.append({m_inProcess.clock.elapsed(), QString::fromUtf8(m_process.readLine()).trimmed()});
        });
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-listener"), address});
    }
    ~BareListenerProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    BareListenerProcess(const BareListenerProcess &) = delete;
    BareListenerProcess &operator=(const BareListenerProcess &) = delete;

    bool started() { return m_process.waitForStarted(10000); }
    // The first time since `since` that it said a window of process `pid` is active, or -1.
    qint64 heard(qint64 pid, qint64 since)
    {
        for (const auto &[at, sender] : m_heard) {
            if (at >= since && m_inProcess.processOf(sender) == pid)
                return at;
        }
        return -1;
    }

private:
    BareListener &m_inProcess;
    QProcess m_process;
    QList<std::pair<qint64, QString>> m_heard;
};

// Keys of a virtual keyboard of the compositor's (its remote desktop service), pressed and let go
// one by one, so that Alt can stay held while a switch is measured.
class SwitcherKeyboard {
public:
    static constexpr quint32 alt = 0xffe9; // Alt_L
    static constexpr quint32 tab = 0xff09;
    static constexpr quint32 enter = 0xff0d; // Return
    static constexpr quint32 shift = 0xffe1; // Shift_L

    SwitcherKeyboard()
    {
        const QDBusReply<QDBusObjectPath> session = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(service(), QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                           QStringLiteral("org.gnome.Mutter.RemoteDesktop"), QStringLiteral("CreateSession")),
            QDBus::Block, 10000);
        if (!session.isValid())
            return;
        m_session = session.value().path();
        // The seat gains its keyboard with the device's first key: until then no window is given it.
        m_valid = sessionCall(QStringLiteral("Start"), {}) && key(shift, true) && key(shift, false);
    }
    ~SwitcherKeyboard()
    {
        if (!m_session.isEmpty())
            sessionCall(QStringLiteral("Stop"), {});
    }
    SwitcherKeyboard(const SwitcherKeyboard &) = delete;
    SwitcherKeyboard &operator=(const SwitcherKeyboard &) = delete;

    bool isValid() const { return m_valid; }
    bool key(quint32 keysym, bool pressed)
    {
        return sessionCall(QStringLiteral("NotifyKeyboardKeysym"), {QVariant::fromValue(keysym), pressed});
    }
    bool tap(quint32 keysym) { return key(keysym, true) && key(keysym, false); }

private:
    static QString service() { return QStringLiteral("org.gnome.Mutter.RemoteDesktop"); }
    bool sessionCall(const QString &method, const QVariantList &arguments)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(service(), m_session, QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
    }

    QString m_session;
    bool m_valid = false;
};

// The program, with a home of its own past its first run; its context lines as they reach its output.
class Program {
public:
    explicit Program(const QString &path)
    {
        const QProcessEnvironment environment = bench::programHome(m_home.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, [this] {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_output.append({clock->elapsed(), line});
                if (line.contains(QLatin1String("[TallowMarkActiveApp] appName=")))
                    m_lines.append({clock->elapsed(), line.mid(line.indexOf(QLatin1String("appName=")))});
            }
        });
        m_process.start(path, {});
    }
    ~Program()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool started() { return m_process.waitForStarted(10000); }
    qint64 pid() const { return m_process.processId(); }
    // The first context line since `since` naming the app the last one names (a switch's last word
    // on the app in front, as first told), or none.
    std::optional<std::pair<qint64, QString>> settledLine(qint64 since) const
    {
        if (m_lines.isEmpty() || m_lines.constLast().first < since)
            return std::nullopt;
        const QString app = appOf(m_lines.constLast().second);
        for (const auto &each : m_lines) {
            if (each.first >= since && appOf(each.second) == app)
                return each;
        }
        return std::nullopt;
    }
    static QString appOf(const QString &line) { return line.section(QStringLiteral(" bundleIdentifier="), 0, 0); }
    QStringList linesSince(qint64 since) const
    {
        QStringList lines;
        for (const auto &each : m_lines) {
            if (each.first >= since)
                lines.append(QString::number(each.first - since) + QStringLiteral(" ms ") + each.second.section(QLatin1Char(' '), 0, 0));
        }
        return lines;
    }

    // What it wrote since `since` (its log tells what it did while idle).
    QStringList outputSince(qint64 since) const
    {
        QStringList lines;
        for (const auto &[at, line] : m_output) {
            if (at >= since)
                lines.append(QString::number(at - since) + QStringLiteral(" ms ") + line.left(300));
        }
        return lines;
    }

    const QElapsedTimer *clock = nullptr;

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QList<std::pair<qint64, QString>> m_lines;
    QList<std::pair<qint64, QString>> m_output;
};

qint64 median(QList<qint64> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.value(values.size() / 2);
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

struct App {
    QString name;
    // The window's accessible name begins with this.
    QString titleStart;
    std::unique_ptr<GnomeTestWindow> window;
};

// The waits while a switch is measured handle each event as it arrives, so the times taken are the
// times of arrival. QTest's waits sleep 10 ms between turns of the loop, so an answer asked for in one
// turn (the source's name of the window) waited for the next, while the bare listener's event did not.
bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    return waitAnswering(done, timeoutMs);
}

void waitFor(int milliseconds)
{
    static_cast<void>(waitUntil([] { return false; }, milliseconds));
}

bool waitFront(AtSpiActiveWindow &front, const QString &titleStart, int timeoutMs)
{
    return waitUntil([&] { return front.activated() && front.activated()->title.startsWith(titleStart); }, timeoutMs);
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
    if (argc == 3 && qstrcmp(argv[1], "--bare-listener") == 0) {
        QCoreApplication app(argc, argv);
        BareListener listener(QString::fromLocal8Bit(argv[2]), true);
        return app.exec();
    }
    QApplication app(argc, argv);
    const int switches = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;
    const int idleSeconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 60;
    const QString programPath = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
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

    QDBusMessage addressCall = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                              QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QString accessibilityBus = QDBusConnection::sessionBus().call(addressCall, QDBus::Block, 10000).arguments().value(0).toString();
    BareListener bare(accessibilityBus);
    bare.clock.start();
    std::unique_ptr<Program> program;
    std::unique_ptr<BareListenerProcess> bareProcess;
    if (!programPath.isEmpty()) {
        bareProcess = std::make_unique<BareListenerProcess>(accessibilityBus, bare);
        if (!bareProcess->started()) {
            out << "gnome_focus_switch: the bare listener's process did not start\n";
            return 1;
        }
        program = std::make_unique<Program>(programPath);
        program->clock = &bare.clock;
        if (!program->started()) {
            out << "gnome_focus_switch: " << programPath << " did not start\n";
            return 1;
        }
    }

    // The compositor's seat has a keyboard only once a virtual one has typed: without it, no window
    // is ever given the keyboard.
    SwitcherKeyboard keyboard;
    if (!keyboard.isValid()) {
        out << "gnome_focus_switch: no virtual keyboard\n";
        return 1;
    }

    QTemporaryDir scratch;
    const auto writeScratch = [&](const char *name, const QByteArray &bytes) {
        QFile file(scratch.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            out << "gnome_focus_switch: cannot write " << file.fileName() << "\n";
            return false;
        }
        return true;
    };
    if (!writeScratch("page.html", "<!doctype html><title>Bench page</title><p>A page</p>")
        || !writeScratch("other.html", "<!doctype html><title>Other bench page</title><p>Another page</p>")
        || !writeScratch("main.cpp", "int main() {}\n"))
        return 1;
    const QProcessEnvironment native = GnomeTestSession::nativeEnvironment();

    std::vector<App> apps;
    // A browser's first start on a loaded machine can take most of a minute.
    const auto startApp = [&](App app) {
        // QTest's wait, as before: with the plain loop here, the GTK 4 editor never came in front in
        // three sessions out of three (not understood); nothing is timed here.
        const auto cameInFront = [&] { return front.activated() && front.activated()->title.startsWith(app.titleStart); };
        if (!app.window->started() || !QTest::qWaitFor(cameInFront, 90000)) {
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
                                                    QStringList{QStringLiteral("--standalone"), scratch.filePath(QStringLiteral("main.cpp"))}, native)})
        && startApp({QStringLiteral("GTK 3 (zenity)"), QStringLiteral("A GTK 3 dialog"),
                     GnomeTestWindow::gtk3(QStringLiteral("zenity"), QStringLiteral("A GTK 3 dialog"))})
        && startApp({QStringLiteral("Firefox ESR"), QStringLiteral("Bench page"),
                     std::make_unique<GnomeTestWindow>(QStringLiteral("firefox-esr"),
                                                       QStringList{QStringLiteral("--no-remote"), QStringLiteral("--profile"),
                                                                   firefoxProfile.path(), scratch.filePath(QStringLiteral("page.html"))},
                                                       native)})
        && startApp({QStringLiteral("Chromium"), QStringLiteral("Other bench page"),
                     std::make_unique<GnomeTestWindow>(
                         QStringLiteral("chromium"),
                         QStringList{QStringLiteral("--no-sandbox"), QStringLiteral("--ozone-platform=wayland"),
                                     QStringLiteral("--no-first-run"), QStringLiteral("--disable-gpu"),
                                     QStringLiteral("--user-data-dir=") + chromiumProfile.path(), scratch.filePath(QStringLiteral("other.html"))},
                         native)})
        && startApp({QStringLiteral("Qt 6"), QStringLiteral("A Qt window"),
                     std::make_unique<GnomeTestWindow>(QCoreApplication::applicationFilePath(),
                                                       QStringList{QStringLiteral("--qt-window"), QStringLiteral("A Qt window")},
                                                       native)});
    if (!started)
        return 1;

    const std::size_t count = apps.size();
    const auto appOfProcess = [&](qint64 pid) -> std::optional<std::size_t> {
        for (std::size_t a = 0; a < count; ++a) {
            if (pid != 0 && apps[a].window->pid() == pid)
                return a;
        }
        return std::nullopt;
    };

    // Most recent first: the shell's switcher lists apps in this order, so Tab pressed n-1 times with
    // Alt held selects the least recent app. Return takes the selection while Alt is still held: the
    // shell lets go of its switcher at the first key it handles after Alt went up on the seat, so a
    // quick Alt+Tab typed in one go may switch before all its Tabs were seen (GNOME 48 does, often).
    // The time is taken from Return; Alt goes up when the switch has been measured.
    std::vector<std::size_t> recent;
    for (std::size_t a = count; a-- > 0;)
        recent.push_back(a);
    int right = 0;
    QList<qint64> times;
    QList<qint64> bareTimes;
    QList<double> ratios;
    QList<double> gestureRatios;
    QList<qint64> sourceAfterBare;
    QList<qint64> programTimes;
    QList<qint64> programAfterBare;
    QList<qint64> bareProcessTimes;
    QList<qint64> programAfterBareProcess;
    const double loadBefore = loadAverage();
    for (int i = 0; i < switches; ++i) {
        const std::size_t target = recent.back();
        const App &expected = apps[target];
        QList<std::pair<qint64, QString>> told;
        const auto record = QObject::connect(&front, &ActiveToplevelSource::activatedChanged, [&] {
            told.append({bare.clock.elapsed(), front.activated() ? front.activated()->title : QStringLiteral("(none)")});
        });
        const qint64 pressed = bare.clock.elapsed();
        bool typed = keyboard.key(SwitcherKeyboard::alt, true);
        for (std::size_t tab = 1; tab < count; ++tab)
            typed = typed && keyboard.tap(SwitcherKeyboard::tab);
        const qint64 key = bare.clock.elapsed();
        typed = typed && keyboard.tap(SwitcherKeyboard::enter);
        const bool ok = typed && waitFront(front, expected.titleStart, 5000);
        // Whatever else is told shortly after would be a wrong turn.
        waitFor(400);
        QObject::disconnect(record);
        qint64 sourceAt = -1;
        for (const auto &[at, title] : told) {
            if (sourceAt < 0 && at >= key && title.startsWith(expected.titleStart))
                sourceAt = at;
        }
        const qint64 bareAt = bare.heard(expected.window->pid(), key);
        const bool stayed = front.activated() && front.activated()->title.startsWith(expected.titleStart);
        const bool isRight = ok && stayed;
        right += isRight ? 1 : 0;
        if (sourceAt >= 0)
            times.append(sourceAt - key);
        if (bareAt >= 0)
            bareTimes.append(bareAt - key);
        QString ratioText;
        if (isRight && sourceAt >= 0 && bareAt >= 0) {
            const double ratio = double(sourceAt - key) / double(std::max<qint64>(1, bareAt - key));
            ratios.append(ratio);
            gestureRatios.append(double(sourceAt - pressed) / double(std::max<qint64>(1, bareAt - pressed)));
            sourceAfterBare.append(sourceAt - bareAt);
            ratioText = QStringLiteral(" (%1x; from Alt pressed %2 ms, %3x)")
                            .arg(ratio, 0, 'f', 2)
                            .arg(sourceAt - pressed)
                            .arg(gestureRatios.constLast(), 0, 'f', 2);
        }
        QString programText;
        if (program) {
            static_cast<void>(waitUntil([&] { return program->settledLine(key).has_value(); }, 3000));
            waitFor(200);
            const auto line = program->settledLine(key);
            const qint64 bareProcessAt = bareProcess->heard(expected.window->pid(), key);
            if (bareProcessAt >= 0)
                bareProcessTimes.append(bareProcessAt - key);
            if (line) {
                programTimes.append(line->first - key);
                if (bareAt >= 0)
                    programAfterBare.append(line->first - bareAt);
                if (bareProcessAt >= 0)
                    programAfterBareProcess.append(line->first - bareProcessAt);
            }
            programText = QStringLiteral("; program ")
                + (line ? QString::number(line->first - key) + QStringLiteral(" ms ") + Program::appOf(line->second) : QStringLiteral("no line"))
                + QStringLiteral(" (bare listener's process ")
                + (bareProcessAt >= 0 ? QString::number(bareProcessAt - key) + QStringLiteral(" ms") : QStringLiteral("not heard"))
                + QStringLiteral("; lines: ") + program->linesSince(key).join(QStringLiteral(", ")) + QStringLiteral(")");
        }
        QStringList toldText;
        for (const auto &[at, title] : told)
            toldText.append(QString::number(at - key) + QStringLiteral(" ms ") + title);
        out << "switch " << (i + 1) << " to " << expected.name << ": " << (isRight ? "right" : "WRONG")
            << (typed ? QString() : QStringLiteral(" (a key was refused)")) << "; after Return: bare "
            << (bareAt >= 0 ? QString::number(bareAt - key) + QStringLiteral(" ms") : QStringLiteral("not heard")) << ", source "
            << (sourceAt >= 0 ? QString::number(sourceAt - key) + QStringLiteral(" ms") : QStringLiteral("not told")) << ratioText
            << "; told: " << toldText.join(QStringLiteral(" | ")) << programText << "\n";
        out.flush();
        keyboard.key(SwitcherKeyboard::alt, false);
        // The shell's order of recent apps decides the next one: the app that came in front goes
        // first, whichever it was (as the bare listener heard it).
        const std::size_t came = bareAt >= 0 ? target : appOfProcess(bare.firstProcessSince(key)).value_or(target);
        recent.erase(std::find(recent.begin(), recent.end(), came));
        recent.insert(recent.begin(), came);
    }
    const auto quartiles = [](auto values) {
        std::sort(values.begin(), values.end());
        const auto at = [&](double q) {
            return values.isEmpty() ? -1.0 : double(values.value(qsizetype(q * double(values.size() - 1) + 0.5)));
        };
        return QStringLiteral("median %1, quartiles %2-%3, range %4-%5")
            .arg(at(0.5), 0, 'f', 2)
            .arg(at(0.25), 0, 'f', 2)
            .arg(at(0.75), 0, 'f', 2)
            .arg(at(0), 0, 'f', 2)
            .arg(at(1), 0, 'f', 2);
    };
    out << right << " of " << switches << " right\n";
    out << "after Return, medians: bare listener " << median(bareTimes) << " ms (" << bareTimes.size() << " heard), this source "
        << median(times) << " ms (" << times.size() << " told)";
    if (program)
        out << ", the program's context line " << median(programTimes) << " ms (" << programTimes.size()
            << " lines), the program after the bare listener " << median(programAfterBare) << " ms";
    out << "; load " << loadBefore << " -> " << loadAverage() << "\n";
    out << "source / bare listener, per right switch (" << ratios.size() << "), from Return: " << quartiles(ratios)
        << "; from Alt pressed (the whole Alt+Tab typed): " << quartiles(gestureRatios) << "\n";
    out << "source after the bare listener, ms: " << quartiles(sourceAfterBare) << "\n";
    if (program) {
        out << "program after the bare listener, ms (" << programAfterBare.size() << "): " << quartiles(programAfterBare) << "\n";
        out << "the bare listener's own process: median " << median(bareProcessTimes) << " ms after Return ("
            << bareProcessTimes.size() << " heard), the program's context line " << median(programTimes) << " ms, "
            << QString::number(double(median(programTimes)) / double(std::max<qint64>(1, median(bareProcessTimes))), 'f', 2)
            << "x; the program after it, ms (" << programAfterBareProcess.size() << "): " << quartiles(programAfterBareProcess) << "\n";
    }
    out.flush();

    // A plain event loop: QTest's waits would wake on their own.
    // The program is given the time a start and a switch may leave behind first.
    if (program) {
        QEventLoop settle;
        QTimer::singleShot(5000, &settle, &QEventLoop::quit);
        settle.exec();
    }
    // GNOME_FOCUS_SWITCH_TRACE=<folder>: what woke the program, for finding it, not for counting (a
    // traced thread stops at each call): its calls (strace), and the accessibility bus's and the session
    // bus's messages (dbus-monitor), while it idles.
    const QString traceFolder = qEnvironmentVariable("GNOME_FOCUS_SWITCH_TRACE");
    std::vector<std::unique_ptr<QProcess>> tracers;
    if (program && !traceFolder.isEmpty()) {
        QDir().mkpath(traceFolder);
        const auto trace = [&](const QString &name, const QString &command, const QStringList &arguments) {
            auto tracer = std::make_unique<QProcess>();
            tracer->setStandardOutputFile(QDir(traceFolder).filePath(name));
            tracer->setStandardErrorFile(QDir(traceFolder).filePath(name + QStringLiteral(".err")));
            tracer->start(command, arguments);
            tracers.push_back(std::move(tracer));
        };
        trace(QStringLiteral("strace"), QStringLiteral("strace"),
              {QStringLiteral("-f"), QStringLiteral("-tt"), QStringLiteral("-s"), QStringLiteral("200"), QStringLiteral("-p"),
               QString::number(program->pid())});
        trace(QStringLiteral("a11y-bus"), QStringLiteral("dbus-monitor"), {QStringLiteral("--address"), accessibilityBus});
        trace(QStringLiteral("session-bus"), QStringLiteral("dbus-monitor"), {QStringLiteral("--session")});
        QEventLoop attach;
        QTimer::singleShot(2000, &attach, &QEventLoop::quit);
        attach.exec();
        out << "traced into " << traceFolder << ": the wake-ups below count the tracer's stops too\n";
    }
    const double before = cpuMilliseconds();
    const double loadAtStart = loadAverage();
    const qint64 idleFrom = bare.clock.elapsed();
    const auto programBefore = program ? threadCounts(program->pid()) : QHash<QString, std::pair<double, double>>{};
    std::unique_ptr<ThreadTimeline> timeline = program ? std::make_unique<ThreadTimeline>(program->pid()) : nullptr;
    QEventLoop idle;
    QTimer::singleShot(idleSeconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    if (timeline)
        timeline->stop();
    const double after = cpuMilliseconds() - (timeline ? timeline->readerCpuMilliseconds() : 0);
    out << "idle: " << (after - before) << " ms CPU in " << idleSeconds << " s with the listener on and nothing changing\n";
    if (program) {
        const auto [cpuNs, switches] = countsSince(programBefore, threadCounts(program->pid()));
        out << "program idle: " << cpuNs / 1e6 * 60 / idleSeconds << " ms CPU and " << switches * 60 / idleSeconds
            << " wake-ups a minute over " << idleSeconds << " s, load " << loadAtStart << " -> " << loadAverage() << "\n";
        for (const QString &line : timeline->report(idleSeconds))
            out << line << "\n";
        const QStringList said = program->outputSince(idleFrom);
        out << "program output while idle (" << said.size() << " lines)" << (said.isEmpty() ? "" : ":") << "\n";
        for (const QString &line : said.mid(0, 40))
            out << "  " << line << "\n";
    }
    for (auto &tracer : tracers)
        tracer->terminate();
    for (auto &tracer : tracers)
        tracer->waitForFinished(5000);
    return right == switches ? 0 : 1;
}

#include "gnome_focus_switch.moc"
