#include "support/ProgramTest.h"
#include "support/X11Query.h"
#include "support/XdoTool.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tallowmark;

namespace {

// The data folder kept on another drive, linked from where the program looks for it, as users
// keep it on a mounted disk; the drive goes away while the program runs.
class ProgramDriveGoneX11Test : public ProgramTest {
protected:
    ProgramDriveGoneX11Test()
        : ProgramTest(QStringLiteral(TALLOWMARK_PROGRAM), 40000)
    {
    }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("540")}));
        ASSERT_NO_FATAL_FAILURE(prepareHome(true));
        ASSERT_TRUE(QDir().mkpath(drive()));
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("data"))));
        ASSERT_TRUE(QFile::link(drive(), home.filePath(QStringLiteral("data/TallowMark"))));
        environment = homeEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }

    QString drive() const { return home.filePath(QStringLiteral("drive/TallowMark")); }
    QString keptInState() const { return home.filePath(QStringLiteral("state/TallowMark/Kept Drafts.json")); }

    bool waitUntilReady(QProcess &process)
    {
        return waitForLine(process, QStringLiteral("[TallowMarkShortcut] shortcut registered display=Ctrl+Shift+Space"));
    }
    bool openCard(QProcess &process, int count)
    {
        return xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")})
            && waitForLine(process, QStringLiteral("[TallowMarkTrigger] source=globalShortcut opened context=project:my-app"), count)
            && QTest::qWaitFor([&] { return activeWindowPid() == process.processId(); }, 5000);
    }

    QProcessEnvironment environment;
};

int mode(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

// What the user typed as the drive went is kept in the state folder, and offered again at the next
// start once the drive is back.
TEST_F(ProgramDriveGoneX11Test, ANoteTypedAsTheDriveWentIsKeptInTheStateFolderAndRestored)
{
    X11TestClient editor;
    const quint32 window = editor.createActiveWindow(editorWindow(QStringLiteral("main.cpp - my-app - Visual Studio Code")));
    ASSERT_NE(window, 0u);

    QProcess &program = start(environment);
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    ASSERT_TRUE(openCard(program, 1)) << logOf(program).toStdString();
    ASSERT_TRUE(typeNote(program, QStringLiteral("Before the drive went"))) << logOf(program).toStdString();

    // The drive goes: the link leads nowhere.
    ASSERT_TRUE(QDir(home.filePath(QStringLiteral("drive"))).rename(QStringLiteral("TallowMark"), QStringLiteral("away")));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Typed as the drive went")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("kept drafts written count=1 in the state folder"))) << logOf(program).toStdString();
    EXPECT_FALSE(logOf(program).contains(QStringLiteral("kept drafts not written")));
    QFile kept(keptInState());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("Typed as the drive went"));
    EXPECT_EQ(mode(keptInState()), 0600);
    EXPECT_EQ(mode(home.filePath(QStringLiteral("state/TallowMark"))), 0700);

    // Kept somewhere: Quit asks nothing.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
    ASSERT_TRUE(program.waitForFinished(20000)) << logOf(program).toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(logOf(program).contains(QStringLiteral("quit asked")));

    ASSERT_TRUE(QDir(home.filePath(QStringLiteral("drive"))).rename(QStringLiteral("away"), QStringLiteral("TallowMark")));
    ASSERT_TRUE(editor.activate(window));
    QProcess &next = start(environment);
    ASSERT_TRUE(waitUntilReady(next)) << logOf(next).toStdString();
    ASSERT_TRUE(openCard(next, 1)) << logOf(next).toStdString();
    EXPECT_TRUE(waitForLine(next, QStringLiteral("kept drafts read count=1"))) << logOf(next).toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitForLine(next, QStringLiteral("[TallowMarkOverlay] saved item id="))) << logOf(next).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedItems().contains(QStringLiteral("note|Typed as the drive went|project:my-app")); }, 5000))
        << storedItems().join(u'\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(keptInState()); }, 5000)) << "saved: kept nowhere else";
}

// With the state folder out of reach too, the note can be kept nowhere: Quit asks first, and keeping
// the program open keeps the note in the card.
TEST_F(ProgramDriveGoneX11Test, QuitAsksBeforeLosingANoteThatCanBeKeptNowhere)
{
    QFile blocker(home.filePath(QStringLiteral("state")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    X11TestClient editor;
    ASSERT_NE(editor.createActiveWindow(editorWindow(QStringLiteral("main.cpp - my-app - Visual Studio Code"))), 0u);

    QProcess &program = start(environment);
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    ASSERT_TRUE(openCard(program, 1)) << logOf(program).toStdString();
    ASSERT_TRUE(typeNote(program, QStringLiteral("Before the drive went"))) << logOf(program).toStdString();
    ASSERT_TRUE(QDir(home.filePath(QStringLiteral("drive"))).rename(QStringLiteral("TallowMark"), QStringLiteral("away")));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Nowhere to go")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("kept drafts not written"))) << logOf(program).toStdString();

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkApp] quit asked"))) << logOf(program).toStdString();
    const QStringList question{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("Quit TallowMark")};
    ASSERT_TRUE(QTest::qWaitFor([&] { return xdotool(question); }, 10000));
    ASSERT_TRUE(xdotool(question + QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkApp] quit held back"))) << logOf(program).toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_FALSE(logOf(program).contains(QStringLiteral("[TallowMarkApp] terminated")));
    ASSERT_TRUE(QDir(home.filePath(QStringLiteral("drive"))).rename(QStringLiteral("away"), QStringLiteral("TallowMark")));
}
