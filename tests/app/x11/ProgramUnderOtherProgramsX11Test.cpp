#include "overlay/HotCornerSettings.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "support/ProgramTest.h"
#include "support/X11ClipboardOwner.h"
#include "support/X11Query.h"
#include "support/X11TestClient.h"
#include "support/XdoTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tallowmark;

namespace {

// The program while other programs misbehave: an app that copied and stopped answering, another
// connection holding the database locked. Its window keeps taking the user's keys all along.
class ProgramUnderOtherProgramsX11Test : public ProgramTest {
protected:
    ProgramUnderOtherProgramsX11Test()
        : ProgramTest(QStringLiteral(TALLOWMARK_PROGRAM), 20000)
    {
    }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("540")}));
        ASSERT_NO_FATAL_FAILURE(prepareHome(true));
        JsonFileUserDefaults(configFolder(), QStringLiteral("com.tallowmark.app"))
            .setData(HotCornerSettings::storageKey(), *HotCornerSettings{false, HotCorner::bottomRight, 18, 250, 60000}.toJson());
        m_editorWindow = editor.createActiveWindow(ProgramTest::editorWindow(QStringLiteral("notes.txt - my-app - Visual Studio Code")));
        ASSERT_NE(m_editorWindow, 0u);
    }

    QProcess &start()
    {
        QProcessEnvironment environment = homeEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return ProgramTest::start(environment);
    }

    bool waitUntilReady(QProcess &process)
    {
        return waitForLine(process, QStringLiteral("[TallowMarkShortcut] shortcut registered display=Ctrl+Shift+Space"));
    }

    // Opens the card with the shortcut and waits until it holds the keyboard, within `timeoutMs`.
    bool openCard(QProcess &program, int timeoutMs)
    {
        return xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")})
               && QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, timeoutMs);
    }

    // Another program's connection to the database file, holding it locked until it lets go.
    struct OtherConnection {
        sqlite3 *db = nullptr;
        ~OtherConnection() { release(); }
        void release()
        {
            if (!db)
                return;
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            db = nullptr;
        }
    };
    bool lock(OtherConnection &other)
    {
        return QDir().mkpath(QFileInfo(databasePath()).absolutePath())
               && sqlite3_open(QFile::encodeName(databasePath()).constData(), &other.db) == SQLITE_OK
               && sqlite3_exec(other.db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    X11TestClient editor;
    quint32 m_editorWindow = 0;
};

} // namespace

// Ctrl+V while the app that copied is stopped: the card says so and takes the next keys at once.
TEST_F(ProgramUnderOtherProgramsX11Test, PasteFromAnAppThatStoppedAnsweringNeverHoldsTheCard)
{
    QProcess &program = start();
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    X11ClipboardOwner stopped("hi", X11ClipboardOwner::Behaviour::notAnswering);
    ASSERT_TRUE(stopped.owns());

    ASSERT_TRUE(openCard(program, 5000)) << logOf(program).toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")}));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("typed on")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    // Qt's own clipboard would hold the window for minutes here, a request after another.
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedItems() == QStringList{QStringLiteral("note|typed on|project:my-app")}; }, 10000))
        << storedItems().join(u'\n').toStdString() << logOf(program).toStdString();
    EXPECT_TRUE(waitForLine(program, QStringLiteral("paste found nothing: The app that copied is not answering.")))
        << logOf(program).toStdString();
}

// Another program holds the database locked from before the start until the card has shown: the
// tray and the shortcut come up at once, the card opens and says why it cannot store, and once the
// lock has gone the next note is stored. The store waited five seconds per access on the window's
// thread before.
TEST_F(ProgramUnderOtherProgramsX11Test, AnotherProgramsLockNeverHoldsTheStartOrTheCard)
{
    OtherConnection other;
    ASSERT_TRUE(lock(other));

    QProcess &program = start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return logOf(program).contains(QStringLiteral("[TallowMarkShortcut] shortcut registered")); }, 4000))
        << logOf(program).toStdString();
    ASSERT_TRUE(openCard(program, 3000)) << logOf(program).toStdString();
    EXPECT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] storage unavailable error=")))
        << logOf(program).toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();

    other.release();
    ASSERT_TRUE(editor.activate(m_editorWindow));
    ASSERT_TRUE(openCard(program, 5000)) << logOf(program).toStdString();
    ASSERT_TRUE(typeNote(program, QStringLiteral("Stored after the lock"))) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return storedItems() == QStringList{QStringLiteral("note|Stored after the lock|project:my-app")}; }, 5000))
        << storedItems().join(u'\n').toStdString();
}
