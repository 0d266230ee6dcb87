#include "platform/linux/X11WindowList.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/wayland/KWinActiveWindow.h"
#include "platform/linux/wayland/WaylandWindowList.h"
#include "platform/linux/wayland/WaylandWorkspace.h"
#include "support/FakeKWin.h"
#include "support/QtPrinters.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace tallowmark;

namespace {

const QString editorTitle = QStringLiteral("main.cpp - my-project - Visual Studio Code");
const FakeKWin::Window editor{QStringLiteral("code"), QStringLiteral("Code"), editorTitle, QStringLiteral("4242")};

// Each test runs on a private session bus of its own (dbus-run-session), where only the test's
// fake KWin answers.
class KWinActiveWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        ASSERT_TRUE(m_folder.isValid());
    }

    QString scriptFolder() const { return m_folder.filePath(QStringLiteral("runtime")); }

    static std::optional<WaylandToplevel> front(const KWinActiveWindow &window) { return window.activated(); }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(KWinActiveWindowTest, WithoutKWinNothingStarts)
{
    EXPECT_EQ(KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder()), nullptr);
    EXPECT_FALSE(QFile::exists(QDir(scriptFolder()).filePath(QStringLiteral("kwin-active-window.js"))));
}

// KWin runs the script, which tells the window in front at once and on every change; the script
// goes away with the object.
TEST_F(KWinActiveWindowTest, TheScriptTellsTheActiveWindowAndIsUnloadedAtTheEnd)
{
    const struct {
        const char *name;
        FakeKWin::Layout layout;
        bool earlierRunLeftItLoaded;
    } cases[] = {
        {"Plasma 6", FakeKWin::Layout::plasma6, false},
        {"Plasma 5, after a run that did not unload", FakeKWin::Layout::plasma5, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeKWin kwin(c.layout, editor);
        ASSERT_TRUE(kwin.isValid());
        if (c.earlierRunLeftItLoaded)
            kwin.preload(QString::fromLatin1(KWinActiveWindow::pluginName));

        std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isListening(); }, 5000));
        EXPECT_EQ(kwin.loaded(), QStringList{QStringLiteral("tallowmark-active-window")});
        EXPECT_EQ(kwin.ran(), QStringList{QStringLiteral("tallowmark-active-window")});
        // Both desktops' names for the activation are in the script, and it calls back our own name.
        const QString script = kwin.scriptText();
        EXPECT_TRUE(script.contains(QStringLiteral("workspace.windowActivated.connect")));
        EXPECT_TRUE(script.contains(QStringLiteral("workspace.clientActivated.connect")));
        EXPECT_TRUE(script.contains(QStringLiteral("\"") + QDBusConnection::sessionBus().baseService() + QStringLiteral("\"")));

        ASSERT_TRUE(QTest::qWaitFor([&] { return window->activated().has_value(); }, 5000));
        EXPECT_EQ(window->activated(), (WaylandToplevel{QStringLiteral("code"), editorTitle}));

        // Without a desktop-file name the resource class stands for the app id.
        QSignalSpy activated(window.get(), &ActiveToplevelSource::activatedChanged);
        QSignalSpy retitled(window.get(), &ActiveToplevelSource::activatedTitleChanged);
        kwin.activate({QString(), QStringLiteral("konsole"), QStringLiteral("~ : bash"), QStringLiteral("77")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() == 1; }, 5000));
        EXPECT_EQ(window->activated(), (WaylandToplevel{QStringLiteral("konsole"), QStringLiteral("~ : bash")}));
        kwin.changeCaption(QStringLiteral("~/src : bash"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return retitled.count() == 1; }, 5000));
        EXPECT_EQ(window->activated()->title, QStringLiteral("~/src : bash"));
        // Nothing active (the desktop): nothing in front.
        kwin.activate({});
        ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() == 2; }, 5000));
        EXPECT_FALSE(window->activated().has_value());

        const QStringList unloadedBefore = kwin.unloaded();
        window.reset();
        EXPECT_EQ(kwin.unloaded().mid(unloadedBefore.size()), QStringList{QStringLiteral("tallowmark-active-window")});
        EXPECT_FALSE(QFile::exists(QDir(scriptFolder()).filePath(QStringLiteral("kwin-active-window.js"))));
    }
}

// KWin is asked without waiting for it: a KWin that is stuck holds nothing up. The object is there at
// once and tells no window until KWin answers and runs the script.
TEST_F(KWinActiveWindowTest, AStuckKWinHoldsNothingUp)
{
    FakeKWin kwin(FakeKWin::Layout::plasma6, editor);
    ASSERT_TRUE(kwin.isValid());
    kwin.stall();
    std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.unanswered() == 1; }, 5000));
    EXPECT_FALSE(window->isListening());
    EXPECT_FALSE(window->activated().has_value());
    EXPECT_TRUE(kwin.loaded().isEmpty());

    kwin.answerStalled();
    // The script's first call comes before KWin's answer that it runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isListening() && window->activated().has_value(); }, 5000));
    EXPECT_EQ(window->activated(), (WaylandToplevel{QStringLiteral("code"), editorTitle}));
}

// KWin restarted: what the old one told is dropped, and the script runs in the new one.
TEST_F(KWinActiveWindowTest, AKWinThatRestartsRunsTheScriptAgain)
{
    std::optional<FakeKWin> kwin(std::in_place, FakeKWin::Layout::plasma6, editor);
    ASSERT_TRUE(kwin->isValid());
    std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder());
    ASSERT_TRUE(window);
    // The script's first call can come before KWin's answer that it runs, which tells a change too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isListening() && window->activated().has_value(); }, 5000));
    QSignalSpy activated(window.get(), &ActiveToplevelSource::activatedChanged);

    kwin.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() == 1; }, 5000));
    EXPECT_FALSE(window->activated().has_value());

    kwin.emplace(FakeKWin::Layout::plasma6,
                 FakeKWin::Window{QStringLiteral("org.kde.konsole"), QStringLiteral("konsole"), QStringLiteral("~ : bash"),
                                  QStringLiteral("5")});
    ASSERT_TRUE(kwin->isValid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activated().has_value(); }, 5000));
    EXPECT_EQ(window->activated(), (WaylandToplevel{QStringLiteral("org.kde.konsole"), QStringLiteral("~ : bash")}));
    EXPECT_EQ(kwin->ran(), QStringList{QStringLiteral("tallowmark-active-window")});
    window.reset();
    EXPECT_EQ(kwin->unloaded(), QStringList{QStringLiteral("tallowmark-active-window")});
}

// Any program on the session bus can call our object: only KWin's calls count.
TEST_F(KWinActiveWindowTest, AnotherProgramCannotTellTheActiveWindow)
{
    FakeKWin kwin(FakeKWin::Layout::plasma6, editor);
    ASSERT_TRUE(kwin.isValid());
    const std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->activated().has_value(); }, 5000));

    const QString intruderName = QStringLiteral("kwin-test-intruder");
    {
        QDBusConnection intruder =
            QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), intruderName);
        ASSERT_TRUE(intruder.isConnected());
        for (const auto &[method, arguments] :
             {std::pair{QStringLiteral("WindowActivated"),
                        QList<QVariant>{QStringLiteral("org.example.Spoof"), QStringLiteral("spoof"),
                                        QStringLiteral("spoofed - other-project - Visual Studio Code"), QStringLiteral("1")}},
              std::pair{QStringLiteral("CaptionChanged"), QList<QVariant>{QStringLiteral("spoofed")}}}) {
            SCOPED_TRACE(method.toStdString());
            QDBusMessage call = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                               QString::fromLatin1(KWinActiveWindow::objectPath),
                                                               QStringLiteral("com.tallowmark.app.KWinActiveWindow"), method);
            call.setArguments(arguments);
            QDBusPendingCall pending = intruder.asyncCall(call, 5000);
            ASSERT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 6000));
            ASSERT_TRUE(pending.isError());
            EXPECT_EQ(pending.error().type(), QDBusError::AccessDenied);
        }
    }
    QDBusConnection::disconnectFromBus(intruderName);
    EXPECT_EQ(window->activated(), (WaylandToplevel{QStringLiteral("code"), editorTitle}));
}

// What KWin tells is read as a window from the compositor's list is: the app id names the
// application, the caption is the window title a project or browser rule reads.
TEST_F(KWinActiveWindowTest, TheWindowKWinTellsIsTheWorkspacesFrontmostApplication)
{
    FakeKWin kwin(FakeKWin::Layout::plasma6, editor);
    ASSERT_TRUE(kwin.isValid());
    const std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder());
    ASSERT_TRUE(window);
    WaylandWorkspace workspace(std::make_unique<X11Workspace>(), window.get());
    WaylandWindowList windows(std::make_unique<X11WindowList>(), window.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isListening(); }, 5000));
    EXPECT_TRUE(workspace.announcesWindowChanges());
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.frontmostApplication().has_value(); }, 5000));

    const std::optional<RunningApplication> front = workspace.frontmostApplication();
    EXPECT_EQ(front->bundleIdentifier, QStringLiteral("code"));
    EXPECT_EQ(front->processIdentifier, 0);
    EXPECT_FALSE(workspace.frontmostIsUnreadable());
    const std::optional<WindowListEntry> focused = windows.focusedWindow(0);
    ASSERT_TRUE(focused.has_value());
    EXPECT_EQ(focused->name, editorTitle);

    QSignalSpy announced(&workspace, &Workspace::applicationActivated);
    kwin.activate({QStringLiteral("org.kde.dolphin"), QStringLiteral("dolphin"), QStringLiteral("Home — Dolphin"),
                   QStringLiteral("9")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced.count() == 1; }, 5000));
    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, QStringLiteral("org.kde.dolphin"));
}

// Another program unloads the script (a user's "unloadScript" over D-Bus, a KWin script manager):
// the next read of the window in front notices, without waiting, and the script runs again.
TEST_F(KWinActiveWindowTest, AScriptUnloadedByAnotherProgramIsLoadedAgain)
{
    FakeKWin kwin(FakeKWin::Layout::plasma6, editor);
    ASSERT_TRUE(kwin.isValid());
    const std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder());
    ASSERT_TRUE(window);
    WaylandWorkspace workspace(std::make_unique<X11Workspace>(), window.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isListening() && window->activated().has_value(); }, 5000));

    QDBusMessage unload = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                                         QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"));
    unload.setArguments({QString::fromLatin1(KWinActiveWindow::pluginName)});
    ASSERT_EQ(QDBusConnection::sessionBus().call(unload, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    kwin.activate({QStringLiteral("org.kde.dolphin"), QStringLiteral("dolphin"), QStringLiteral("Home — Dolphin"),
                   QStringLiteral("9")});

    // A card opens: the window in front is read, and the script is found gone and loaded again; its
    // first call tells the window in front now.
    workspace.frontmostApplication();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.loaded().size() == 2 && window->isListening(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto front = workspace.frontmostApplication();
        return front && front->bundleIdentifier == QStringLiteral("org.kde.dolphin");
    }, 5000));
    EXPECT_EQ(kwin.ran().size(), 2);
    // Asked again and again while the script runs, it is loaded no more.
    for (int read = 0; read < 5; ++read)
        workspace.frontmostApplication();
    EXPECT_FALSE(QTest::qWaitFor([&] { return kwin.loaded().size() > 2; }, 500));
}

// Another program unloads or stops the script while no card opens: heard at once, without asking KWin
// on a timer; what the script told is dropped as the call is heard, never read as the window in front
// meanwhile, and the script runs again and tells the window in front now.
TEST_F(KWinActiveWindowTest, AScriptUnloadedOrStoppedByAnotherProgramIsHeardAtOnceAndNoStaleWindowIsTold)
{
    const QString plugin = QString::fromLatin1(KWinActiveWindow::pluginName);
    const auto scripting = [](const QString &path, const QString &interface, const QString &method, const QVariantList &arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), path, interface, method);
        call.setArguments(arguments);
        return call;
    };
    struct Case {
        const char *label;
        FakeKWin::Layout layout;
        QDBusMessage call;
    };
    const Case cases[] = {
        {"unloaded by its name", FakeKWin::Layout::plasma6,
         scripting(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"), {plugin})},
        {"its object stopped, Plasma 6", FakeKWin::Layout::plasma6,
         scripting(QStringLiteral("/Scripting/Script0"), QStringLiteral("org.kde.kwin.Script"), QStringLiteral("stop"), {})},
        {"its object stopped, Plasma 5", FakeKWin::Layout::plasma5,
         scripting(QStringLiteral("/0"), QStringLiteral("org.kde.kwin.Script"), QStringLiteral("stop"), {})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        FakeKWin kwin(c.layout, editor);
        ASSERT_TRUE(kwin.isValid());
        const std::unique_ptr<KWinActiveWindow> window = KWinActiveWindow::start(QDBusConnection::sessionBus(), scriptFolder());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isListening() && window->activated().has_value(); }, 5000));
        QStringList told;
        QObject::connect(window.get(), &ActiveToplevelSource::activatedChanged, [&] {
            told.append(window->activated() ? window->activated()->appId : QStringLiteral("none"));
        });

        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("script-manager"));
        ASSERT_EQ(other.call(c.call, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
        QDBusConnection::disconnectFromBus(QStringLiteral("script-manager"));
        kwin.activate({QStringLiteral("org.kde.dolphin"), QStringLiteral("dolphin"), QStringLiteral("Home — Dolphin"),
                       QStringLiteral("9")});

        // No read of the window in front: the script is loaded again all the same.
        ASSERT_TRUE(QTest::qWaitFor([&] { return kwin.loaded().size() == 2 && window->isListening(); }, 2000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->activated() && window->activated()->appId == QStringLiteral("org.kde.dolphin"); }, 5000));
        EXPECT_EQ(told.value(0), QStringLiteral("none"));
        EXPECT_FALSE(told.mid(1).contains(QStringLiteral("code"))) << told.join(QLatin1Char(' ')).toStdString();
    }
}

