#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/X11Session.h"
#include "platform/linux/X11WindowList.h"
#include "platform/linux/X11Workspace.h"
#include "support/X11TestClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

QImage solidIcon(int side, QRgb colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class X11WorkspaceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
        QDir().mkpath(applications);
        QFile file(applications + QStringLiteral("/tallowmark-test-editor.desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Test Editor\nStartupWMClass=TestEditor\n");
    }

    void SetUp() override { ASSERT_TRUE(m_client.isValid()); }

    // The window manager can still move the keyboard after an activation (a new window given it as it
    // is managed, an earlier program's window closing late, leaving no window in front for a moment):
    // the window is activated until the workspace sees the application expected in front.
    template <typename IsExpected>
    std::optional<RunningApplication> frontmostOnceActive(X11Workspace &workspace, quint32 window,
                                                          IsExpected isExpected)
    {
        std::optional<RunningApplication> frontmost;
        // Whatever was seen last is returned: the test's checks say what it was.
        static_cast<void>(QTest::qWaitFor([&] {
            if (!m_client.activate(window))
                return false;
            frontmost = workspace.frontmostApplication();
            return frontmost && isExpected(*frontmost);
        }, 10000));
        return frontmost;
    }

    // The window manager may still be telling of an earlier activation, and on a busy machine it does
    // so after the window was named active: the window is named again each second until the session
    // reads it in front. Without the event loop turning meanwhile, only what the server tells the
    // session can end an earlier reading.
    bool namedActiveUntilRead(X11Session &session, quint32 window, bool turnTheLoop = true)
    {
        QElapsedTimer waited;
        waited.start();
        QElapsedTimer sinceNamed;
        sinceNamed.start();
        while (waited.elapsed() < 10000) {
            if (session.activeWindow() == window)
                return true;
            if (sinceNamed.elapsed() >= 1000) {
                m_client.nameActive(window);
                sinceNamed.restart();
            }
            if (turnTheLoop)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        return false;
    }

    X11TestClient m_client;
};

} // namespace

TEST_F(X11WorkspaceTest, FollowsTheActiveWindowAndNamesItsApplication)
{
    X11Workspace workspace;
    ASSERT_TRUE(workspace.isAvailable());
    QSignalSpy activations(&workspace, &Workspace::applicationActivated);

    const quint32 editor = m_client.createWindow({QStringLiteral("main.cpp - my-app - Test Editor"),
                                                  QStringLiteral("testeditor"), QStringLiteral("TestEditor"),
                                                  solidIcon(32, qRgb(255, 0, 0)), false});
    const quint32 scratch = m_client.createWindow({QStringLiteral("Scratch"), QStringLiteral("scratch"),
                                                   QStringLiteral("Scratchpad"), {}, false});

    ASSERT_TRUE(m_client.waitUntilManaged(scratch));
    auto frontmost = frontmostOnceActive(workspace, editor, [](const RunningApplication &application) {
        return application.localizedName == QStringLiteral("Test Editor");
    });
    ASSERT_TRUE(frontmost.has_value());
    EXPECT_EQ(frontmost->bundleIdentifier, QStringLiteral("tallowmark-test-editor"));
    EXPECT_EQ(frontmost->localizedName, QStringLiteral("Test Editor"));
    EXPECT_EQ(frontmost->processIdentifier, m_client.pid());
    EXPECT_TRUE(frontmost->bundlePath->endsWith(QLatin1String("/applications/tallowmark-test-editor.desktop")));
    EXPECT_EQ(frontmost->icon.size(), QSize(32, 32));
    EXPECT_EQ(frontmost->icon.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, 10000));

    activations.clear();
    ASSERT_TRUE(m_client.activate(scratch));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, 10000));
    frontmost = workspace.frontmostApplication();
    ASSERT_TRUE(frontmost.has_value());
    EXPECT_EQ(frontmost->bundleIdentifier, QStringLiteral("Scratchpad"));
    EXPECT_EQ(frontmost->localizedName, QStringLiteral("Scratchpad"));
    // No desktop entry: the executable of the owning process.
    ASSERT_TRUE(frontmost->bundlePath.has_value());
    EXPECT_TRUE(frontmost->bundlePath->endsWith(QLatin1String("/sleep")));

    const auto running = workspace.runningApplications(QStringLiteral("tallowmark-test-editor"));
    ASSERT_EQ(running.size(), 1);
    EXPECT_EQ(running.first().processIdentifier, m_client.pid());
}

TEST_F(X11WorkspaceTest, TheIconOfAClosedWindowIsLetGoWhenTheWindowsAreListed)
{
    X11Workspace workspace;
    const quint32 editor = m_client.createWindow({QStringLiteral("Test Editor"), QStringLiteral("testeditor"),
                                                  QStringLiteral("TestEditor"), solidIcon(32, qRgb(255, 0, 0)), false});
    ASSERT_TRUE(m_client.waitUntilManaged(editor));
    ASSERT_TRUE(QTest::qWaitFor([&] { return X11Session::shared()->clientWindows().contains(editor); }, 10000));
    ASSERT_EQ(workspace.runningApplications(QStringLiteral("tallowmark-test-editor")).size(), 1);
    ASSERT_TRUE(workspace.keepsIconOf(editor));

    m_client.destroyWindow(editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !X11Session::shared()->clientWindows().contains(editor); }, 10000));
    EXPECT_TRUE(workspace.runningApplications(QStringLiteral("tallowmark-test-editor")).isEmpty());
    EXPECT_FALSE(workspace.keepsIconOf(editor));
}

TEST_F(X11WorkspaceTest, OurOwnWindowsAreReportedUnderOurOwnIdentity)
{
    X11Workspace workspace;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Some Editor - looks like another app"));
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    const auto frontmost =
        frontmostOnceActive(workspace, quint32(window.winId()), [](const RunningApplication &application) {
            return application.processIdentifier == qint32(QCoreApplication::applicationPid());
        });
    ASSERT_TRUE(frontmost.has_value());
    EXPECT_EQ(frontmost->bundleIdentifier, QStringLiteral("com.tallowmark.app"));
    EXPECT_EQ(frontmost->processIdentifier, qint32(QCoreApplication::applicationPid()));
}

TEST_F(X11WorkspaceTest, WindowListReadsTitlesAndLayers)
{
    X11WindowList list;
    const quint32 window = m_client.createWindow({QStringLiteral("Report – draft ✓"), QStringLiteral("writer"),
                                                  QStringLiteral("Writer"), {}, false});
    const quint32 dock = m_client.createWindow({QStringLiteral("Panel"), QStringLiteral("panel"),
                                                QStringLiteral("Panel"), {}, true});
    ASSERT_TRUE(m_client.activate(window));
    ASSERT_TRUE(m_client.waitUntilManaged(dock));

    const auto focused = list.focusedWindow(m_client.pid());
    ASSERT_TRUE(focused.has_value());
    EXPECT_EQ(focused->name, QStringLiteral("Report – draft ✓"));
    EXPECT_EQ(focused->windowNumber, window);
    // Where the window manager put it, on the screen.
    ASSERT_TRUE(focused->frame.has_value());
    EXPECT_EQ(focused->frame->size(), QSize(400, 300));
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(*focused->frame));
    // The focused window of another process is not this one's.
    EXPECT_FALSE(list.focusedWindow(m_client.pid() + 100000).has_value());

    m_client.setTitle(window, QStringLiteral("Report – final"));
    EXPECT_EQ(list.focusedWindow(m_client.pid())->name, QStringLiteral("Report – final"));

    const auto onScreen = list.onScreenWindows();
    ASSERT_TRUE(onScreen.has_value());
    std::optional<int> windowLayer;
    std::optional<int> dockLayer;
    for (const WindowListEntry &entry : *onScreen) {
        if (entry.windowNumber == window) {
            windowLayer = entry.layer;
            EXPECT_EQ(entry.ownerPID, m_client.pid());
            EXPECT_EQ(entry.ownerName, QStringLiteral("Writer"));
        }
        if (entry.windowNumber == dock)
            dockLayer = entry.layer;
    }
    EXPECT_EQ(windowLayer, 0);
    ASSERT_TRUE(dockLayer.has_value());
    EXPECT_GT(*dockLayer, 0);
    EXPECT_EQ(list.windows(m_client.pid()).size(), 2);
}

// The title in front is followed, also on a new window that has a closed one's id.
TEST_F(X11WorkspaceTest, TheTitleInFrontIsFollowedAlsoUnderAClosedWindowsId)
{
    X11Session *session = X11Session::shared();
    X11Workspace workspace;
    QSignalSpy activations(&workspace, &Workspace::applicationActivated);
    QSignalSpy retitled(&workspace, &Workspace::frontmostWindowTitleChanged);
    // Changed again until told: the window is watched once the loop turned after its activation.
    const auto followsChangeTo = [&](quint32 window, const QString &title) {
        retitled.clear();
        return QTest::qWaitFor([&] {
            m_client.setTitle(window, title);
            return QTest::qWaitFor([&] { return !retitled.isEmpty(); }, 200);
        }, 10000);
    };
    const quint32 closed = m_client.createActiveWindow({QStringLiteral("Notes – one"), QStringLiteral("writer"),
                                                        QStringLiteral("Writer"), {}, false});
    ASSERT_NE(closed, 0u);
    ASSERT_TRUE(namedActiveUntilRead(*session, closed));
    ASSERT_TRUE(followsChangeTo(closed, QStringLiteral("Notes – two")));

    // The closed window stays named active for a while, as some window managers leave it; then a new
    // window comes under its id.
    m_client.destroyWindow(closed);
    activations.clear();
    m_client.nameActive(closed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, 10000));
    // The watch of the window named active was queued ahead of the activation's signal: a call queued
    // now runs after it.
    bool watched = false;
    QMetaObject::invokeMethod(&workspace, [&watched] { watched = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched; }, 10000));
    const quint32 reopened = m_client.createWindow({QStringLiteral("Other – one"), QStringLiteral("writer"),
                                                    QStringLiteral("Writer"), {}, false}, closed);
    ASSERT_TRUE(m_client.waitUntilManaged(reopened));
    ASSERT_TRUE(m_client.activate(reopened));
    ASSERT_TRUE(namedActiveUntilRead(*session, reopened));
    EXPECT_TRUE(followsChangeTo(reopened, QStringLiteral("Other – two")));
}

TEST_F(X11WorkspaceTest, WindowsThatNameNoProcessStillGiveTheirTitle)
{
    X11Workspace workspace;
    X11WindowList list;
    const quint32 window = m_client.createWindow({QStringLiteral("Old client"), QStringLiteral("oldclient"),
                                                  QStringLiteral("OldClient"), {}, false, false});
    const auto frontmost = frontmostOnceActive(workspace, window, [](const RunningApplication &application) {
        return application.localizedName == QStringLiteral("OldClient");
    });
    ASSERT_TRUE(frontmost.has_value());
    EXPECT_EQ(frontmost->processIdentifier, 0);
    EXPECT_EQ(frontmost->localizedName, QStringLiteral("OldClient"));
    const auto focused = list.focusedWindow(0);
    ASSERT_TRUE(focused.has_value());
    EXPECT_EQ(focused->name, QStringLiteral("Old client"));
}

TEST_F(X11WorkspaceTest, AnUnmanagedWindowNamedActiveIsNoAppInFront)
{
    X11Workspace workspace;
    X11Session *session = X11Session::shared();
    ASSERT_NE(session, nullptr);
    const quint32 editor = m_client.createActiveWindow({QStringLiteral("Draft"), QStringLiteral("testeditor"),
                                                        QStringLiteral("TestEditor"), {}, false, true});
    ASSERT_NE(editor, 0u);
    const X11TestClient::NamedActive helper = m_client.nameUnmanagedWindowActive();
    bool named = false;
    std::optional<RunningApplication> frontmost;
    std::optional<WindowListEntry> focused;
    // The window manager may name its own choice again between the reads: they are made again then.
    for (int attempt = 0; attempt < 5 && !named; ++attempt) {
        named = namedActiveUntilRead(*session, helper.window);
        frontmost = workspace.frontmostApplication();
        focused = X11WindowList().focusedWindow(0);
        named = named && session->activeWindow() == helper.window;
    }
    // The window manager's own idea of the window in front is put back for the tests after this one.
    m_client.nameActive(helper.previous);
    ASSERT_TRUE(named);
    EXPECT_FALSE(session->clientWindows().contains(helper.window));
    EXPECT_FALSE(frontmost.has_value()) << frontmost->localizedName.toStdString();
    EXPECT_FALSE(focused.has_value()) << "its empty title is no window's of process 0";
    const auto back = frontmostOnceActive(workspace, editor, [](const RunningApplication &application) {
        return application.bundleIdentifier == QStringLiteral("tallowmark-test-editor");
    });
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->bundleIdentifier, QStringLiteral("tallowmark-test-editor"));
}

// Xwayland under GNOME names a window of the compositor's active, with nothing to tell an app by,
// while a Wayland window has the keyboard: that is known without asking the server at every switch,
// until the window names an app.
TEST_F(X11WorkspaceTest, ANamelessWindowNamedActiveIsKnownToNameNoAppUntilItNamesOne)
{
    X11Workspace workspace;
    X11Session *session = X11Session::shared();
    ASSERT_NE(session, nullptr);
    const X11TestClient::NamedActive helper = m_client.nameUnmanagedWindowActive();
    QElapsedTimer sinceNamed;
    sinceNamed.start();
    // Read in front and its facts read once (the window manager may name its own choice meanwhile).
    const bool known = QTest::qWaitFor([&] {
        if (session->activeWindow() != helper.window && sinceNamed.elapsed() >= 1000) {
            m_client.nameActive(helper.window);
            sinceNamed.restart();
        }
        const bool noApp = !workspace.frontmostApplication().has_value();
        return noApp && session->activeWindow() == helper.window && session->knownNoneActive();
    }, 10000);
    m_client.setClass(helper.window, QStringLiteral("testeditor"), QStringLiteral("TestEditor"));
    const bool ended = QTest::qWaitFor([&] { return !session->knownNoneActive(); }, 10000);
    m_client.nameActive(helper.previous);
    EXPECT_TRUE(known);
    EXPECT_TRUE(ended) << "its class names an app now";
}

TEST_F(X11WorkspaceTest, AChangeOfTheWindowInFrontIsReadBeforeTheLoopTurnsAgain)
{
    X11Session *session = X11Session::shared();
    ASSERT_NE(session, nullptr);
    const quint32 editor = m_client.createActiveWindow({QStringLiteral("Draft"), QStringLiteral("testeditor"),
                                                        QStringLiteral("TestEditor"), {}, false, true});
    ASSERT_NE(editor, 0u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->activeWindow() == editor; }, 10000));

    const X11TestClient::NamedActive helper = m_client.nameUnmanagedWindowActive();
    const bool read = namedActiveUntilRead(*session, helper.window, false);
    m_client.nameActive(helper.previous);
    EXPECT_TRUE(read);
}

TEST_F(X11WorkspaceTest, AnEwmhWindowManagerMakesWindowTitlesReadable)
{
    X11AccessibilityTrust trust;
    EXPECT_TRUE(trust.isProcessTrusted());
    EXPECT_TRUE(trust.isProcessTrustedWithPrompt());
}

// The facts of the window in front are kept while it stays in front, and read again when they change.
TEST_F(X11WorkspaceTest, TheWindowInFrontIsNamedAnewWhenItsFactsChange)
{
    X11Workspace workspace;
    const quint32 window = m_client.createWindow({QStringLiteral("Draft"), QStringLiteral("scratch"),
                                                  QStringLiteral("Scratchpad"), {}, false});
    const auto first = frontmostOnceActive(workspace, window, [](const RunningApplication &application) {
        return application.localizedName == QStringLiteral("Scratchpad");
    });
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->bundleIdentifier, QStringLiteral("Scratchpad"));
    // Its title is followed: the window is watched, and its facts read now are kept.
    QSignalSpy retitled(&workspace, &Workspace::frontmostWindowTitleChanged);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        m_client.setTitle(window, QStringLiteral("Draft %1").arg(retitled.size()));
        return QTest::qWaitFor([&] { return !retitled.isEmpty(); }, 200);
    }, 10000));
    ASSERT_EQ(workspace.frontmostApplication()->bundleIdentifier, QStringLiteral("Scratchpad"));
    QCoreApplication::processEvents();

    m_client.setClass(window, QStringLiteral("testeditor"), QStringLiteral("TestEditor"));
    std::optional<RunningApplication> renamed;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        renamed = workspace.frontmostApplication();
        return renamed && renamed->bundleIdentifier == QStringLiteral("tallowmark-test-editor");
    }, 10000)) << (renamed ? renamed->bundleIdentifier.value_or(QString()).toStdString() : "nothing in front");
}

// The window manager can leave a closed window's id named active, and the server gives that id to a
// new client's window. Named active before it existed, the id could not be watched: once a window has
// it and comes back to the front from behind our own, a change of its facts is still heard.
TEST_F(X11WorkspaceTest, AnIdNamedActiveBeforeItsWindowExistedIsWatchedOnceTheWindowComes)
{
    X11Session *session = X11Session::shared();
    X11Workspace workspace;
    QSignalSpy activations(session, &X11Session::activeWindowChanged);
    const auto heard = [&] {
        if (!QTest::qWaitFor([&] { return !activations.isEmpty(); }, 10000))
            return false;
        bool watched = false;
        QMetaObject::invokeMethod(&workspace, [&watched] { watched = true; }, Qt::QueuedConnection);
        return QTest::qWaitFor([&] { return watched; }, 10000);
    };
    const quint32 id = m_client.unusedWindowId();
    m_client.nameActive(id);
    ASSERT_TRUE(heard());

    QWidget own;
    own.resize(300, 200);
    own.show();
    const auto ownInFront = [&] {
        activations.clear();
        return frontmostOnceActive(workspace, quint32(own.winId()), [](const RunningApplication &application) {
                   return application.processIdentifier == qint32(QCoreApplication::applicationPid());
               }).has_value()
            && heard();
    };
    ASSERT_TRUE(ownInFront());
    const quint32 window = m_client.createWindow({QStringLiteral("Notes"), QStringLiteral("scratch"),
                                                  QStringLiteral("Scratchpad"), {}, false}, id);
    ASSERT_TRUE(frontmostOnceActive(workspace, window, [](const RunningApplication &application) {
        return application.bundleIdentifier == QStringLiteral("Scratchpad");
    }).has_value());

    ASSERT_TRUE(ownInFront());
    m_client.setClass(window, QStringLiteral("testeditor"), QStringLiteral("TestEditor"));
    const auto renamed = frontmostOnceActive(workspace, window, [](const RunningApplication &application) {
        return application.bundleIdentifier == QStringLiteral("tallowmark-test-editor");
    });
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(renamed->bundleIdentifier, QStringLiteral("tallowmark-test-editor"));
}

// Our own window (the card) in front leaves the window behind it followed: a change of its facts meanwhile
// is heard, and a new window given its id after it closed is read anew, its title followed.
TEST_F(X11WorkspaceTest, TheWindowBehindOurOwnStaysFollowedAndANewOneUnderItsIdIsReadAnew)
{
    X11Session *session = X11Session::shared();
    X11Workspace workspace;
    X11WindowList list;
    QSignalSpy activations(session, &X11Session::activeWindowChanged);
    QSignalSpy retitled(&workspace, &Workspace::frontmostWindowTitleChanged);
    const auto isNamed = [](const QString &bundleIdentifier) {
        return [bundleIdentifier](const RunningApplication &application) {
            return application.bundleIdentifier == bundleIdentifier;
        };
    };
    // Our window comes to the front; the activation's watch has run once a call queued after it ran.
    QWidget own;
    own.resize(300, 200);
    own.show();
    const auto ownInFront = [&] {
        activations.clear();
        const auto frontmost = frontmostOnceActive(workspace, quint32(own.winId()), [](const RunningApplication &application) {
            return application.processIdentifier == qint32(QCoreApplication::applicationPid());
        });
        if (!frontmost || !QTest::qWaitFor([&] { return !activations.isEmpty(); }, 10000))
            return false;
        bool watched = false;
        QMetaObject::invokeMethod(&workspace, [&watched] { watched = true; }, Qt::QueuedConnection);
        return QTest::qWaitFor([&] { return watched; }, 10000);
    };

    const quint32 behind = m_client.createWindow({QStringLiteral("Notes – one"), QStringLiteral("scratch"),
                                                  QStringLiteral("Scratchpad"), {}, false});
    ASSERT_TRUE(frontmostOnceActive(workspace, behind, isNamed(QStringLiteral("Scratchpad"))).has_value());
    ASSERT_TRUE(ownInFront());
    m_client.setClass(behind, QStringLiteral("testeditor"), QStringLiteral("TestEditor"));
    const auto renamed = frontmostOnceActive(workspace, behind, isNamed(QStringLiteral("tallowmark-test-editor")));
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(renamed->bundleIdentifier, QStringLiteral("tallowmark-test-editor"));

    ASSERT_TRUE(ownInFront());
    m_client.destroyWindow(behind);
    const quint32 reopened = m_client.createWindow({QStringLiteral("Draft – one"), QStringLiteral("writer"),
                                                    QStringLiteral("Writer"), {}, false}, behind);
    ASSERT_EQ(reopened, behind);
    const auto another = frontmostOnceActive(workspace, reopened, isNamed(QStringLiteral("Writer")));
    ASSERT_TRUE(another.has_value());
    EXPECT_EQ(another->bundleIdentifier, QStringLiteral("Writer"));
    const auto focused = list.focusedWindow(m_client.pid());
    ASSERT_TRUE(focused.has_value());
    EXPECT_EQ(focused->name, QStringLiteral("Draft – one"));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        retitled.clear();
        m_client.setTitle(reopened, QStringLiteral("Draft – two"));
        return QTest::qWaitFor([&] { return !retitled.isEmpty(); }, 200);
    }, 10000));
    EXPECT_EQ(list.focusedWindow(m_client.pid())->name, QStringLiteral("Draft – two"));
}

// The card opens over the same window again and again: the window in front, its title and its frame
// are read from the server once, and again only once the server tells of a change of them.
TEST_F(X11WorkspaceTest, TheWindowInFrontIsReadAgainOnlyOnceTheServerTellsOfItsChange)
{
    X11Session *session = X11Session::shared();
    X11Workspace workspace;
    X11WindowList list;
    const quint32 editor = m_client.createWindow({QStringLiteral("Draft – one"), QStringLiteral("writer"),
                                                  QStringLiteral("Writer"), {}, false});
    ASSERT_TRUE(frontmostOnceActive(workspace, editor, [](const RunningApplication &application) {
        return application.bundleIdentifier == QStringLiteral("Writer");
    }).has_value());
    // The window manager may still tell of its own changes for a while; then turns of the loop read
    // nothing again.
    const auto readsNothingAcrossTurns = [&] {
        const quint64 before = session->frontReadings();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const auto focused = list.focusedWindow(m_client.pid());
        return focused && session->activeWindow() == editor && session->frontReadings() == before;
    };
    EXPECT_TRUE(QTest::qWaitFor(readsNothingAcrossTurns, 10000));

    // What is kept still follows the window: its title, a new size and a move.
    const auto focusedWindow = [&] { return list.focusedWindow(m_client.pid()).value_or(WindowListEntry{}); };
    m_client.setTitle(editor, QStringLiteral("Draft – two"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusedWindow().name == QStringLiteral("Draft – two"); }, 10000));
    m_client.moveWindow(editor, QRect(40, 60, 321, 203));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusedWindow().frame.value_or(QRect()).size() == QSize(321, 203); }, 10000));
    const QRect resized = focusedWindow().frame.value_or(QRect());
    m_client.moveWindow(editor, QRect(40 + 97, 60 + 55, 321, 203));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return focusedWindow().frame.value_or(QRect()) == QRect(resized.topLeft() + QPoint(97, 55), QSize(321, 203));
    }, 10000)) << "moved only: the window manager tells the window of the move";
    EXPECT_TRUE(QTest::qWaitFor(readsNothingAcrossTurns, 10000));
}
