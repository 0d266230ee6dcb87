#include "support/NativeTestWindow.h"
#include "support/ProgramTest.h"
#include "support/X11Query.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const QString editorWindowTitle = QStringLiteral("main.cpp - my-project - Visual Studio Code");

// The program itself in the headless KDE Plasma session of scripts/with-kde-session, started as the
// session starts a user's programs (on its session bus, no QT_QPA_PLATFORM), in a home of the
// test's own with developer mode on so its log tells what it did.
class TallowMarkProgramKdeTest : public ProgramTest {
protected:
    // Generous: a sanitizer build starting beside other builds can take its time.
    TallowMarkProgramKdeTest()
        : ProgramTest(QStringLiteral(TALLOWMARK_PROGRAM), 60000)
    {
    }

    void SetUp() override
    {
        if (!NativeTestWindow::canRunInKde() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a KDE Plasma session with Xwayland (scripts/with-kde-session)";
        ASSERT_NO_FATAL_FAILURE(prepareHome(true));
    }

    QProcessEnvironment environment() const { return sessionEnvironment(); }

    int toggleCard() { return ProgramTest::toggleCard(environment()); }

    static QDBusMessage kwinCall(const QString &path, const QString &interface, const QString &method,
                                 const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), path, interface, method);
        message.setArguments(arguments);
        return message;
    }

    // Stops every script KWin runs through its object (Plasma 6 keeps them under /Scripting, Plasma 5
    // at the root), as another program can; how many it stopped.
    static int stopEveryScript()
    {
        static const QRegularExpression node(QStringLiteral("<node name=\"((?:Script)?[0-9]+)\""));
        int stopped = 0;
        for (const QString &parent : {QStringLiteral("/"), QStringLiteral("/Scripting")}) {
            const QString xml = QDBusConnection::sessionBus()
                                    .call(kwinCall(parent, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                   QStringLiteral("Introspect")))
                                    .arguments()
                                    .value(0)
                                    .toString();
            for (auto match = node.globalMatch(xml); match.hasNext();) {
                const QString path = (parent == QLatin1String("/") ? QString() : parent) + QLatin1Char('/') + match.next().captured(1);
                if (QDBusConnection::sessionBus()
                        .call(kwinCall(path, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("stop")))
                        .type()
                    == QDBusMessage::ReplyMessage)
                    ++stopped;
            }
        }
        return stopped;
    }
};

} // namespace

TEST_F(TallowMarkProgramKdeTest, KWinTellsTheNativeEditorInFrontAndANoteLandsOnItsProject)
{
    NativeTestWindow editor(QStringLiteral("code"), editorWindowTitle);
    ASSERT_TRUE(editor.started());

    QProcess &program = start(environment());
    ASSERT_TRUE(waitForLine(program, QStringLiteral("session=Wayland desktop=KDE platform=xcb"))) << logOf(program).toStdString();
    // Ready once the start-up reached the shortcut, the last trigger it sets up (no portal runs here).
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkShortcut] shortcut failed because event handler is unavailable")))
        << logOf(program).toStdString();
    // KWin runs the program's script as its answers come, and the editor shows in its own time: the
    // card is opened once the program has heard the editor is in front.
    ASSERT_TRUE(waitForLine(program, QStringLiteral("contextKey=project:my-project"))) << logOf(program).toStdString();

    ASSERT_EQ(toggleCard(), 0) << logOf(program).toStdString();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("opened context=project:my-project resolutionSource=frontmostReal")))
        << logOf(program).toStdString();
    // The card has the keyboard: Xwayland reports it the active window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 10000));
    ASSERT_TRUE(typeNote(program, QStringLiteral("Ship the release notes"), 1)) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return storedItems() == QStringList{QStringLiteral("note|Ship the release notes|project:my-project")}; }, 5000))
        << storedItems().join(u'\n').toStdString();
    ASSERT_EQ(toggleCard(), 0) << logOf(program).toStdString();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();
}

// Another program stops or unloads the program's script in KWin, then another window takes the
// keyboard: no card is filed under the window in front before, and once the script runs again the
// card follows the new window.
TEST_F(TallowMarkProgramKdeTest, AScriptStoppedOrUnloadedElsewhereFilesNoCardUnderTheWindowBefore)
{
    NativeTestWindow editor(QStringLiteral("code"), editorWindowTitle);
    ASSERT_TRUE(editor.started());
    QProcess &program = start(environment());
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkShortcut] shortcut failed because event handler is unavailable")))
        << logOf(program).toStdString();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("contextKey=project:my-project"))) << logOf(program).toStdString();

    struct Way {
        const char *label;
        std::function<bool()> send;
    };
    const Way ways[] = {
        {"its object stopped", [] { return stopEveryScript() > 0; }},
        {"unloaded by its name",
         [] {
             return QDBusConnection::sessionBus()
                        .call(kwinCall(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                                       QStringLiteral("unloadScript"), {QStringLiteral("tallowmark-active-window")}))
                        .type()
                 == QDBusMessage::ReplyMessage;
         }},
    };
    // Whether the program told a line holding the text since the log was that long.
    const auto toldSince = [&](qsizetype from, const QString &text) {
        return QTest::qWaitFor([&] { return logOf(program).indexOf(text, from) >= 0; }, 60000);
    };
    int opened = 0;
    for (const Way &way : ways) {
        SCOPED_TRACE(way.label);
        const qsizetype before = logOf(program).size();
        ASSERT_TRUE(way.send());
        NativeTestWindow terminal(QStringLiteral("org.kde.konsole"), QStringLiteral("a shell"));
        ASSERT_TRUE(terminal.started());
        ASSERT_TRUE(terminal.waitUntilActive());
        // Whether the script runs again yet or not, the card is never the editor's.
        ASSERT_EQ(toggleCard(), 0) << logOf(program).toStdString();
        ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkTrigger] source=globalShortcut opened context="), ++opened))
            << logOf(program).toStdString();
        const QString log = logOf(program);
        EXPECT_FALSE(log.mid(log.lastIndexOf(QStringLiteral(" opened context="))).startsWith(QStringLiteral(" opened context=project:my-project")))
            << log.toStdString();
        ASSERT_EQ(toggleCard(), 0) << logOf(program).toStdString();
        ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"), opened)) << logOf(program).toStdString();
        // The script runs again and tells the terminal in front, then the editor once the terminal goes.
        ASSERT_TRUE(toldSince(before, QStringLiteral("bundleIdentifier=org.kde.konsole"))) << logOf(program).toStdString();
        const qsizetype closing = logOf(program).size();
        terminal.close();
        ASSERT_TRUE(toldSince(closing, QStringLiteral("contextKey=project:my-project"))) << logOf(program).toStdString();
    }
}
