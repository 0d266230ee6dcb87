#include "platform/linux/wayland/WaylandToplevels.h"
#include "support/ProgramTest.h"
#include "support/WaylandTestWindow.h"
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
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace tallowmark;

namespace {

const QString editorWindowTitle = QStringLiteral("main.cpp - my-project - Visual Studio Code");

// The program itself in the headless sway of scripts/with-wayland-session, started as the session
// starts a user's programs (no QT_QPA_PLATFORM, no session bus: no shortcuts portal either), in a
// home of the test's own with developer mode on so its log tells what it did.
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
        // It asks sway where the card is and moves the pointer through sway's focus_follows_mouse.
        if (qEnvironmentVariableIsEmpty("SWAYSOCK"))
            GTEST_SKIP() << "needs sway (scripts/with-wayland-session)";
        toplevels = WaylandToplevels::connect();
        ASSERT_TRUE(toplevels);
        ASSERT_NO_FATAL_FAILURE(prepareHome(true));
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = sessionEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return environment;
    }

    int toggleCard() { return ProgramTest::toggleCard(environment()); }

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
};

} // namespace

TEST_F(TallowMarkProgramWaylandTest, ToggleCommandOverANativeEditorTakesANoteOnItsProject)
{
    WaylandTestWindow editor(QStringLiteral("code"), editorWindowTitle);
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(WaylandTestWindow::waitUntilInFront(*toplevels, QStringLiteral("code"), editorWindowTitle));
    // A pointer for the session from the start, resting over the editor: the programs that will
    // see it (Xwayland) have taken it up long before it moves over the card.
    WaylandVirtualPointer pointer;
    ASSERT_TRUE(pointer.isValid());
    const QSize desktop(1920, 1080);
    ASSERT_TRUE(pointer.moveTo(QPoint(40, 40), desktop));

    // A session that asks every Qt program for Qt's Wayland platform: it runs on Xwayland all the
    // same (its card needs X11), and says what it found.
    QProcessEnvironment waylandForQt = environment();
    waylandForQt.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    QProcess &program = start(waylandForQt);
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    EXPECT_TRUE(logOf(program).contains(QStringLiteral("session=Wayland desktop=sway platform=xcb")))
        << logOf(program).toStdString();
    EXPECT_TRUE(logOf(program).contains(QStringLiteral("monitoring not started; the desktop does not show the pointer")));

    ASSERT_EQ(toggleCard(), 0);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkTrigger] source=globalShortcut opened "
                                                    "context=project:my-project resolutionSource=frontmostReal")))
        << logOf(program).toStdString();
    // The card has the keyboard: Xwayland reports it the active window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 5000));
    ASSERT_TRUE(typeNote(program, QStringLiteral("Ship the release notes"), 1)) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return storedItems() == QStringList{QStringLiteral("note|Ship the release notes|project:my-project")}; }, 5000))
        << storedItems().join(u'\n').toStdString();

    // sway's focus_follows_mouse (on by default): the pointer crosses the card and leaves it over
    // the editor, which sway then gives the keyboard. The card is still open and keeps the
    // keyboard: typing goes on into it.
    // The card grew for the note it lists (sway places it as it likes): the pointer goes to its
    // middle once sway has it in the same place twice running.
    ASSERT_TRUE(waitForLine(program, QStringLiteral("quick card height updated; recentCount=1")));
    std::optional<QRect> card;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto placed = windowRect(program.processId());
            return placed && std::exchange(card, placed) == placed;
        },
        5000));
    ASSERT_TRUE(pointer.moveTo(card->center(), desktop));
    ASSERT_TRUE(pointer.moveTo(QPoint(60, 60), desktop));
    // The card still holds the keyboard until sway's switch to the editor reaches it: typing waits
    // until the card has taken the keyboard back.
    ASSERT_TRUE(waitForLine(program, QStringLiteral("keyboard followed the pointer off the open card; taken back")))
        << logOf(program).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 5000))
        << logOf(program).toStdString();
    ASSERT_TRUE(typeNote(program, QStringLiteral("Tag the release"), 2)) << logOf(program).toStdString();

    // The command toggles: a second one closes the card.
    ASSERT_EQ(toggleCard(), 0);
    EXPECT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();
    EXPECT_FALSE(logOf(program).contains(QStringLiteral("source=hotCorner")));
}

TEST_F(TallowMarkProgramWaylandTest, AnUnreadableNativeWindowDoesNotFileOnTheX11AppUsedBefore)
{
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
    WaylandTestWindow secret(QString(), QStringLiteral("a window without an app id"));
    ASSERT_TRUE(secret.started());
    ASSERT_TRUE(WaylandTestWindow::waitUntilInFront(*toplevels, QString(), QStringLiteral("a window without an app id")));
    ASSERT_EQ(toggleCard(), 0);
    ASSERT_TRUE(waitForLine(program, QStringLiteral("opened context=app:com.apple.finder resolutionSource=finderFallback")))
        << logOf(program).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 5000));
    ASSERT_TRUE(typeNote(program, QStringLiteral("Call the printer shop"), 1)) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return storedItems() == QStringList{QStringLiteral("note|Call the printer shop|app:com.apple.finder")};
        },
        5000))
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
