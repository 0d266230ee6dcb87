// The first card over a freshly started browser: Firefox ESR and Chromium, each started anew with a
// profile of its own on a local page, in turns; once the window in front carries the page's title the
// card is opened (as a user does who sees the page), and where the program filed it is read from its
// log. Counts the cards filed under the page's domain, and how long each took from the toggle to the
// card opened (the toggle command's own start included), with the load beside.
//
//   GNOME:  scripts/with-gnome-session <build>/bench/first_website_card [cards] <build>/src/app/tallowmark
//   X11:    dbus-run-session -- scripts/with-virtual-display <build>/bench/first_website_card [cards] <program>
//   sway:   scripts/with-wayland-session <build>/bench/first_website_card [cards] <program>
//   labwc:  TALLOWMARK_WAYLAND_COMPOSITOR=labwc scripts/with-wayland-session ... (in the Debian testing root)
//
// (the X11 run needs its own HOME and XDG folders, as the browser tests in scripts/test have; on sway
// and labwc the browsers are native Wayland windows, which name no process, on a session bus of the
// bench's own). Busy processes beside it are the caller's:
// `for i in $(seq 8); do sh -c 'while :; do :; done' & done`.
#include "ProgramHome.h"
#include "platform/linux/AtSpiBrowserAccessibility.h"
#include "platform/linux/wayland/AtSpiActiveWindow.h"
#include "platform/linux/wayland/WaylandToplevels.h"
#include "support/AccessibilitySessionBus.h"
#include "support/GnomeTestSession.h"
#include "support/LocalHttpServer.h"
#include "support/RealBrowser.h"
#include "support/X11Query.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace tallowmark;

namespace {

// The program in a home of its own, past its first run, in developer mode (its log tells each card).
class Program {
public:
    Program(const QString &path, const QString &sessionBus)
        : m_path(path)
    {
        m_environment = bench::programHome(m_home.path());
        if (!sessionBus.isEmpty())
            m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
        m_process.setProcessEnvironment(m_environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(path, {});
    }
    ~Program()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    QString log()
    {
        m_log += QString::fromUtf8(m_process.readAll());
        return m_log;
    }
    bool waitForLine(const QString &text, qsizetype count = 1, int timeoutMs = 30000)
    {
        return QTest::qWaitFor([&] { return log().count(text) >= count; }, timeoutMs);
    }
    bool toggleCard()
    {
        QProcess command;
        command.setProcessEnvironment(m_environment);
        command.start(m_path, {QStringLiteral("--toggle-card")});
        return command.waitForFinished(60000) && command.exitCode() == 0;
    }

private:
    QString m_path;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QString m_log;
};

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

enum class Desktop { x11, gnome, wlroots };

// A browser started anew: on GNOME and wlroots a native window of the session, on X11 one on the display.
class Browser {
public:
    Browser(bool chromium, Desktop desktop, const QString &page, const QString &title, const QString &sessionBus)
    {
        if (desktop == Desktop::wlroots) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
            m_real = std::make_unique<RealBrowser>(chromium ? RealBrowser::Kind::chromium : RealBrowser::Kind::firefox,
                                                  QStringList{page}, RealBrowser::Backend::wayland, environment);
            return;
        }
        if (desktop == Desktop::x11) {
            // The window manager may leave a new window behind the one in front: it is clicked.
            m_real = std::make_unique<RealBrowser>(chromium ? RealBrowser::Kind::chromium : RealBrowser::Kind::firefox,
                                                  QStringList{page});
            if (const quint32 window = m_real->waitForWindow(title, 120000))
                RealBrowser::activate(window);
            return;
        }
        const QStringList arguments = chromium
            ? QStringList{QStringLiteral("--no-sandbox"), QStringLiteral("--ozone-platform=wayland"), QStringLiteral("--no-first-run"),
                          QStringLiteral("--disable-gpu"), QStringLiteral("--user-data-dir=") + m_profile.path(), page}
            : QStringList{QStringLiteral("--no-remote"), QStringLiteral("--profile"), m_profile.path(), page};
        m_gnome = std::make_unique<GnomeTestWindow>(chromium ? QStringLiteral("chromium") : QStringLiteral("firefox-esr"),
                                                    arguments, GnomeTestSession::nativeEnvironment());
        m_gnome->started();
    }

    qint64 pid() const { return m_real ? m_real->pid() : m_gnome->pid(); }

private:
    QTemporaryDir m_profile;
    // On X11 or wlroots.
    std::unique_ptr<RealBrowser> m_real;
    std::unique_ptr<GnomeTestWindow> m_gnome;
};

QString x11FrontTitle()
{
    const quint32 window = activeWindow();
    return window ? windowProperty(window, "_NET_WM_NAME").section(QLatin1String(" = \""), 1).chopped(2) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc < 3) {
        out << "usage: first_website_card cards program\n";
        return 2;
    }
    const int cards = QString::fromLocal8Bit(argv[1]).toInt();
    const QString programPath = QString::fromLocal8Bit(argv[2]);
    const Desktop desktop = GnomeTestSession::canRun()     ? Desktop::gnome
        : !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? Desktop::wlroots
                                                          : Desktop::x11;
    const bool gnome = desktop == Desktop::gnome;

    // Website notes on, as the user turned them on before: on wlroots on a session bus of the bench's
    // own, whose accessibility bus is on from the start.
    std::unique_ptr<AccessibilitySessionBus> ownBus;
    std::unique_ptr<WaylandToplevels> toplevels;
    if (desktop == Desktop::wlroots) {
        ownBus = std::make_unique<AccessibilitySessionBus>();
        toplevels = WaylandToplevels::connect();
        if (ownBus->address().isEmpty() || !toplevels) {
            out << "first_website_card: no session bus with an accessibility service, or the compositor lists no windows\n";
            return 1;
        }
    } else {
        AtSpiBrowserAccessibility accessibility(QDBusConnection::sessionBus());
        if (!accessibility.setSwitchOn(true)) {
            out << "first_website_card: no accessibility service on the session bus\n";
            return 1;
        }
    }
    const QString sessionBus = ownBus ? ownBus->address() : QString();
    std::unique_ptr<AtSpiActiveWindow> front;
    if (gnome) {
        front = std::make_unique<AtSpiActiveWindow>(QDBusConnection::sessionBus(), QList<qint32>{});
        if (!QTest::qWaitFor([&] { return front->isListening(); }, 10000)) {
            out << "first_website_card: the accessibility service does not answer\n";
            return 1;
        }
    }
    // The shell gives windows the keyboard only once a keyboard exists.
    std::unique_ptr<GnomeVirtualKeyboard> keyboard = gnome ? std::make_unique<GnomeVirtualKeyboard>() : nullptr;
    const auto frontTitle = [&] {
        if (toplevels)
            return toplevels->activated() ? toplevels->activated()->title : QString();
        if (!gnome)
            return x11FrontTitle();
        return front->activated() ? front->activated()->title : QString();
    };
    // Whether the browser's window is in front: a native window on wlroots names no process, but
    // only one browser runs at a time.
    const auto inFront = [&](bool chromium, const Browser &browser) -> bool {
        if (toplevels)
            return toplevels->activated()
                && toplevels->activated()->appId == (chromium ? QLatin1String("chromium") : QLatin1String("firefox-esr"));
        if (!gnome)
            return activeWindowPid() == browser.pid();
        return front->activated() && front->activated()->processId == browser.pid();
    };

    LocalHttpServer server;
    for (const auto &[path, title] : {std::pair{"/one.html", "Page One"}, std::pair{"/two.html", "Page Two"}}) {
        server.setResponse(QString::fromLatin1(path),
                           LocalHttpServer::Response::withBody("text/html; charset=utf-8",
                                                               QByteArray("<!doctype html><title>") + title + "</title><h1>"
                                                                   + title + "</h1>"));
    }
    Program program(programPath, sessionBus);
    if (!program.waitForLine(QStringLiteral("[TallowMarkShortcut]"), 1, 60000)) {
        out << "first_website_card: the program did not start\n" << program.log();
        return 1;
    }

    int onThePage[2] = {0, 0};
    int made[2] = {0, 0};
    const double loadBefore = loadAverage();
    QElapsedTimer clock;
    QList<qint64> toCardTimes;
    for (int card = 0; card < cards; ++card) {
        const bool chromium = card % 2 == 1;
        const QString title = card % 4 < 2 ? QStringLiteral("Page One") : QStringLiteral("Page Two");
        const QString page = server.url(card % 4 < 2 ? QStringLiteral("/one.html") : QStringLiteral("/two.html")).toString();
        const qsizetype opened = program.log().count(QStringLiteral(" opened context="));
        const qsizetype logFrom = program.log().size();
        clock.start();
        Browser browser(chromium, desktop, page, title, sessionBus);
        if (!QTest::qWaitFor([&] { return inFront(chromium, browser) && frontTitle().startsWith(title); }, 120000)) {
            out << "card " << card + 1 << ": the browser did not come in front with its page; in front: " << frontTitle() << "\n";
            return 1;
        }
        const qint64 shown = clock.elapsed();
        QElapsedTimer toCard;
        toCard.start();
        if (!program.toggleCard() || !program.waitForLine(QStringLiteral(" opened context="), opened + 1)) {
            out << "card " << card + 1 << ": the card did not open\n" << program.log();
            return 1;
        }
        toCardTimes.append(toCard.elapsed());
        const QString log = program.log();
        const qsizetype at = log.lastIndexOf(QStringLiteral(" opened context="));
        const QString context = log.mid(at + 16, log.indexOf(QLatin1Char('\n'), at) - at - 16).section(QLatin1Char(' '), 0, 0);
        const bool right = context == QLatin1String("domain:127.0.0.1");
        ++made[chromium];
        onThePage[chromium] += right ? 1 : 0;
        out << "card " << card + 1 << " over " << (chromium ? "Chromium" : "Firefox ESR") << " (page in front after " << shown
            << " ms, card after " << toCardTimes.last() << " ms): " << context << (right ? "" : "  WRONG") << "\n";
        if (!right) {
            for (const QString &line : log.mid(logFrom).split(QLatin1Char('\n'))) {
                if (line.contains(QLatin1String("[TallowMarkBrowserContext]")) || line.contains(QLatin1String("[TallowMarkActiveApp]"))
                    || line.contains(QLatin1String("[TallowMarkContext]")))
                    out << "    " << line.left(240) << "\n";
            }
        }
        out.flush();
        const qsizetype closed = log.count(QStringLiteral("[TallowMarkOverlay] closed"));
        if (!program.toggleCard() || !program.waitForLine(QStringLiteral("[TallowMarkOverlay] closed"), closed + 1)) {
            out << "card " << card + 1 << ": the card did not close\n";
            return 1;
        }
    }
    const QString desktopName = gnome ? QStringLiteral("GNOME")
        : desktop == Desktop::wlroots ? qEnvironmentVariable("XDG_CURRENT_DESKTOP")
                                      : QStringLiteral("X11");
    out << desktopName << ": " << onThePage[0] + onThePage[1] << " of " << cards
        << " first cards on the page's domain (Firefox ESR " << onThePage[0] << " of " << made[0] << ", Chromium "
        << onThePage[1] << " of " << made[1] << "); load " << loadBefore << " -> " << loadAverage() << "\n";
    std::sort(toCardTimes.begin(), toCardTimes.end());
    if (!toCardTimes.isEmpty())
        out << "toggle to card opened: median " << toCardTimes.at(toCardTimes.size() / 2) << " ms, max "
            << toCardTimes.last() << " ms\n";
    if (qEnvironmentVariableIsSet("FIRST_WEBSITE_CARD_LOG"))
        out << program.log();
    return onThePage[0] + onThePage[1] == cards ? 0 : 1;
}
