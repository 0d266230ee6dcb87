#include "platform/linux/AtSpiCalls.h"
#include "platform/linux/wayland/AtSpiActiveWindow.h"
#include "support/GnomeTestSession.h"
#include "support/LocalHttpServer.h"
#include "support/ProgramTest.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <signal.h>
#include <unistd.h>

using namespace tallowmark;

namespace {

const QString editorTitle = QStringLiteral("main.cpp - my-project - Visual Studio Code");
const QString qtWindowTitle = QStringLiteral("A Qt window");
const char *qtWindowTitleVariable = "TALLOWMARK_TEST_QT_WINDOW_TITLE";
// A native app just started takes its time to show its window on a loaded machine: the GTK 4
// editor of Debian 13, drawn in software, took 6-19 s at load 19-48 (over 20 s in 6 runs of 21)
// and 4-48 s at load 50-64.
constexpr int nativeAppStartMs = 120000;

// The program itself in the headless GNOME Shell of scripts/with-gnome-session, started as the
// session starts a user's programs, with the accessibility switch on (as website notes turn it on),
// in a home of the test's own with developer mode on so its log tells what it did. Native windows
// come and go around it; the test follows them with a listener of its own.
class TallowMarkProgramGnomeTest : public ProgramTest {
protected:
    // Generous: a sanitizer build starting beside other builds can take its time.
    TallowMarkProgramGnomeTest()
        : ProgramTest(QStringLiteral(TALLOWMARK_PROGRAM), 60000)
    {
    }

    void SetUp() override
    {
        if (!GnomeTestSession::canRun() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a headless GNOME Shell session with Xwayland (scripts/with-gnome-session)";
        ASSERT_TRUE(GnomeTestSession::setAccessibilitySwitch(true));
        keyboard = std::make_unique<GnomeVirtualKeyboard>();
        ASSERT_TRUE(keyboard->isValid());
        ASSERT_NO_FATAL_FAILURE(prepareHome(true));
        front = std::make_unique<AtSpiActiveWindow>(QDBusConnection::sessionBus(), QList<qint32>{});
        ASSERT_TRUE(QTest::qWaitFor([&] { return front->isListening(); }, 10000));
    }

    QProcessEnvironment environment() const { return sessionEnvironment(); }

    QProcess &startProgram()
    {
        QProcess &program = start(environment());
        // Ready once the start-up reached the shortcut, the last trigger it sets up.
        EXPECT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkShortcut]"))) << logOf(program).toStdString();
        return program;
    }

    int toggleCard() { return ProgramTest::toggleCard(environment()); }

    // Xwayland calls the card active once the shell gave it the X focus, but the shell hands it the
    // desktop's keyboard only once it knows the window's Wayland surface, which comes with its first
    // frame: a key pressed between goes nowhere (a note's first letter, once under load). Ctrl+A,
    // which changes nothing in the empty field and is logged, is pressed until the card's field takes it.
    bool waitUntilTheCardTakesKeys(QProcess &program)
    {
        const QString taken = QStringLiteral("standard edit selector=selectAll: keyWindow=true firstResponder=tallowmark::CaptureTextView(");
        const qsizetype takenBefore = logOf(program).count(taken);
        for (int attempt = 0; attempt < 40; ++attempt) {
            if (!keyboard->pressWithControl('a'))
                return false;
            if (QTest::qWaitFor([&] { return logOf(program).count(taken) > takenBefore; }, 500))
                return true;
        }
        return false;
    }

    // Types a note into the card on the desktop's keyboard and waits until the card saved it.
    bool typeNote(QProcess &process, const QString &text, int savedCount)
    {
        return keyboard->typeLine(text) && waitForLine(process, QStringLiteral("[TallowMarkOverlay] saved item id="), savedCount);
    }

    // Waits until the window in front, as the accessibility service tells it, has this title.
    bool waitUntilInFront(const QString &title, int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return front->activated() && front->activated()->title == title; }, timeoutMs);
    }

    std::string inFront() const
    {
        const auto toplevel = front->activated();
        return toplevel ? toplevel->title.toStdString() + " (process " + std::to_string(toplevel->processId) + ")"
                        : std::string("nothing");
    }

    // Opens the card over the window in front, checks its context, and closes it again (the card
    // closed `closed` times in all then).
    void expectCardContext(QProcess &program, const QString &context, int closed)
    {
        ASSERT_EQ(toggleCard(), 0);
        ASSERT_TRUE(waitForLine(program, QStringLiteral("opened context=") + context))
            << "in front: " << inFront() << "\n" << logOf(program).toStdString();
        ASSERT_EQ(toggleCard(), 0);
        ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"), closed)) << logOf(program).toStdString();
    }

    // The end of what the shell wrote, for a switch it did not make.
    static std::string shellLogTail()
    {
        QFile log(qEnvironmentVariable("TALLOWMARK_GNOME_SHELL_LOG"));
        return log.open(QIODevice::ReadOnly) ? log.readAll().right(6000).toStdString() : std::string("no shell log");
    }

    // A native Qt window: this program again, on Qt's Wayland platform, showing one window. Run
    // under a name of its own (a hard link beside it), as a program named like ours is taken for ours.
    std::unique_ptr<GnomeTestWindow> qtWindow()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/qt-notes-window");
        QFile::remove(program);
        if (::link(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), QFile::encodeName(program).constData()) != 0)
            QFile::copy(QCoreApplication::applicationFilePath(), program);
        QProcessEnvironment environment = GnomeTestSession::nativeEnvironment();
        environment.insert(QStringLiteral("TALLOWMARK_TEST_QT_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QString::fromLatin1(qtWindowTitleVariable), qtWindowTitle);
        return std::make_unique<GnomeTestWindow>(
            program,
            QStringList{QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=*DISABLED_AQtWindowForTheOtherTests")},
            environment);
    }

    std::unique_ptr<GnomeVirtualKeyboard> keyboard;
    std::unique_ptr<AtSpiActiveWindow> front;
};

} // namespace

TEST_F(TallowMarkProgramGnomeTest, TheCardFollowsNativeWindowsInFrontAndANoteLandsOnTheEditorsProject)
{
    QProcess &program = startProgram();
    EXPECT_TRUE(logOf(program).contains(QStringLiteral("session=Wayland desktop=GNOME platform=xcb")))
        << logOf(program).toStdString();

    // A Qt app started after the switch, then an editor (GTK 3) taking the keyboard from it: the
    // activate and deactivate pair Qt sends as it loses the keyboard never wins.
    const auto qt = qtWindow();
    ASSERT_TRUE(qt->started());
    ASSERT_TRUE(waitUntilInFront(qtWindowTitle, nativeAppStartMs)) << "in front: " << inFront() << "\n" << logOf(program).toStdString();
    const auto editor = GnomeTestWindow::gtk3(QStringLiteral("code"), editorTitle);
    ASSERT_TRUE(editor->started());
    ASSERT_TRUE(waitUntilInFront(editorTitle, nativeAppStartMs)) << "in front: " << inFront() << "\n" << logOf(program).toStdString();
    // The program hears of the switch as this test does, but a sanitizer build under load later.
    ASSERT_TRUE(waitForLine(program, QStringLiteral("contextKey=project:my-project"))) << logOf(program).toStdString();

    ASSERT_EQ(toggleCard(), 0);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("opened context=project:my-project resolutionSource=frontmostReal")))
        << "in front: " << inFront() << "\n" << logOf(program).toStdString();
    ASSERT_TRUE(waitUntilTheCardTakesKeys(program)) << logOf(program).toStdString();
    ASSERT_TRUE(typeNote(program, QStringLiteral("Ship the release notes"), 1)) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return storedItems() == QStringList{QStringLiteral("note|Ship the release notes|project:my-project")}; }, 10000))
        << storedItems().join(u'\n').toStdString() << "\n" << logOf(program).toStdString();
    ASSERT_EQ(toggleCard(), 0);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();
    ASSERT_TRUE(waitUntilInFront(editorTitle)) << "in front: " << inFront();

    // Alt+Tab on the desktop's keyboard brings the Qt app back: the card's context follows. GNOME 50's
    // switcher now and then leaves an Alt+Tab after a window closed unanswered (2 runs in 9, the window
    // in front unchanged, also once Alt was up), and now and then every Alt+Tab for over a minute
    // (about 1 run in 15 under load): the desktop's switch is tried once more, and then the Qt app is
    // brought back as it came first, by a window of it started anew.
    const auto qtAppBack = [&] { return keyboard->altTab(1, [&] { return waitUntilInFront(qtWindowTitle); }); };
    std::unique_ptr<GnomeTestWindow> qtAgain;
    if (!qtAppBack() && !qtAppBack()) {
        std::cerr << "the desktop's Alt+Tab left " << inFront() << " in front; the Qt app is "
                  << (::kill(qt->pid(), 0) == 0 ? "running" : "gone") << "\n" << shellLogTail() << "\n";
        qtAgain = qtWindow();
        ASSERT_TRUE(qtAgain->started());
        ASSERT_TRUE(waitUntilInFront(qtWindowTitle, nativeAppStartMs)) << "in front: " << inFront();
    }
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkActiveApp] appName=qt-notes-window"), 2))
        << logOf(program).toStdString();
    ASSERT_NO_FATAL_FAILURE(expectCardContext(program, QStringLiteral("app:qt-notes-window resolutionSource=frontmostReal"), 2));

    // A native window that tells the accessibility service nothing (a foot terminal): filed under
    // the file manager, never under the Qt app or the editor before it.
    if (QStandardPaths::findExecutable(QStringLiteral("foot")).isEmpty())
        return;
    GnomeTestWindow terminal(QStringLiteral("foot"), {QStringLiteral("--title"), QStringLiteral("a silent window"),
                                                      QStringLiteral("sleep"), QStringLiteral("600")},
                             GnomeTestSession::nativeEnvironment());
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !front->activated().has_value(); }, nativeAppStartMs)) << "in front: " << inFront();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkActiveApp] the window in front cannot be read")))
        << logOf(program).toStdString();
    ASSERT_NO_FATAL_FAILURE(
        expectCardContext(program, QStringLiteral("app:com.apple.finder resolutionSource=finderFallback"), 3));
}

// Firefox is in front before its window and page are built, titled "Mozilla Firefox": it is read
// again once its window takes the page's title, and the card opens on the page's site.
TEST_F(TallowMarkProgramGnomeTest, AWebsiteNoteFromFirefoxOnALocalPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("firefox-esr")).isEmpty())
        GTEST_SKIP() << "needs Firefox ESR (scripts/setup --test)";
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setResponse(QStringLiteral("/notes.html"),
                       LocalHttpServer::Response::withBody(
                           "text/html; charset=utf-8",
                           "<!doctype html><html><head><title>Local notes page</title></head><body><p>Hello</p></body></html>"));
    QProcess &program = startProgram();

    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    GnomeTestWindow firefox(QStringLiteral("firefox-esr"),
                            {QStringLiteral("--no-remote"), QStringLiteral("--profile"), profile.path(),
                             server.url(QStringLiteral("/notes.html")).toString()},
                            GnomeTestSession::nativeEnvironment());
    ASSERT_TRUE(firefox.started());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return front->activated() && front->activated()->title.startsWith(QStringLiteral("Local notes page")); }, 60000))
        << "in front: " << inFront();
    // Read once the window took the page's title; a sanitizer build under load hears of it later.
    const QString pageRead = QStringLiteral("contextType=browserDomain contextKey=domain:127.0.0.1");
    const QString pageReadByTheBrowser = QStringLiteral("finalContextKey=domain:127.0.0.1");
    ASSERT_TRUE(waitForLine(program, pageRead)) << logOf(program).toStdString();

    // The card reads the page afresh, within 150 ms: a Firefox busy for longer on a loaded machine
    // gives the app's context, as any failed read does. Then the card is closed and opened again
    // once the program has read the page anew.
    // A late answer is asked again shortly; one late again and again ends in the failure's pause.
    const auto lateReads = [&] {
        const QString log = logOf(program);
        return log.count(QStringLiteral("reason=read came late")) + log.count(QStringLiteral("did not answer within 150 ms"));
    };
    for (int attempt = 1;; ++attempt) {
        const qsizetype lateBefore = lateReads();
        ASSERT_EQ(toggleCard(), 0);
        ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkTrigger] source=globalShortcut opened context="), attempt))
            << logOf(program).toStdString();
        if (logOf(program).contains(QStringLiteral("opened context=domain:127.0.0.1")))
            break;
        ASSERT_TRUE(lateReads() > lateBefore && attempt < 3)
            << "in front: " << inFront() << "\n" << logOf(program).toStdString();
        const qsizetype readsBefore = logOf(program).count(pageReadByTheBrowser);
        ASSERT_EQ(toggleCard(), 0);
        ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"), attempt)) << logOf(program).toStdString();
        // The page is read again once Firefox is back in front and its pause after the late read ends.
        // The read says so itself: the context line is written only when the context changed, and the
        // late read at the card's opening did not change the program's context.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return front->activated() && front->activated()->title.startsWith(QStringLiteral("Local notes page")); },
            20000))
            << "in front: " << inFront() << "\n" << logOf(program).toStdString();
        ASSERT_TRUE(waitForLine(program, pageReadByTheBrowser, int(readsBefore) + 1))
            << "in front: " << inFront() << "\n" << logOf(program).toStdString();
    }
    ASSERT_TRUE(waitUntilTheCardTakesKeys(program)) << logOf(program).toStdString();
    ASSERT_TRUE(typeNote(program, QStringLiteral("Read the local page again"), 1)) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return storedItems() == QStringList{QStringLiteral("note|Read the local page again|domain:127.0.0.1")}; }, 10000))
        << storedItems().join(u'\n').toStdString() << "\n" << logOf(program).toStdString();
}

// An accessibility client meeting the program asks it for a bus of its own, as libatspi (Orca, any
// AT-SPI tool) does of each application it meets. The program answers that it has none and says
// nothing of it: a client started every few seconds left a warning each time on Qt 6.11.
TEST_F(TallowMarkProgramGnomeTest, AnAccessibilityClientMeetingTheProgramLeavesNoWarning)
{
    using namespace AtSpiCalls;
    QProcess &program = startProgram();
    const QString address = QDBusConnection::sessionBus()
                                .call(QDBusMessage::createMethodCall(a11yBusService, a11yBusPath, a11yBusService,
                                                                     QStringLiteral("GetAddress")),
                                      QDBus::Block, 10000)
                                .arguments()
                                .value(0)
                                .toString();
    ASSERT_FALSE(address.isEmpty());
    const QString connectionName = QStringLiteral("accessibility-client");
    QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName);
    ASSERT_TRUE(bus.isConnected());
    const auto call = [&](const QString &service, const QString &path, const QString &interface, const QString &method,
                          const QVariantList &arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return bus.call(message, QDBus::Block, 10000);
    };
    // The program's application: the registry's child whose connection is the program's process.
    const auto programOnTheBus = [&] {
        const QDBusMessage children =
            call(registryService, QStringLiteral("/org/a11y/atspi/accessible/root"), accessibleInterface, QStringLiteral("GetChildren"));
        for (const AtSpiReference &application : references(children.arguments().value(0), 100)) {
            const QDBusMessage pid = call(busDriverService, busDriverPath, busDriverService,
                                          QStringLiteral("GetConnectionUnixProcessID"), {application.service});
            if (pid.arguments().value(0).toLongLong() == program.processId())
                return application.service;
        }
        return QString();
    };
    QString service;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(service = programOnTheBus()).isEmpty(); }, 20000)) << logOf(program).toStdString();

    const QDBusMessage answer = call(service, QStringLiteral("/org/a11y/atspi/accessible/root"),
                                     QStringLiteral("org.a11y.atspi.Application"), QStringLiteral("GetApplicationBusAddress"));
    EXPECT_TRUE(answer.type() == QDBusMessage::ReplyMessage
                || answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownObject")
                || answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
        << answer.errorName().toStdString();
    QDBusConnection::disconnectFromBus(connectionName);
    // All the program wrote, once it ended.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString log = logOf(program);
    EXPECT_FALSE(log.contains(QStringLiteral("GetApplicationBusAddress"))) << log.toStdString();
}

// Not a test: the native Qt window the tests above start, this program run again on Qt's Wayland
// platform. Shows its window until it is stopped.
TEST(TallowMarkGnomeHelper, DISABLED_AQtWindowForTheOtherTests)
{
    const QString title = qEnvironmentVariable(qtWindowTitleVariable);
    if (title.isEmpty())
        GTEST_SKIP();
    QWidget window;
    window.setWindowTitle(title);
    window.resize(480, 320);
    window.show();
    QApplication::exec();
}
