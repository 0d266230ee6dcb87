#include "overlay/HotCornerSettings.h"
#include "overlay/OnboardingStateService.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "platform/linux/wayland/WaylandToplevels.h"
#include "store/DatabaseQueue.h"
#include "store/DatabaseRow.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "support/WaylandTestWindow.h"
#include "support/X11Query.h"
#include "support/X11TestClient.h"
#include "support/XdoTool.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace tallowmark;

namespace {

const QString editorTitle = QStringLiteral("main.cpp - my-project - Visual Studio Code");

// The program itself in the headless sway of scripts/with-wayland-session, started as the session
// starts a user's programs (no QT_QPA_PLATFORM, no session bus: no shortcuts portal either), in a
// home of the test's own with developer mode on so its log tells what it did.
class TallowMarkProgramWaylandTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!WaylandTestWindow::canRun() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a Wayland session with Xwayland and foot (scripts/with-wayland-session)";
        toplevels = WaylandToplevels::connect();
        ASSERT_TRUE(toplevels);
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir().mkpath(runtimeFolder()));
        QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        JsonFileUserDefaults defaults(home.filePath(QStringLiteral("config")), QStringLiteral("com.tallowmark.app"));
        TallowMarkDiagnostics::developerModeEnabledKey.write(defaults, true);
        OnboardingStateService(defaults, QStringLiteral("com.tallowmark.app"), QStringLiteral("1.0"),
                               QStringLiteral(TALLOWMARK_PROGRAM))
            .markCompleted();
    }

    void TearDown() override
    {
        for (const auto &process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(10000))
                    process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QString runtimeFolder() const { return home.filePath(QStringLiteral("runtime")); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return environment;
    }

    QProcess &start(const QProcessEnvironment &env)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral(TALLOWMARK_PROGRAM), {});
        processes.push_back(std::move(process));
        return *processes.back();
    }

    // `tallowmark --toggle-card`, as a key of the desktop runs it; its exit status.
    int toggleCard()
    {
        QProcess command;
        command.setProcessEnvironment(environment());
        command.start(QStringLiteral(TALLOWMARK_PROGRAM), {QStringLiteral("--toggle-card")});
        if (!command.waitForFinished(60000))
            return -1;
        return command.exitCode();
    }

    // Generous: a sanitizer build starting beside other builds can take its time.
    bool waitForLine(QProcess &process, const QString &text, int count = 1, int timeoutMs = 60000)
    {
        QString &log = logs[&process];
        return QTest::qWaitFor(
            [&] {
                log += QString::fromUtf8(process.readAll());
                return log.count(text) >= count;
            },
            timeoutMs);
    }
    QString logOf(QProcess &process)
    {
        logs[&process] += QString::fromUtf8(process.readAll());
        return logs[&process];
    }

    // Ready once the start-up reached the shortcut, the last trigger it sets up.
    bool waitUntilReady(QProcess &process)
    {
        return waitForLine(process, QStringLiteral("[TallowMarkShortcut] shortcut failed because event handler is unavailable"));
    }

    // Types a note into the card, which has the keyboard, and waits until it is saved.
    bool typeNote(QProcess &program, const QString &text, int savedCount)
    {
        return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text})
            && xdotool({QStringLiteral("key"), QStringLiteral("Return")})
            && waitForLine(program, QStringLiteral("[TallowMarkOverlay] saved item id="), savedCount);
    }

    QStringList storedItems() const
    {
        const QString path = QDir(home.filePath(QStringLiteral("data")))
                                 .filePath(QString::fromLatin1(TallowMarkReleaseConfiguration::applicationSupportFolderName)
                                           + QLatin1Char('/')
                                           + QString::fromLatin1(TallowMarkReleaseConfiguration::databaseFileName));
        if (!QFile::exists(path))
            return {};
        DatabaseQueue queue(path);
        QStringList items;
        queue.read([&](DatabaseConnection &db) {
            db.forEachRow("SELECT notes.type, notes.content, contexts.key FROM notes JOIN contexts"
                          " ON contexts.id = notes.context_id ORDER BY notes.created_at",
                          {}, [&](const DatabaseRow &row) {
                              items.append(row.text(0) + QLatin1Char('|') + row.text(1) + QLatin1Char('|') + row.text(2));
                              return true;
                          });
        });
        return items;
    }

    std::unique_ptr<WaylandToplevels> toplevels;
    QTemporaryDir home;
    std::vector<std::unique_ptr<QProcess>> processes;
    std::map<QProcess *, QString> logs;
};

} // namespace

TEST_F(TallowMarkProgramWaylandTest, ToggleCommandOverANativeEditorTakesANoteOnItsProject)
{
    WaylandTestWindow editor(QStringLiteral("code"), editorTitle);
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(WaylandTestWindow::waitUntilInFront(*toplevels, QStringLiteral("code"), editorTitle));

    // Without the user's choice of platform it runs on Xwayland, and says what it found.
    QProcess &program = start(environment());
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

    // The command toggles: a second one closes the card.
    ASSERT_EQ(toggleCard(), 0);
    EXPECT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();
    EXPECT_FALSE(logOf(program).contains(QStringLiteral("source=hotCorner")));
}

TEST_F(TallowMarkProgramWaylandTest, AnUnreadableNativeWindowDoesNotFileOnTheX11AppUsedBefore)
{
    X11TestClient client;
    ASSERT_TRUE(client.isValid());
    X11TestClient::WindowOptions options;
    options.title = QStringLiteral("notes.txt - x11-app - Visual Studio Code");
    options.wmInstance = QStringLiteral("code");
    options.wmClass = QStringLiteral("Code");
    const quint32 window = client.createWindow(options);
    ASSERT_TRUE(client.waitUntilManaged(window));
    ASSERT_TRUE(client.activate(window, 5000));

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
