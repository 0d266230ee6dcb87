#include "overlay/HotCornerSettings.h"
#include "platform/linux/JsonFileUserDefaults.h"
#include "support/GeneratedPng.h"
#include "support/ProgramTest.h"
#include "support/X11ClipboardOwner.h"
#include "support/X11Query.h"
#include "support/X11TestClient.h"
#include "support/XdoTool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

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

    // Milliseconds from the line holding `from` to the next line holding `to`, timed as the lines
    // arrive (the program's own pace, however slow the machine); nothing when they did not come.
    std::optional<qint64> millisecondsBetweenLines(QProcess &program, const QString &from, const QString &to)
    {
        const qsizetype start = logOf(program).size();
        QElapsedTimer clock;
        clock.start();
        std::optional<qint64> fromAt;
        std::optional<qint64> toAt;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                const QString log = logOf(program);
                const qsizetype fromIndex = log.indexOf(from, start);
                if (fromIndex >= 0 && !fromAt)
                    fromAt = clock.elapsed();
                if (fromIndex >= 0 && log.indexOf(to, fromIndex) >= 0)
                    toAt = clock.elapsed();
                return toAt.has_value();
            },
            30000));
        if (!fromAt || !toAt)
            return std::nullopt;
        return *toAt - *fromAt;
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

// Ctrl+V while the app that copied is stopped, then a middle click while the app holding the
// selection is: the card says so each time and takes the next keys at once.
TEST_F(ProgramUnderOtherProgramsX11Test, PasteFromAnAppThatStoppedAnsweringNeverHoldsTheCard)
{
    QProcess &program = start();
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    X11ClipboardOwner stopped("hi", X11ClipboardOwner::Behaviour::notAnswering);
    ASSERT_TRUE(stopped.owns());
    X11ClipboardOwner stoppedSelection("hi", X11ClipboardOwner::Behaviour::notAnswering, "PRIMARY");
    ASSERT_TRUE(stoppedSelection.owns());

    ASSERT_TRUE(openCard(program, 5000)) << logOf(program).toStdString();
    const QString card = commandOutput(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed();
    struct Paste {
        const char *name;
        QStringList xdotool;
        QString note;
    };
    const Paste pastes[] = {
        {"Ctrl+V", {QStringLiteral("key"), QStringLiteral("ctrl+v")}, QStringLiteral("typed on")},
        // On the composer, below the card's header.
        {"middle click",
         {QStringLiteral("mousemove"), QStringLiteral("--window"), card, QStringLiteral("120"), QStringLiteral("95"),
          QStringLiteral("click"), QStringLiteral("2")},
         QStringLiteral("typed after")},
    };
    QStringList stored;
    int saved = 0;
    int said = 0;
    for (const Paste &paste : pastes) {
        SCOPED_TRACE(paste.name);
        ASSERT_TRUE(xdotool(paste.xdotool));
        ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), paste.note}));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        // Qt's own clipboard would hold the window for minutes here, a request after another. The
        // file is read once saved: a reader during the save could hold it past the window's wait.
        ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] saved item id="), ++saved))
            << logOf(program).toStdString();
        stored.append(QStringLiteral("note|") + paste.note + QStringLiteral("|project:my-app"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return storedItems() == stored; }, 10000))
            << storedItems().join(u'\n').toStdString() << logOf(program).toStdString();
        EXPECT_TRUE(waitForLine(program, QStringLiteral("paste found nothing: The app that copied is not answering."), ++said))
            << logOf(program).toStdString();
    }
}

// Another program holds the database locked from before the start until the card has shown: the
// window's thread gives the store up at once (it waited five seconds per access before), so the tray
// and the shortcut come up, the card opens and says why it cannot store, and once the lock has gone
// the next note is stored.
TEST_F(ProgramUnderOtherProgramsX11Test, AnotherProgramsLockNeverHoldsTheStartOrTheCard)
{
    OtherConnection other;
    ASSERT_TRUE(lock(other));
    // Far below the five seconds the window's thread waited, far above the two frames it waits now.
    constexpr qint64 noWait = 2000;

    QProcess &program = start();
    const std::optional<qint64> startWait = millisecondsBetweenLines(
        program, QStringLiteral("[TallowMarkDatabase] Database path="), QStringLiteral("[TallowMarkDatabase] errors="));
    ASSERT_TRUE(startWait) << logOf(program).toStdString();
    EXPECT_LT(*startWait, noWait);
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+space")}));
    const std::optional<qint64> openingWait =
        millisecondsBetweenLines(program, QStringLiteral("[TallowMarkOverlay] locked context on open;"),
                                 QStringLiteral("[TallowMarkOverlay] storage unavailable error="));
    ASSERT_TRUE(openingWait) << logOf(program).toStdString();
    EXPECT_LT(*openingWait, noWait);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeWindowPid() == program.processId(); }, 10000));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("[TallowMarkOverlay] closed"))) << logOf(program).toStdString();

    other.release();
    ASSERT_TRUE(editor.activate(m_editorWindow));
    ASSERT_TRUE(openCard(program, 10000)) << logOf(program).toStdString();
    ASSERT_TRUE(typeNote(program, QStringLiteral("Stored after the lock"))) << logOf(program).toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return storedItems() == QStringList{QStringLiteral("note|Stored after the lock|project:my-app")}; }, 5000))
        << storedItems().join(u'\n').toStdString();
}

// Quit while another program holds the database locked from before the start, so that the start's
// worker and the card's store worker both wait for that lock: the program ends at once instead of
// waiting the lock out, and the note it could not store is in the kept-drafts file for the next start.
TEST_F(ProgramUnderOtherProgramsX11Test, QuittingUnderAnotherProgramsLockEndsAtOnceAndKeepsTheUnsavedNote)
{
    OtherConnection other;
    ASSERT_TRUE(lock(other));
    QProcess &program = start();
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();

    ASSERT_TRUE(openCard(program, 10000)) << logOf(program).toStdString();
    ASSERT_TRUE(waitForLine(program, QStringLiteral("store busy; waiting for the lock to go"))) << logOf(program).toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("Typed under the lock")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("kept drafts written count=1"))) << logOf(program).toStdString();

    QElapsedTimer clock;
    clock.start();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(20000));
    // Below the five seconds a worker waits for the lock, which the quit waited twice before; a
    // sanitized program ending on a loaded machine was seen to take 1.7 s.
    EXPECT_LT(clock.elapsed(), 4000) << logOf(program).toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);

    QFile kept(QFileInfo(databasePath()).absoluteDir().filePath(QStringLiteral("Kept Drafts.json")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("Typed under the lock"));
}

// Quit while a worker is deep in a long computation (the preview of a 120 MP image pasted just
// before): the program ends a second after its event loop, not when the worker is done.
TEST_F(ProgramUnderOtherProgramsX11Test, QuittingDoesNotWaitForAWorkerInALongComputation)
{
    // Seconds of decoding, a few MB to hold and to hand over.
    const QByteArray png = generatedPng(12000, 10000);
    QProcess &program = start();
    ASSERT_TRUE(waitUntilReady(program)) << logOf(program).toStdString();
    X11ClipboardOwner owner(png, X11ClipboardOwner::Behaviour::incremental, "CLIPBOARD", "image/png");
    ASSERT_TRUE(owner.owns());
    ASSERT_TRUE(openCard(program, 10000)) << logOf(program).toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+v")}));
    ASSERT_TRUE(waitForLine(program, QStringLiteral("quick card paste routed to image import")))
        << logOf(program).toStdString();

    QElapsedTimer clock;
    clock.start();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString log = logOf(program);
    if (log.contains(QStringLiteral("pasted image preview ready")))
        GTEST_SKIP() << "the preview was decoded before the quit; nothing was left to wait for";
    // Whether the decode was still running when the second ran out ("ended without waiting for busy
    // workers") or had just ended depends on the machine's speed; the end must come within the deadline
    // either way: the second of the deadline, and a sanitized program's own end on a loaded machine.
    EXPECT_LT(clock.elapsed(), 5000) << log.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
