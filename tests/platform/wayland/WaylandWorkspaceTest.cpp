#include "platform/linux/X11WindowList.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/wayland/WaylandToplevels.h"
#include "platform/linux/wayland/WaylandWindowList.h"
#include "platform/linux/wayland/WaylandWorkspace.h"
#include "support/QtPrinters.h"
#include "support/WaylandTestWindow.h"
#include "support/X11TestClient.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const QString editorTitle = QStringLiteral("main.cpp - my-project - Visual Studio Code");

// Runs inside the headless sway of scripts/with-wayland-session: native windows are foot terminals,
// X11 windows come through Xwayland, where this test program runs too.
class WaylandWorkspaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!WaylandTestWindow::canRun() || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a Wayland session with Xwayland and foot (scripts/with-wayland-session)";
        toplevels = WaylandToplevels::connect();
        ASSERT_TRUE(toplevels) << "the compositor does not list its windows";
    }

    std::unique_ptr<WaylandWorkspace> workspace(WaylandToplevels *list)
    {
        return std::make_unique<WaylandWorkspace>(std::make_unique<X11Workspace>(), list);
    }

    // An X11 editor in front, as a user's earlier work.
    quint32 showX11Editor(X11TestClient &client)
    {
        X11TestClient::WindowOptions options;
        options.title = QStringLiteral("notes.txt - x11-app - Visual Studio Code");
        options.wmInstance = QStringLiteral("code");
        options.wmClass = QStringLiteral("Code");
        const quint32 window = client.createWindow(options);
        EXPECT_TRUE(client.waitUntilManaged(window));
        EXPECT_TRUE(client.activate(window, 5000));
        return window;
    }

    std::unique_ptr<WaylandToplevels> toplevels;
};

} // namespace

TEST_F(WaylandWorkspaceTest, ANativeWindowInFrontIsReadFromTheCompositorsListAndAnnounced)
{
    const auto read = workspace(toplevels.get());
    QSignalSpy activated(read.get(), &Workspace::applicationActivated);
    EXPECT_TRUE(read->announcesWindowChanges());

    WaylandTestWindow editor(QStringLiteral("code"), editorTitle);
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(WaylandTestWindow::waitUntilInFront(*toplevels, QStringLiteral("code"), editorTitle));
    EXPECT_TRUE(QTest::qWaitFor([&] { return activated.count() >= 1; }));

    const std::optional<RunningApplication> front = read->frontmostApplication();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->bundleIdentifier, QStringLiteral("code"));
    EXPECT_EQ(front->localizedName, QStringLiteral("code"));
    EXPECT_EQ(front->processIdentifier, 0);
    EXPECT_FALSE(read->frontmostIsUnreadable());

    // Its title answers for process 0, the process a native window names.
    WaylandWindowList titles(std::make_unique<X11WindowList>(), toplevels.get());
    const std::optional<WindowListEntry> focused = titles.focusedWindow(0);
    ASSERT_TRUE(focused.has_value());
    EXPECT_EQ(focused->name, editorTitle);
    EXPECT_FALSE(titles.focusedWindow(4242).has_value());

    // An app id with a desktop entry takes the entry's identity.
    WaylandTestWindow terminal(QStringLiteral("foot"), QStringLiteral("a shell"));
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(WaylandTestWindow::waitUntilInFront(*toplevels, QStringLiteral("foot"), QStringLiteral("a shell")));
    const std::optional<RunningApplication> shell = read->frontmostApplication();
    ASSERT_TRUE(shell.has_value());
    EXPECT_EQ(shell->bundleIdentifier, QStringLiteral("foot"));
    EXPECT_EQ(shell->localizedName, QStringLiteral("Foot"));
    EXPECT_TRUE(shell->bundlePath.value_or(QString()).endsWith(QStringLiteral("/foot.desktop")));

    // Closed, it leaves the front: the list says so without being asked.
    const qsizetype before = activated.count();
    terminal.close();
    editor.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toplevels->activated().has_value(); }, 10000));
    EXPECT_GT(activated.count(), before);
    EXPECT_FALSE(read->frontmostApplication().has_value());
}

TEST_F(WaylandWorkspaceTest, AnX11WindowIsReadAsOnX11UntilANativeOneTakesTheKeyboard)
{
    const auto read = workspace(toplevels.get());
    X11TestClient client;
    ASSERT_TRUE(client.isValid());
    showX11Editor(client);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto front = read->frontmostApplication();
        return front && front->processIdentifier == client.pid();
    }, 5000));

    // Xwayland forgets its active window when a native one takes the keyboard.
    WaylandTestWindow editor(QStringLiteral("code"), editorTitle);
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(WaylandTestWindow::waitUntilInFront(*toplevels, QStringLiteral("code"), editorTitle));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto front = read->frontmostApplication();
        return front && front->processIdentifier == 0;
    }, 5000));
    EXPECT_EQ(read->frontmostApplication()->bundleIdentifier, QStringLiteral("code"));
}

TEST_F(WaylandWorkspaceTest, AWindowThatCannotBeReadIsNeverTheX11AppUsedBefore)
{
#ifndef TALLOWMARK_BARE_WAYLAND_WINDOW
    GTEST_SKIP() << "no window without an app id can be made here: the bare Wayland client needs the xdg-shell "
                    "protocol's description (wayland-protocols) at build time";
#else
    X11TestClient client;
    ASSERT_TRUE(client.isValid());
    showX11Editor(client);

    // A desktop without the compositor's list (GNOME, KDE): the test watches the list itself.
    const auto blind = workspace(nullptr);
    // A compositor's list with a window that names no app.
    const auto listed = workspace(toplevels.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return blind->frontmostApplication().has_value(); }, 5000));
    EXPECT_FALSE(blind->frontmostIsUnreadable());

    // Not foot: it names itself when given an empty app id (foot 1.28).
    WaylandTestWindow secret(QStringLiteral(TALLOWMARK_BARE_WAYLAND_WINDOW),
                             QStringList{QStringLiteral("a window without an app id")});
    ASSERT_TRUE(secret.started());
    ASSERT_TRUE(WaylandTestWindow::waitUntilInFront(*toplevels, QString(), QStringLiteral("a window without an app id")))
        << "in front: " << (toplevels->activated() ? toplevels->activated()->appId.toStdString() : std::string("nothing"));
    for (WaylandWorkspace *read : {blind.get(), listed.get()}) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !read->frontmostApplication().has_value(); }, 5000));
        EXPECT_TRUE(read->frontmostIsUnreadable());
    }
#endif
}
