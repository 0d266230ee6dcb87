#include "support/NativeTestWindow.h"
#include "support/ProgramTest.h"
#include "support/X11Query.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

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
