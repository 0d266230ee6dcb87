#include "platform/linux/wayland/KWinActiveWindow.h"
#include "support/QtPrinters.h"
#include "support/NativeTestWindow.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const QString editorTitle = QStringLiteral("main.cpp - my-project - Visual Studio Code");
const QString retitled = QStringLiteral("lib.cpp - my-project - Visual Studio Code");

// Runs inside the real KWin of scripts/with-kde-session, on its session bus: the script is run by
// KWin's own JavaScript engine, the windows are native Wayland windows of another program.
class KWinActiveWindowKdeTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!NativeTestWindow::canRunInKde())
            GTEST_SKIP() << "needs a KDE Plasma session (scripts/with-kde-session)";
        ASSERT_TRUE(m_folder.isValid());
    }

    QString scriptFolder() const { return m_folder.filePath(QStringLiteral("runtime")); }

    static bool scriptLoaded()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                                           QStringLiteral("org.kde.kwin.Scripting"),
                                                           QStringLiteral("isScriptLoaded"));
        call.setArguments({QString::fromLatin1(KWinActiveWindow::pluginName)});
        const QDBusMessage answer = QDBusConnection::sessionBus().call(call);
        return answer.type() == QDBusMessage::ReplyMessage && answer.arguments().value(0).toBool();
    }

    static std::string described(const std::optional<WaylandToplevel> &front)
    {
        return front ? (front->appId + QStringLiteral(" | ") + front->title).toStdString() : std::string("none");
    }

    // A new window of a sanitized program in a session on a loaded machine took 2 s at most where it
    // was timed, and once did not come within 10 s: a passing wait ends as soon as the window is in front.
    static bool waitUntilInFront(const KWinActiveWindow &window, const QString &appId, const QString &title)
    {
        return QTest::qWaitFor([&] { return window.activated() == WaylandToplevel{appId, title}; }, 30000);
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(KWinActiveWindowKdeTest, KWinRunsTheScriptAndTellsEachNativeWindowAndItsCaption)
{
    std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isListening(); }, 10000)) << "KWin did not load or run the script";
    EXPECT_TRUE(scriptLoaded());
    QSignalSpy titleChanged(window.get(), &ActiveToplevelSource::activatedTitleChanged);

    NativeTestWindow editor(QStringLiteral("code"), editorTitle);
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(waitUntilInFront(*window, QStringLiteral("code"), editorTitle)) << described(window->activated());

    NativeTestWindow terminal(QStringLiteral("org.kde.konsole"), QStringLiteral("a shell"));
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(waitUntilInFront(*window, QStringLiteral("org.kde.konsole"), QStringLiteral("a shell")))
        << described(window->activated()) << (terminal.isRunning() ? "; the window's program runs" : "; the window's program ended");

    // Closed, the terminal gives the keyboard back to the editor.
    terminal.close();
    ASSERT_TRUE(waitUntilInFront(*window, QStringLiteral("code"), editorTitle)) << described(window->activated());

    // The editor opens another file.
    editor.setTitle(retitled);
    EXPECT_TRUE(waitUntilInFront(*window, QStringLiteral("code"), retitled)) << described(window->activated());
    EXPECT_GE(titleChanged.count(), 1);

    // The script goes with the object.
    editor.close();
    window.reset();
    EXPECT_FALSE(scriptLoaded());
}

// Another program unloads the script in KWin itself: the next reads of the window in front find it
// gone, load it again, and each new window is told again.
TEST_F(KWinActiveWindowKdeTest, AScriptUnloadedByAnotherProgramRunsAgainAtTheNextRead)
{
    std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isListening(); }, 10000)) << "KWin did not load or run the script";
    NativeTestWindow editor(QStringLiteral("code"), editorTitle);
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(waitUntilInFront(*window, QStringLiteral("code"), editorTitle)) << described(window->activated());

    QDBusMessage unload = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                                         QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"));
    unload.setArguments({QString::fromLatin1(KWinActiveWindow::pluginName)});
    ASSERT_EQ(QDBusConnection::sessionBus().call(unload).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(QTest::qWaitFor([] { return !scriptLoaded(); }, 10000));

    NativeTestWindow terminal(QStringLiteral("org.kde.konsole"), QStringLiteral("a shell"));
    ASSERT_TRUE(terminal.started());
    // Each read of the window in front (a card opening) asks whether the script still runs.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        window->confirmListening();
        return window->activated() == WaylandToplevel{QStringLiteral("org.kde.konsole"), QStringLiteral("a shell")};
    }, 30000)) << described(window->activated()) << (window->isListening() ? "; listening" : "; not listening");
    EXPECT_TRUE(scriptLoaded());

    terminal.close();
    EXPECT_TRUE(waitUntilInFront(*window, QStringLiteral("code"), editorTitle)) << described(window->activated());
    editor.close();
    window.reset();
    EXPECT_FALSE(scriptLoaded());
}

// Another program unloads the script while no card opens: KWin's own script manager, say. The unload
// is heard as it is asked for; nothing reads the window in front meanwhile, and the next window is
// told all the same.
TEST_F(KWinActiveWindowKdeTest, AScriptUnloadedByAnotherProgramRunsAgainWithoutARead)
{
    std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isListening(); }, 10000)) << "KWin did not load or run the script";
    NativeTestWindow editor(QStringLiteral("code"), editorTitle);
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(waitUntilInFront(*window, QStringLiteral("code"), editorTitle)) << described(window->activated());

    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("script-manager"));
    QDBusMessage unload = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                                         QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"));
    unload.setArguments({QString::fromLatin1(KWinActiveWindow::pluginName)});
    ASSERT_EQ(other.call(unload).type(), QDBusMessage::ReplyMessage);
    QDBusConnection::disconnectFromBus(QStringLiteral("script-manager"));

    NativeTestWindow terminal(QStringLiteral("org.kde.konsole"), QStringLiteral("a shell"));
    ASSERT_TRUE(terminal.started());
    EXPECT_TRUE(waitUntilInFront(*window, QStringLiteral("org.kde.konsole"), QStringLiteral("a shell")))
        << described(window->activated()) << (window->isListening() ? "; listening" : "; not listening");
    EXPECT_TRUE(scriptLoaded());
    terminal.close();
    editor.close();
}
