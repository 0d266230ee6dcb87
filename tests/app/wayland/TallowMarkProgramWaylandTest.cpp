#include "platform/linux/wayland/WaylandToplevels.h"
#include "support/AccessibilitySessionBus.h"
#include "support/LocalHttpServer.h"
#include "support/ProgramTest.h"
#include "support/RealBrowser.h"
#include "support/WaylandTestWindow.h"
#include "support/WaylandVirtualKeyboard.h"
#include "support/WaylandVirtualPointer.h"
#include "support/X11Query.h"
#include "support/X11TestClient.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace tallowmark;

namespace {

const QString editorWindowTitle = QStringLiteral("main.cpp - my-project - Visual Studio Code");

// The program itself in the headless sway (or labwc) of scripts/with-wayland-session, started as the
// session starts a user's programs (no QT_QPA_PLATFORM, no session bus: no shortcuts portal either),
// in a home of the test's own with developer mode on so its log tells what it did.
class TallowMarkProgramWaylandTest : public ProgramTest {
protected:
    // Generous: a sanitizer build starting beside other builds can take its time.
    TallowMarkProgramWaylandTest()
        : ProgramTest(QStringLiteral(TALLOWMARK_PROGRAM), 60000)
    {
    }

    void SetUp() override
    {
        if (!WaylandTestWindow::canRun() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a Wayland session with Xwayland and foot (scripts/with-wayland-session)";
        toplevels = WaylandToplevels::connect();
        ASSERT_TRUE(toplevels);
        // labwc's keyboard from the start, as a user's is plugged in before the session's programs
        // start: a seat that gains its first keyboard while the card waits for keys was seen to lose the
        // first one.
        if (!onSway()) {
            keyboard = std::make_unique<WaylandVirtualKeyboard>();
            ASSERT_TRUE(keyboard->isValid()) << "labwc offers no virtual keyboard";
        }
        ASSERT_NO_FATAL_FAILURE(prepareHome(true));
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = sessionEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return environment;
    }

    int toggleCard() { return ProgramTest::toggleCard(environment()); }

    // The compositor has moved its keyboard off the window titled so (to the card): Xwayland may name
    // the card active before the compositor's keyboard reaches it.
    bool waitUntilCompositorLeaves(const QString &title)
    {
        return QTest::qWaitFor([&] { return toplevels->activated() && toplevels->activated()->title != title; }, 5000);
    }

    // sway, whose keyboard follows the pointer by default; labwc's does not.
    static bool onSway() { return !qEnvironmentVariableIsEmpty("SWAYSOCK"); }

    // Types a note into the card, which has the compositor's keyboard, and waits until `savedCount`
    // items are saved. On labwc (0.20.2) keys typed by XTEST into Xwayland were seen lost or without
    // their Shift: there they go through the compositor's virtual keyboard, as a user's keys do.
    bool typeIntoCard(QProcess &program, const QString &text, int savedCount)
    {
        if (onSway())
            return typeNote(program, text, savedCount);
        return keyboard->typeLine(text)
            && waitForLine(program, QStringLiteral("[TallowMarkOverlay] saved item id="), savedCount);
    }

    // A sway command (`swaymsg`); its output.
    static QByteArray sway(const QStringList &arguments)
    {
        QProcess command;
        command.start(QStringLiteral("swaymsg"), arguments);
        command.waitForFinished(10000);
        return command.readAllStandardOutput();
    }

    // Where sway has the window of this process, or nothing.
    static std::optional<QRect> windowRect(qint64 processId)
    {
        std::function<std::optional<QRect>(const QJsonObject &)> find = [&](const QJsonObject &node) -> std::optional<QRect> {
            if (node.value(QStringLiteral("pid")).toInteger() == processId) {
                const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
                return QRect(rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                             rect.value(QStringLiteral("width")).toInt(), rect.value(QStringLiteral("height")).toInt());
            }
            for (const char *children : {"nodes", "floating_nodes"}) {
                for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
                    if (const auto found = find(child.toObject()))
                        return found;
            }
            return std::nullopt;
        };
        return find(QJsonDocument::fromJson(sway({QStringLiteral("-t"), QStringLiteral("get_tree")})).object());
    }

    // Ready once the start-up reached the shortcut, the last trigger it sets up.
    bool waitUntilReady(QProcess &process)
    {
        return waitForLine(process, QStringLiteral("[TallowMarkShortcut] shortcut failed because event handler is unavailable"));
    }

    std::unique_ptr<WaylandToplevels> toplevels;
    std::unique_ptr<WaylandVirtualKeyboard> keyboard;
};

} // namespace

TEST_F(TallowMarkProgramWaylandTest, ToggleCommandOverANativeEditorTakesANoteOnItsProject)
{
    WaylandTestWindow editor(QStringLiteral("code"), editorWindowTitle);
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(WaylandTestWindow::waitUntilInFront(*toplevels, QStringLiteral("code"), editorWindowTitle));
    // On sway, a pointer for the session from the start, resting over the editor: the programs that
    // will see it (Xwayland) have taken it up long before it moves over the card.
    std::unique_ptr<WaylandVirtualPointer> pointer;
    const QSize desktop(1920, 1080);
    if (onSway()) {
        pointer = std::make_unique<WaylandVirtualPointer>();
        ASSERT_TRUE(pointer->isValid());
        ASSERT_TRUE(pointer->moveTo(QPoint(40, 40), desktop));
    }

    // A session that asks every Qt program for Qt's Wayland platform: it runs on Xwayland all the
    // same (its card needs X11), and says what it found.
    QProcessEnvironment waylandForQt = environment();
    waylandForQt.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    QProcess &program = start(waylandForQt);
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    EXPECT_TRUE(logOf(program).contains(QStringLiteral("session=Wayland desktop=%1 platform=xcb")
                                            .arg(onSway() ? QStringLiteral("sway") : QStringLiteral("labwc"))))
        << logOf(program).toStdString();
    EXPECT_TRUE(logOf(program).contains(QStringLiteral("monitoring not started; the desktop does not show the pointer")));

    ASSERT_EQ(toggleCard(), 0);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkTrigger] source=globalShortcut opened "
                                                    "context=project:my-project resolutionSource=frontmostReal")))
        << logOf(program).toStdString();
    // The card has the keyboard: Xwayland reports it the active window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 5000));
    ASSERT_TRUE(waitUntilCompositorLeaves(editorWindowTitle));
    ASSERT_TRUE(typeIntoCard(program, QStringLiteral("Ship the release notes"), 1)) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return storedItems() == QStringList{QStringLiteral("note|Ship the release notes|project:my-project")}; }, 5000))
        << storedItems().join(u'\n').toStdString();

    // sway's focus_follows_mouse (on by default): the pointer crosses the card and leaves it over
    // the editor, which sway then gives the keyboard. The card is still open and keeps the
    // keyboard: typing goes on into it. (labwc's keyboard does not follow the pointer by default.)
    // The card grew for the note it lists (sway places it as it likes): the pointer goes to its
    // middle once sway has it in the same place twice running.
    if (onSway()) {
        ASSERT_TRUE(waitForLine(program, QStringLiteral("quick card height updated; recentCount=1")));
        std::optional<QRect> card;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto placed = windowRect(program.processId());
                return placed && std::exchange(card, placed) == placed;
            },
            5000));
        ASSERT_TRUE(pointer->moveTo(card->center(), desktop));
        ASSERT_TRUE(pointer->moveTo(QPoint(60, 60), desktop));
        // The card still holds the keyboard until sway's switch to the editor reaches it: typing
        // waits until the card has taken the keyboard back.
        ASSERT_TRUE(waitForLine(program, QStringLiteral("keyboard followed the pointer off the open card; taken back")))
            << logOf(program).toStdString();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 5000))
        << logOf(program).toStdString();
    ASSERT_TRUE(typeIntoCard(program, QStringLiteral("Tag the release"), 2)) << logOf(program).toStdString();

    // The command toggles: a second one closes the card.
    ASSERT_EQ(toggleCard(), 0);
    EXPECT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();
    EXPECT_FALSE(logOf(program).contains(QStringLiteral("source=hotCorner")));
}

TEST_F(TallowMarkProgramWaylandTest, AnUnreadableNativeWindowDoesNotFileOnTheX11AppUsedBefore)
{
#ifndef TALLOWMARK_BARE_WAYLAND_WINDOW
    GTEST_SKIP() << "no window without an app id can be made here: the bare Wayland client needs the xdg-shell "
                    "protocol's description (wayland-protocols) at build time";
#else
    X11TestClient client;
    ASSERT_TRUE(
        client.createActiveWindow(editorWindow(QStringLiteral("notes.txt - x11-app - Visual Studio Code")), 5000));

    QProcess &program = start(environment());
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    // An X11 editor is read as on X11.
    ASSERT_EQ(toggleCard(), 0);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("opened context=project:x11-app resolutionSource=frontmostReal")))
        << logOf(program).toStdString();
    ASSERT_EQ(toggleCard(), 0);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();

    // A native window that names no app: the note goes to the fallback, not to the X11 editor.
    // Not foot: it names itself when given an empty app id (foot 1.28).
    WaylandTestWindow secret(QStringLiteral(TALLOWMARK_BARE_WAYLAND_WINDOW),
                             QStringList{QStringLiteral("a window without an app id")});
    ASSERT_TRUE(secret.started());
    ASSERT_TRUE(WaylandTestWindow::waitUntilInFront(*toplevels, QString(), QStringLiteral("a window without an app id")));
    ASSERT_EQ(toggleCard(), 0);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("opened context=app:com.apple.finder resolutionSource=finderFallback")))
        << logOf(program).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 5000));
    ASSERT_TRUE(waitUntilCompositorLeaves(QStringLiteral("a window without an app id")));
    ASSERT_TRUE(typeIntoCard(program, QStringLiteral("Call the printer shop"), 1)) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return storedItems() == QStringList{QStringLiteral("note|Call the printer shop|app:com.apple.finder")};
        },
        5000))
        << storedItems().join(u'\n').toStdString();
#endif
}

// Website notes over Firefox and Chromium running natively on Wayland, whose windows name no process:
// each browser is found on the accessibility bus by its app and its window's title, and the first card
// over its page is filed under the page's site. The session bus (and its accessibility bus) is the
// test's own, as a user's session has one.
TEST_F(TallowMarkProgramWaylandTest, WebsiteNotesOverFirefoxAndChromiumNativeOnWayland)
{
    for (const char *browser : {"firefox-esr", "chromium"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(browser)).isEmpty())
            GTEST_SKIP() << "needs " << browser << " (scripts/setup --test)";
    }
    LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setResponse(QStringLiteral("/notes.html"),
                       LocalHttpServer::Response::withBody(
                           "text/html; charset=utf-8",
                           "<!doctype html><html><head><title>Local notes page</title></head><body><p>Hello</p></body></html>"));
    AccessibilitySessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "the session bus or its accessibility service did not come up";
    QProcessEnvironment withBus = environment();
    withBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    QProcess &program = start(withBus);
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();

    struct Case {
        RealBrowser::Kind kind;
        const char *appId;
        const char *note;
    };
    const Case cases[] = {
        {RealBrowser::Kind::firefox, "firefox-esr", "Read the page in Firefox"},
        {RealBrowser::Kind::chromium, "chromium", "Read the page in Chromium"},
    };
    int opened = 0;
    int saved = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.appId);
        RealBrowser browser(c.kind, {server.url(QStringLiteral("/notes.html")).toString()}, RealBrowser::Backend::wayland, withBus);
        QString pageTitle;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto front = toplevels->activated();
                if (!front || front->appId != QLatin1String(c.appId) || !front->title.startsWith(QStringLiteral("Local notes page")))
                    return false;
                pageTitle = front->title;
                return true;
            },
            120000))
            << "in front: " << (toplevels->activated() ? toplevels->activated()->appId.toStdString() + " | "
                                                             + toplevels->activated()->title.toStdString()
                                                       : std::string("nothing"));
        // The card reads the page afresh. A browser busy for longer than the card waits, on a loaded
        // machine, gives the app's context, as any failed read does: the card is then closed and opened
        // again, at most twice more.
        const auto lateReads = [&] {
            const QString log = logOf(program);
            return log.count(QStringLiteral("reason=read came late")) + log.count(QStringLiteral("reason=page not built yet"));
        };
        const qsizetype lateBefore = lateReads();
        for (int attempt = 1;; ++attempt) {
            ASSERT_EQ(toggleCard(), 0);
            ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkTrigger] source=globalShortcut opened context="), ++opened))
                << logOf(program).toStdString();
            const QString log = logOf(program);
            if (log.mid(log.lastIndexOf(QStringLiteral(" opened context="))).startsWith(QStringLiteral(" opened context=domain:127.0.0.1")))
                break;
            ASSERT_TRUE(attempt < 3 && lateReads() > lateBefore) << log.toStdString();
            ASSERT_EQ(toggleCard(), 0);
            ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"), opened)) << logOf(program).toStdString();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 10000))
            << logOf(program).toStdString();
        ASSERT_TRUE(waitUntilCompositorLeaves(pageTitle));
        ASSERT_TRUE(typeIntoCard(program, QString::fromLatin1(c.note), ++saved)) << logOf(program).toStdString();
        ASSERT_EQ(toggleCard(), 0);
        ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"), opened)) << logOf(program).toStdString();
    }
    // Each note, as typed, under the page's site.
    EXPECT_EQ(storedItems(), (QStringList{QStringLiteral("note|Read the page in Firefox|domain:127.0.0.1"),
                                          QStringLiteral("note|Read the page in Chromium|domain:127.0.0.1")}))
        << storedItems().join(u'\n').toStdString();
}

TEST_F(TallowMarkProgramWaylandTest, WithoutXwaylandItSaysWhatIsMissingInsteadOfAborting)
{
    QProcessEnvironment withoutX = environment();
    withoutX.remove(QStringLiteral("DISPLAY"));
    QProcess &program = start(withoutX);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString said = logOf(program);
    EXPECT_TRUE(said.startsWith(QStringLiteral("tallowmark: cannot start: this Wayland session has no Xwayland")))
        << said.toStdString();
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();

    // The toggle command without a running program is an error, not a new program.
    EXPECT_EQ(toggleCard(), 1);
}
