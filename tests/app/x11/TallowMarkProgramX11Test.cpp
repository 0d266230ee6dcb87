#include "overlay/HotCornerSettings.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "support/ProgramTest.h"
#include "support/X11Query.h"
#include "support/X11TestClient.h"
#include "support/XdoTool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>

#include <sys/stat.h>
#include <xcb/xcb.h>

using namespace tallowmark;

namespace {

// The installed program itself, started as a user's launcher starts it, in a home of the test's
// own with developer mode on so its log tells what it did.
class TallowMarkProgramX11Test : public ProgramTest {
protected:
    TallowMarkProgramX11Test()
        : ProgramTest(QStringLiteral(TALLOWMARK_PROGRAM), 20000)
    {
    }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        // Away from the hot corner, where an earlier test may have left it.
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("960"), QStringLiteral("540")}));
        ASSERT_NO_FATAL_FAILURE(prepareHome(onboardingCompleted));
        JsonFileUserDefaults(configFolder(), QStringLiteral("com.tallowmark.app"))
            .setData(HotCornerSettings::storageKey(), *hotCorner.toJson());
    }

    // With TALLOWMARK_RENDER_DIR set, keeps a picture of the whole desktop as the user sees it.
    static void picture(const QString &name)
    {
        const QString folder = qEnvironmentVariable("TALLOWMARK_RENDER_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // The program repaints in its own time: the picture is taken once two grabs in a row agree.
        QScreen *screen = QGuiApplication::primaryScreen();
        QImage shown;
        const bool settled = QTest::qWaitFor(
            [&] {
                QImage now = screen->grabWindow(0).toImage();
                const bool same = now == shown;
                shown = std::move(now);
                return same;
            },
            2000);
        // A picture of a desktop still repainting is kept all the same, under a name that says so.
        shown.save(QDir(folder).filePath(name + (settled ? QStringLiteral(".png") : QStringLiteral("-unsettled.png"))));
    }

    QProcess &start()
    {
        QProcessEnvironment environment = homeEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return ProgramTest::start(environment);
    }

    // Takes the clipboard with a connection of its own and closes it: X then drops the selection,
    // as when the program that copied quits.
    static bool ownClipboardAndQuit()
    {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t owner = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr);
        if (!atom) {
            xcb_disconnect(connection);
            return false;
        }
        xcb_set_selection_owner(connection, owner, atom->atom, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t *reply =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        const bool owned = reply && reply->owner == owner;
        free(reply);
        free(atom);
        xcb_disconnect(connection);
        return owned;
    }

    bool waitUntilReady(QProcess &process)
    {
        return waitForLine(process, QStringLiteral("[TallowMarkShortcut] shortcut registered display=Ctrl+Shift+Space"));
    }

    bool onboardingCompleted = true;
    // A long cooldown, so that the test sees it hold however slow the machine is.
    HotCornerSettings hotCorner{true, HotCorner::bottomRight, 18, 250, 60000};
};

} // namespace

TEST_F(TallowMarkProgramX11Test, ShortcutOverAnEditorTakesANoteOnItsProjectAndShowsItThereNextTime)
{
    X11TestClient editor;
    const quint32 window = editor.createActiveWindow(editorWindow(QStringLiteral("main.cpp - my-app - Visual Studio Code")));
    ASSERT_NE(window, 0u);

    QProcess &program = start();
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();

    const QString opened =
        QStringLiteral("[TallowMarkTrigger] source=globalShortcut opened context=project:my-app resolutionSource=frontmostReal");
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")}));
    ASSERT_TRUE(waitForLine(program, opened)) << logOf(program).toStdString();
    // The card has the keyboard: the window manager made it the active window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 5000));
    // Started by the `tallowmark` command, as the desktop file and the autostart entry start it, its
    // windows carry the class the desktop file names (StartupWMClass=tallowmark).
    EXPECT_EQ(windowProperty(activeWindow(), "WM_CLASS").section(QLatin1Char('='), 1).trimmed(),
              QStringLiteral("\"tallowmark\", \"tallowmark\""));

    // Typed text and Return store a note on the editor's project.
    ASSERT_TRUE(typeNote(program, QStringLiteral("Ship the release notes"))) << logOf(program).toStdString();
    const QStringList stored{QStringLiteral("note|Ship the release notes|project:my-app")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedItems() == stored; }, 5000)) << storedItems().join(u'\n').toStdString();
    picture(QStringLiteral("x11-program-card-saved"));

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkHotCorner] cooldown started ms=60000")));

    // The pointer resting in the hot corner right after the card hid does not open it again.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("3000"), QStringLiteral("3000")}));
    EXPECT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkHotCorner] cooldown active until=")))
        << logOf(program).toStdString();
    EXPECT_FALSE(logOf(program).contains(QStringLiteral("source=hotCorner")));

    // The shortcut is no hot corner: it opens the card again on the same project, and the card lists
    // the note written there.
    ASSERT_TRUE(editor.activate(window));
    const qsizetype beforeReopen = logOf(program).size();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")}));
    ASSERT_TRUE(waitForLine(program, opened, 2)) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return logOf(program).mid(beforeReopen).contains(QStringLiteral("[TallowMarkOverlay] loaded recent count=1 ")); }))
        << logOf(program).toStdString();
    EXPECT_EQ(storedItems(), stored);

    // Ctrl+Q in the card quits through the shut-down.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
    ASSERT_TRUE(program.waitForFinished(20000)) << logOf(program).toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(logOf(program).contains(QStringLiteral("[TallowMarkApp] terminated")));
}

// Another program holds the database locked through the start-up, past the store's wait: the card
// says so, and once the lock is gone the next opening of the card opens the store, with no restart.
TEST_F(TallowMarkProgramX11Test, AStoreLockedAtStartUpOpensAtTheNextCardOnceTheLockIsGone)
{
    X11TestClient editor;
    const quint32 window = editor.createActiveWindow(editorWindow(QStringLiteral("main.cpp - my-app - Visual Studio Code")));
    ASSERT_NE(window, 0u);

    ASSERT_TRUE(QDir().mkpath(QFileInfo(databasePath()).absolutePath()));
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE other_program (x); BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    QProcess &program = start();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkDatabase] errors="))) << logOf(program).toStdString();
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] storage unavailable error=")))
        << logOf(program).toStdString();
    // The reason is said before the card is shown: Escape is for the card once it holds the keyboard.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 10000));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_TRUE(editor.activate(window));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkDatabase] migration completed")))
        << logOf(program).toStdString();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] resolved context key=project:my-app")))
        << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 5000));
    ASSERT_TRUE(typeNote(program, QStringLiteral("Stored after all"))) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return storedItems() == QStringList{QStringLiteral("note|Stored after all|project:my-app")}; }, 5000))
        << storedItems().join(u'\n').toStdString();
}

// Settings that could not be read start the onboarding again, and it says so.
TEST_F(TallowMarkProgramX11Test, UnreadableSettingsAreAnnouncedByTheOnboarding)
{
    const QString settings = home.filePath(QStringLiteral("config/com.tallowmark.app/defaults.json"));
    {
        QFile broken(settings);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("{\"tallowmark.onboarding");
    }
    // The broken file takes developer mode with it: only lines of their own level are written.
    QProcess &program = start();
    EXPECT_TRUE(waitForLine(program, QStringLiteral("unreadable settings announced; kept at ") + settings
                                         + QStringLiteral(".unreadable")))
        << logOf(program).toStdString();
    picture(QStringLiteral("x11-program-onboarding-settings-notice"));
}

TEST_F(TallowMarkProgramX11Test, SecondStartHandsOverEndsWithStatusZeroAndTheFirstShowsItsWindow)
{
    QProcess &first = start();
    ASSERT_TRUE(waitUntilReady(first)) << logOf(first).toStdString();

    QProcess &second = start();
    ASSERT_TRUE(second.waitForFinished(20000)) << logOf(second).toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << logOf(second).toStdString();
    EXPECT_TRUE(logOf(second).contains(QStringLiteral("TallowMark is already running")));

    ASSERT_TRUE(waitForLine(first, QStringLiteral("[TallowMarkApp] another start asked for the window")));
    ASSERT_TRUE(waitForLine(first, QStringLiteral("[TallowMarkDashboard] open requested source=reopen")))
        << logOf(first).toStdString();
    // The dashboard comes to the front with the keyboard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == first.processId(); }, 5000));
    const QString dashboards = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                  QStringLiteral("--pid"), QString::number(first.processId()),
                                                                  QStringLiteral("--name"), QStringLiteral("Dashboard")});
    EXPECT_FALSE(dashboards.trimmed().isEmpty());

    // The session ending the program (SIGTERM) runs the same shut-down as Quit.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(logOf(first).contains(QStringLiteral("[TallowMarkApp] terminated")));
}

TEST_F(TallowMarkProgramX11Test, StartAfterAKilledProgramTakesItsPlace)
{
    QProcess &killed = start();
    ASSERT_TRUE(waitUntilReady(killed)) << logOf(killed).toStdString();
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(QDir(runtimeFolder()).filePath(QStringLiteral("com.tallowmark.app.lock"))))
        << "a killed program leaves its lock behind";

    QProcess &next = start();
    ASSERT_TRUE(waitUntilReady(next)) << logOf(next).toStdString();
    EXPECT_EQ(next.state(), QProcess::Running);
}

TEST_F(TallowMarkProgramX11Test, StartOverAnEmptyLockFileLeftByAPowerCutRuns)
{
    QFile lock(QDir(runtimeFolder()).filePath(QStringLiteral("com.tallowmark.app.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();

    QProcess &program = start();
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
}

// Ctrl+V in the card after the program that copied has quit: X holds no clipboard owner then.
TEST_F(TallowMarkProgramX11Test, PasteWhileNothingOwnsTheClipboardChangesNothingAndTheProgramRuns)
{
    X11TestClient editor;
    const quint32 window = editor.createActiveWindow(editorWindow(QStringLiteral("notes.txt - my-app - Visual Studio Code")));
    ASSERT_NE(window, 0u);

    QProcess &program = start();
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    ASSERT_TRUE(ownClipboardAndQuit());

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkTrigger] source=globalShortcut opened context=")))
        << logOf(program).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 5000));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("draft")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v"), QStringLiteral("ctrl+v")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkPaste] standard edit selector=paste:"), 2))
        << logOf(program).toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] saved item id="))) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedItems() == QStringList{QStringLiteral("note|draft|project:my-app")}; }, 10000))
        << storedItems().join(u'\n').toStdString() << logOf(program).toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
}

// What the program writes is the user's alone, also under the usual umask 022.
TEST_F(TallowMarkProgramX11Test, DataAndSettingsAreTheUsersAloneUnderUmask022)
{
    const mode_t saved = ::umask(022);
    QProcess &program = start();
    ::umask(saved);
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();

    const QString data = QDir(home.filePath(QStringLiteral("data")))
                             .filePath(QString::fromLatin1(TallowMarkReleaseConfiguration::applicationSupportFolderName));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(data + QStringLiteral("/tallowmark.sqlite")); }, 10000));
    const auto mode = [](const QString &path) {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
    };
    EXPECT_EQ(mode(data), 0700);
    EXPECT_EQ(mode(data + QStringLiteral("/tallowmark.sqlite")), 0600);
    for (const char *sidecar : {"/tallowmark.sqlite-wal", "/tallowmark.sqlite-shm"}) {
        if (QFile::exists(data + QLatin1String(sidecar))) {
            EXPECT_EQ(mode(data + QLatin1String(sidecar)), 0600) << sidecar;
        }
    }
}

// The tray icon's own window reports the screen's top-left corner as its place; it must not count as
// a window of the program there, or that corner could never fire.
class TallowMarkProgramTopLeftX11Test : public TallowMarkProgramX11Test {
protected:
    TallowMarkProgramTopLeftX11Test() { hotCorner.corner = HotCorner::topLeft; }
};

TEST_F(TallowMarkProgramTopLeftX11Test, TopLeftCornerFiresWithTheTrayIconDocked)
{
    QProcess &program = start();
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkMenuBar] status item ready")));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("-3000"),
                         QStringLiteral("-3000")}));
    EXPECT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkTrigger] source=hotCorner opened context=")))
        << logOf(program).toStdString();
}

// A first start on a fresh home: the onboarding window opens, a trigger only brings it forward, and
// finishing it opens the quick card.
class TallowMarkProgramFirstRunX11Test : public TallowMarkProgramX11Test {
protected:
    TallowMarkProgramFirstRunX11Test() { onboardingCompleted = false; }

    // Clicks the trailing button of the onboarding's footer, where "Continue" and "Start using
    // TallowMark" stand, in the window's own coordinates of its least size.
    static bool pressFooterButton()
    {
        const QString window = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                                  QStringLiteral("TallowMark Onboarding")})
                                   .section(QLatin1Char('\n'), 0, 0)
                                   .trimmed();
        if (window.isEmpty())
            return false;
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("1000"),
                        QStringLiteral("714"), QStringLiteral("click"), QStringLiteral("1")});
    }
};

TEST_F(TallowMarkProgramFirstRunX11Test, OnboardingOpensHoldsTheTriggersAndEndsInTheCard)
{
    QProcess &program = start();
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOnboarding] onboarding shown; source=launch")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 10000));

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOnboarding] onboarding shown; source=globalShortcut")))
        << logOf(program).toStdString();
    EXPECT_FALSE(logOf(program).contains(QStringLiteral("source=globalShortcut opened")));

    const char *steps[] = {"welcome", "howItWorks", "localPrivacy", "permissions", "triggerSetup"};
    for (const char *step : steps) {
        ASSERT_TRUE(pressFooterButton());
        ASSERT_TRUE(waitForLine(program, QStringLiteral("step completed; step=") + QString::fromLatin1(step)))
            << logOf(program).toStdString();
    }
    ASSERT_TRUE(pressFooterButton());
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOnboarding] onboarding completed")))
        << logOf(program).toStdString();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkTrigger] source=onboarding opened context=")))
        << logOf(program).toStdString();
}
