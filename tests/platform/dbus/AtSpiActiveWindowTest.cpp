#include "platform/linux/wayland/AtSpiActiveWindow.h"
#include "support/FakeAccessibilityPeer.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

const QString windowEvents = QStringLiteral("org.a11y.atspi.Event.Window");
const QString objectEvents = QStringLiteral("org.a11y.atspi.Event.Object");
const QString framePath = QStringLiteral("/org/a11y/atspi/accessible/1");
const QString buttonPath = QStringLiteral("/org/a11y/atspi/accessible/7");

constexpr uint frameRole = 23;
constexpr uint pushButtonRole = 43;

qint32 ourPid()
{
    return qint32(QCoreApplication::applicationPid());
}

// An application with one frame (and a button, whose active state is no window's).
FakeAccessibilityPeer::Tree application(const QString &frameName)
{
    FakeAccessibilityPeer::Tree tree;
    FakeAccessibilityPeer::Node root;
    root.role = 75;
    root.children = {framePath};
    tree.insert(QString::fromLatin1(FakeAccessibilityPeer::rootPath), root);
    FakeAccessibilityPeer::Node frame;
    frame.role = frameRole;
    frame.name = frameName;
    frame.children = {buttonPath};
    tree.insert(framePath, frame);
    FakeAccessibilityPeer::Node button;
    button.role = pushButtonRole;
    button.name = QStringLiteral("OK");
    tree.insert(buttonPath, button);
    return tree;
}

// What the source says, as text: the title, or "none".
QString front(const AtSpiActiveWindow &source)
{
    const std::optional<WaylandToplevel> toplevel = source.activated();
    return toplevel ? toplevel->title : QStringLiteral("none");
}

class AtSpiActiveWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
        ASSERT_TRUE(m_peer.isValid());
    }

    // A source that has registered its events and hears them.
    std::unique_ptr<AtSpiActiveWindow> listeningSource(QList<qint32> ignored = {},
                                                       AtSpiActiveWindow::Timing timing = AtSpiActiveWindow::Timing{})
    {
        auto source = std::make_unique<AtSpiActiveWindow>(QDBusConnection::sessionBus(), ignored, timing);
        // Generous: on a loaded machine the bus's round trips alone have taken over 5 s.
        EXPECT_TRUE(QTest::qWaitFor([&] { return source->isListening() && m_peer.registeredEvents().size() == 4; }, 30000));
        return source;
    }

    void activate(const QString &app, bool active)
    {
        m_peer.sendEvent(app, framePath, windowEvents, active ? QStringLiteral("Activate") : QStringLiteral("Deactivate"),
                         QString(), 0, QString());
    }

    void stateActive(const QString &app, const QString &path, bool active)
    {
        m_peer.sendEvent(app, path, objectEvents, QStringLiteral("StateChanged"), QStringLiteral("active"), active ? 1 : 0,
                         QVariant(0));
    }

    FakeAccessibilityPeer m_peer{true};
};

} // namespace

TEST_F(AtSpiActiveWindowTest, ListensToTheFewEventsItNeedsOnlyWhileTheSwitchIsOn)
{
    m_peer.setSwitch(false);
    AtSpiActiveWindow source(QDBusConnection::sessionBus(), {});
    QSignalSpy changed(&source, &ActiveToplevelSource::activatedChanged);
    // Nothing may start listening while the switch is off: fails as soon as anything does.
    EXPECT_FALSE(QTest::qWaitFor([&] { return source.isListening() || !m_peer.registeredEvents().isEmpty(); }, 100));

    m_peer.setSwitch(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.isListening() && m_peer.registeredEvents().size() == 4; }));
    EXPECT_EQ(m_peer.registeredEvents(),
              (QStringList{QStringLiteral("window:activate"), QStringLiteral("window:deactivate"),
                           QStringLiteral("object:state-changed:active"),
                           QStringLiteral("object:property-change:accessible-name")}));
    EXPECT_GE(changed.count(), 1); // listening is news to the workspace

    const QString editor = m_peer.addApplication(application(QStringLiteral("main.cpp (~/my-project) - Text Editor")));
    activate(editor, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.activated().has_value(); }));

    m_peer.setSwitch(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source.isListening(); }));
    EXPECT_FALSE(source.activated().has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_peer.registeredEvents().isEmpty(); }));
}

TEST_F(AtSpiActiveWindowTest, TheWindowThatSaysItIsActiveIsInFrontWithItsProcessAndTitle)
{
    const auto source = listeningSource();
    QSignalSpy changed(source.get(), &ActiveToplevelSource::activatedChanged);
    const QString editor = m_peer.addApplication(application(QStringLiteral("main.cpp (~/my-project) - Text Editor")));

    activate(editor, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->activated().has_value(); }));
    const WaylandToplevel toplevel = *source->activated();
    EXPECT_EQ(toplevel.title, QStringLiteral("main.cpp (~/my-project) - Text Editor"));
    EXPECT_EQ(toplevel.processId, ourPid());
    EXPECT_TRUE(toplevel.appId.isEmpty());
    EXPECT_EQ(changed.count(), 1);

    // A new name is heard while it is in front.
    QSignalSpy retitled(source.get(), &ActiveToplevelSource::activatedTitleChanged);
    m_peer.setName(editor, framePath, QStringLiteral("other.cpp (~/my-project) - Text Editor"));
    m_peer.sendEvent(editor, framePath, objectEvents, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), 0,
                     QStringLiteral("other.cpp (~/my-project) - Text Editor"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return retitled.count() == 1; }));
    EXPECT_EQ(front(*source), QStringLiteral("other.cpp (~/my-project) - Text Editor"));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(AtSpiActiveWindowTest, AnAppsActivateAndDeactivatePairAsItLosesTheKeyboardNeverWins)
{
    // The events sent at once reach a loaded machine's source spread out: a burst is only one while
    // it settles, so it is given time to, and the wait for nothing in front stays as short after it.
    AtSpiActiveWindow::Timing timing;
    timing.settle = std::chrono::milliseconds(1000);
    timing.noneAfter = timing.settle + AtSpiActiveWindow::Timing{}.noneAfter;
    const auto source = listeningSource({}, timing);
    const QString qtApp = m_peer.addApplication(application(QStringLiteral("Qt app")));
    const QString browser = m_peer.addApplication(application(QStringLiteral("Chromium")));

    // The pair comes before the next app's activation, or after it: the app that took the keyboard
    // is in front either way, and the app that lost it never comes back in between.
    for (const bool pairFirst : {true, false}) {
        SCOPED_TRACE(pairFirst ? "pair first" : "pair after");
        activate(qtApp, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Qt app"); }));
        QStringList seen;
        const auto record = QObject::connect(source.get(), &ActiveToplevelSource::activatedChanged, [&] { seen.append(front(*source)); });

        activate(qtApp, false);
        if (!pairFirst)
            activate(browser, true);
        activate(qtApp, true);
        activate(qtApp, false);
        if (pairFirst)
            activate(browser, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Chromium"); }));
        // Past the wait for nothing in front, the browser stays: fails as soon as anything else shows.
        EXPECT_FALSE(QTest::qWaitFor([&] { return front(*source) != QStringLiteral("Chromium"); }, 250));
        EXPECT_EQ(seen, QStringList{QStringLiteral("Chromium")});
        QObject::disconnect(record);
        activate(browser, false);
    }
}

TEST_F(AtSpiActiveWindowTest, AnotherAppsActivationIsToldWithoutWaitingForABurstToSettle)
{
    // A settle no switch here could wait out: only the app that just lost the keyboard waits for it.
    AtSpiActiveWindow::Timing timing;
    timing.settle = std::chrono::seconds(30);
    const auto source = listeningSource({}, timing);
    const QString qtApp = m_peer.addApplication(application(QStringLiteral("Qt app")));
    const QString browser = m_peer.addApplication(application(QStringLiteral("Chromium")));

    activate(qtApp, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Qt app"); }, 10000));
    activate(qtApp, false);
    activate(browser, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Chromium"); }, 10000));

    // The app that lost the keyboard says it is active once more, then not: it never comes back.
    activate(qtApp, true);
    activate(qtApp, false);
    EXPECT_FALSE(QTest::qWaitFor([&] { return front(*source) != QStringLiteral("Chromium"); }, 500));
}

TEST_F(AtSpiActiveWindowTest, AWindowThatNamesItselfInItsActivationIsToldWithoutWaitingForItsNameToBeAsked)
{
    AtSpiActiveWindow::Timing timing;
    timing.callTimeout = std::chrono::seconds(30);
    const auto source = listeningSource({}, timing);
    QStringList seen;
    QObject::connect(source.get(), &ActiveToplevelSource::activatedChanged, source.get(), [&] { seen.append(front(*source)); });

    // Busy taking the keyboard, the browser answers no question about its window for now.
    FakeAccessibilityPeer::Tree busy = application(QStringLiteral("Bench page - Mozilla Firefox"));
    busy[framePath].silentMethods = {QStringLiteral("Get")};
    const QString documentPath = QStringLiteral("/org/a11y/atspi/accessible/67");
    busy.insert(documentPath, busy.value(framePath));
    busy[documentPath].silentMethods.clear();
    const QString browser = m_peer.addApplication(busy);
    m_peer.sendEvent(browser, framePath, windowEvents, QStringLiteral("Activate"), QString(), 0,
                     QStringLiteral("Bench page - Mozilla Firefox"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->activated().has_value(); }, 10000));
    EXPECT_EQ(front(*source), QStringLiteral("Bench page - Mozilla Firefox"));
    EXPECT_EQ(source->activated()->processId, ourPid());
    // Its document's frame says next that it is active, under the same name: nothing new to tell.
    stateActive(browser, documentPath, true);
    EXPECT_FALSE(QTest::qWaitFor([&] { return seen.size() > 1; }, 300));

    // GTK 4 sends "0" where the name would be: its window is told by the name it answers, never as "0".
    const QString gtk4 = m_peer.addApplication(application(QStringLiteral("main.cpp (~/my-project) - Text Editor")));
    stateActive(gtk4, framePath, true);
    m_peer.sendEvent(gtk4, framePath, windowEvents, QStringLiteral("Activate"), QString(), 0, QStringLiteral("0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) != QStringLiteral("Bench page - Mozilla Firefox"); }, 10000));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Bench page - Mozilla Firefox"), QStringLiteral("main.cpp (~/my-project) - Text Editor")}));
}

TEST_F(AtSpiActiveWindowTest, TheLateHalfOfAPairNeverWinsEvenWhenItNamesTheWindow)
{
    AtSpiActiveWindow::Timing timing;
    timing.callTimeout = std::chrono::seconds(30);
    const auto source = listeningSource({}, timing);
    // Qt names its window in its activation, and answers a question only after the events it sent
    // before: here, not before the rest of its pair.
    FakeAccessibilityPeer::Tree tree = application(QStringLiteral("Qt app"));
    tree[framePath].silentMethods = {QStringLiteral("Get")};
    const QString qtApp = m_peer.addApplication(tree);
    const auto activateNamed = [&] {
        m_peer.sendEvent(qtApp, framePath, windowEvents, QStringLiteral("Activate"), QString(), 0, QStringLiteral("Qt app"));
    };
    activateNamed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Qt app"); }, 10000));

    // A window that tells nothing takes the keyboard; the Qt app's pair comes late, spread out.
    activate(qtApp, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source->activated().has_value(); }, 10000));
    activateNamed();
    EXPECT_FALSE(QTest::qWaitFor([&] { return source->activated().has_value(); }, 300)) << "in front: " << front(*source).toStdString();
    activate(qtApp, false);
    EXPECT_FALSE(QTest::qWaitFor([&] { return source->activated().has_value(); }, 300)) << "in front: " << front(*source).toStdString();
}

TEST_F(AtSpiActiveWindowTest, TheLateHalfOfAPairNeverWinsWhenTheWindowRenamesItselfMeanwhile)
{
    AtSpiActiveWindow::Timing timing;
    timing.callTimeout = std::chrono::seconds(30);
    // However late the pair comes on a loaded machine, it is the pair of the app that lost the keyboard.
    timing.leftRecently = std::chrono::seconds(30);
    const auto source = listeningSource({}, timing);
    // The Qt app answers no question before the rest of its pair (here: none at all).
    FakeAccessibilityPeer::Tree tree = application(QStringLiteral("Qt app"));
    tree[framePath].silentMethods = {QStringLiteral("Get")};
    const QString qtApp = m_peer.addApplication(tree);
    const auto activateNamed = [&](const QString &app, const QString &name) {
        m_peer.sendEvent(app, framePath, windowEvents, QStringLiteral("Activate"), QString(), 0, name);
    };
    activateNamed(qtApp, QStringLiteral("Qt app"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Qt app"); }, 10000));
    // Its renames are heard from now on: the name is asked after they are matched.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_peer.calls().contains(QStringLiteral("org.freedesktop.DBus.Properties.Get ") + framePath); }, 10000));

    const QString editor = m_peer.addApplication(application(QStringLiteral("Editor")));
    activate(qtApp, false);
    activateNamed(editor, QStringLiteral("Editor"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Editor"); }, 10000));

    // The late half of the Qt app's pair, and a rename of its window before the rest of the pair:
    // the rename tells its name, not that the rest of the pair has come.
    activateNamed(qtApp, QStringLiteral("Qt app"));
    m_peer.sendEvent(qtApp, framePath, objectEvents, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), 0,
                     QStringLiteral("Qt app 2"));
    EXPECT_FALSE(QTest::qWaitFor([&] { return front(*source) != QStringLiteral("Editor"); }, 500))
        << "in front: " << front(*source).toStdString();
    activate(qtApp, false);
    EXPECT_FALSE(QTest::qWaitFor([&] { return front(*source) != QStringLiteral("Editor"); }, 300))
        << "in front: " << front(*source).toStdString();
}

TEST_F(AtSpiActiveWindowTest, WhenTheActiveWindowGoesAndNoneFollowsNothingIsInFrontNeverTheEarlierApp)
{
    const auto source = listeningSource();
    const QString editor = m_peer.addApplication(application(QStringLiteral("Editor")));
    const QString terminal = m_peer.addApplication(application(QStringLiteral("Terminal")));
    activate(editor, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Editor"); }));
    activate(editor, false);
    activate(terminal, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Terminal"); }));

    // A native window without accessibility takes the keyboard: the terminal only says it lost it.
    QElapsedTimer sinceDeactivation;
    sinceDeactivation.start();
    activate(terminal, false);
    EXPECT_FALSE(QTest::qWaitFor([&] { return front(*source) != QStringLiteral("Terminal"); }, 60))
        << "decided before another window could say it is active";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source->activated().has_value(); }));
    EXPECT_GE(sinceDeactivation.elapsed(), 140);

    // An app that quits while in front says nothing of its window: nothing is in front either.
    activate(editor, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Editor"); }));
    m_peer.removeApplication(editor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !source->activated().has_value(); }));
}

TEST_F(AtSpiActiveWindowTest, AnAppWhoseWindowTookTheKeyboardAsItJoinedIsToldThoughItSaysNothing)
{
    // A GTK app's bridge says nothing of a window that takes the keyboard before the bridge learns
    // that anyone listens: the window is active as the app joins, or turns so just after.
    const auto source = listeningSource();
    QStringList seen;
    QObject::connect(source.get(), &ActiveToplevelSource::activatedChanged, source.get(), [&] { seen.append(front(*source)); });

    // Nothing is in front as it joins.
    FakeAccessibilityPeer::Tree dialog = application(QStringLiteral("main.cpp - my-project - Visual Studio Code"));
    dialog[framePath].active = true;
    const QString first = m_peer.addApplication(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->activated().has_value(); }, 10000));
    EXPECT_EQ(front(*source), QStringLiteral("main.cpp - my-project - Visual Studio Code"));
    EXPECT_EQ(source->activated()->processId, ourPid());

    // Another app joins while that window is in front, then takes the keyboard from it unheard:
    // only the window that lost it speaks.
    const QString second = m_peer.addApplication(application(QStringLiteral("Text Editor")));
    m_peer.setActive(second, framePath, true);
    m_peer.setActive(first, framePath, false);
    activate(first, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Text Editor"); }, 10000))
        << "in front: " << front(*source).toStdString();
    // Its own word afterwards changes nothing, and the first app's window, known inactive, never comes back.
    activate(second, true);
    EXPECT_FALSE(QTest::qWaitFor([&] { return front(*source) != QStringLiteral("Text Editor"); }, 300));
    // Nothing may be in front while the joined app is asked; no other window is ever told.
    seen.removeAll(QStringLiteral("none"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("main.cpp - my-project - Visual Studio Code"), QStringLiteral("Text Editor")}));

    // GTK 4 says its window is active as it joins, before it answers for the window: its role and
    // name come back as no role and no name. It is told once the window in front goes.
    FakeAccessibilityPeer::Tree early = application(QStringLiteral("notes.md (~/my-project) - Text Editor"));
    early[framePath].garbledMethods = {QStringLiteral("GetRole"), QStringLiteral("Get")};
    const QString third = m_peer.addApplication(early);
    const auto rolesAsked = [&] { return m_peer.calls().count(QStringLiteral("org.a11y.atspi.Accessible.GetRole ") + framePath); };
    const qsizetype rolesBefore = rolesAsked();
    stateActive(third, framePath, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rolesAsked() > rolesBefore; }, 10000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return front(*source) != QStringLiteral("Text Editor"); }, 300));
    m_peer.setGarbledMethods(third, framePath, {});
    m_peer.setActive(third, framePath, true);
    m_peer.setActive(second, framePath, false);
    activate(second, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("notes.md (~/my-project) - Text Editor"); }, 10000))
        << "in front: " << front(*source).toStdString();
}

TEST_F(AtSpiActiveWindowTest, AWindowInFrontBeforeTheSourceListenedIsTold)
{
    // The program started over an editor that has had the keyboard for a while: nothing moves.
    FakeAccessibilityPeer::Tree editor = application(QStringLiteral("main.cpp (~/my-project) - Text Editor"));
    editor[framePath].active = true;
    m_peer.addApplication(editor);
    const auto source = listeningSource();
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->activated().has_value(); }, 10000));
    EXPECT_EQ(front(*source), QStringLiteral("main.cpp (~/my-project) - Text Editor"));
}

TEST_F(AtSpiActiveWindowTest, AWindowThatTookTheKeyboardUnheardJustAfterItsAppJoinedIsTold)
{
    // The app is asked as it joins, before its window took the keyboard; the window says nothing then.
    const auto source = listeningSource();
    const QString editor = m_peer.addApplication(application(QStringLiteral("main.cpp (~/my-project) - Text Editor")));
    const auto statesAsked = [&] { return m_peer.calls().count(QStringLiteral("org.a11y.atspi.Accessible.GetState ") + framePath); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return statesAsked() > 0; }, 10000));
    m_peer.setActive(editor, framePath, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->activated().has_value(); }, 10000));
    EXPECT_EQ(front(*source), QStringLiteral("main.cpp (~/my-project) - Text Editor"));
    // Once a window is in front, nobody is asked again.
    const qsizetype asked = statesAsked();
    EXPECT_FALSE(QTest::qWaitFor([&] { return statesAsked() > asked; }, 1000));
}

TEST_F(AtSpiActiveWindowTest, AnActiveStateCountsOnlyOnWindowsAndOnlyOfOtherProcesses)
{
    {
        const auto source = listeningSource();
        // GTK 4 says only that its window's state turned active.
        const QString gtk4 = m_peer.addApplication(application(QStringLiteral("GTK 4 window")));
        stateActive(gtk4, framePath, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("GTK 4 window"); }));
        // A button's active state is no window's.
        stateActive(gtk4, buttonPath, true);
        stateActive(gtk4, framePath, false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !source->activated().has_value(); }));
        m_peer.removeApplication(gtk4);
    }
    // Windows of an ignored process (this program's own) are never in front.
    const auto source = listeningSource({ourPid()});
    const QString own = m_peer.addApplication(application(QStringLiteral("Own window")));
    activate(own, true);
    EXPECT_FALSE(QTest::qWaitFor([&] { return source->activated().has_value(); }, 200));
}

TEST_F(AtSpiActiveWindowTest, TheFramesTheDesktopDrawsAroundX11WindowsAreNeverAnApp)
{
    // Each fake application is this process: here it runs as GNOME's frame drawer, whose frame of an
    // X11 window (this program's own among them) says it is active, named after that window.
    QTemporaryDir procRoot;
    ASSERT_TRUE(procRoot.isValid());
    const QString process = procRoot.filePath(QString::number(ourPid()));
    ASSERT_TRUE(QDir().mkpath(process));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/libexec/mutter-x11-frames"), process + QStringLiteral("/exe")));
    AtSpiActiveWindow source(QDBusConnection::sessionBus(), {}, AtSpiActiveWindow::Timing{}, procRoot.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.isListening() && m_peer.registeredEvents().size() == 4; }));

    const QString frames = m_peer.addApplication(application(QStringLiteral("TallowMark Onboarding")));
    activate(frames, true);
    // Fails as soon as the frame is in front.
    EXPECT_FALSE(QTest::qWaitFor([&] { return source.activated().has_value(); }, 500)) << front(source).toStdString();
}

TEST(AtSpiDesktopHelpers, AreKnownByTheirProgramWhateverTheirWindowsAreCalled)
{
    QTemporaryDir procRoot;
    ASSERT_TRUE(procRoot.isValid());
    const struct {
        qint32 pid;
        const char *program;
        bool helper;
    } cases[] = {
        {101, "/usr/libexec/mutter-x11-frames", true},
        {102, "/usr/bin/gnome-shell", true},
        {103, "/usr/bin/kwin_wayland", true},
        {104, "/usr/bin/foot", false},
        {105, "/usr/lib/firefox-esr/firefox-esr", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        const QString process = procRoot.filePath(QString::number(c.pid));
        ASSERT_TRUE(QDir().mkpath(process));
        ASSERT_TRUE(QFile::link(QString::fromLatin1(c.program), process + QStringLiteral("/exe")));
        EXPECT_EQ(AtSpiActiveWindow::isDesktopHelper(c.pid, procRoot.path()), c.helper);
    }
    // A process that is gone, or none.
    EXPECT_FALSE(AtSpiActiveWindow::isDesktopHelper(999, procRoot.path()));
    EXPECT_FALSE(AtSpiActiveWindow::isDesktopHelper(0, procRoot.path()));
}

TEST_F(AtSpiActiveWindowTest, RenamesAreHeardFromTheWindowInFrontAsItChanges)
{
    const auto source = listeningSource();
    const QString editor = m_peer.addApplication(application(QStringLiteral("Editor")));
    const QString terminal = m_peer.addApplication(application(QStringLiteral("Terminal")));
    QSignalSpy retitled(source.get(), &ActiveToplevelSource::activatedTitleChanged);
    const auto rename = [&](const QString &app, const QString &name) {
        m_peer.setName(app, framePath, name);
        m_peer.sendEvent(app, framePath, objectEvents, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), 0, name);
    };
    const auto bringInFront = [&](const QString &app, const QString &other, const QString &title) {
        activate(other, false);
        activate(app, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == title; }));
    };

    // Each switch moves the hearing to the window in front; the one behind renames itself unheard
    // and is asked its name when it comes back.
    bringInFront(editor, terminal, QStringLiteral("Editor"));
    rename(editor, QStringLiteral("Editor 2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return retitled.count() == 1; }));
    bringInFront(terminal, editor, QStringLiteral("Terminal"));
    rename(editor, QStringLiteral("Editor 3"));
    rename(terminal, QStringLiteral("Terminal 2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return retitled.count() == 2; }));
    EXPECT_EQ(front(*source), QStringLiteral("Terminal 2"));
    bringInFront(editor, terminal, QStringLiteral("Editor 3"));
    rename(terminal, QStringLiteral("Terminal 3"));
    rename(editor, QStringLiteral("Editor 4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Editor 4"); }));
    EXPECT_EQ(retitled.count(), 3);
}

TEST_F(AtSpiActiveWindowTest, AWindowComingBackIsToldByTheNameHeardWithoutAskingItAgain)
{
    AtSpiActiveWindow::Timing timing;
    timing.callTimeout = std::chrono::seconds(30);
    // Each window comes back long after it left, never as the late half of a pair.
    timing.leftRecently = std::chrono::milliseconds(0);
    const auto source = listeningSource({}, timing);
    const QString editor = m_peer.addApplication(application(QStringLiteral("Editor")));
    const QString terminal = m_peer.addApplication(application(QStringLiteral("Terminal")));
    const auto namesAsked = [&] { return m_peer.calls().count(QStringLiteral("org.freedesktop.DBus.Properties.Get ") + framePath); };
    // GTK 4 names no window in its activation ("0"), and answers late while it takes the keyboard.
    const auto activateUnnamed = [&](const QString &app) {
        stateActive(app, framePath, true);
        m_peer.sendEvent(app, framePath, windowEvents, QStringLiteral("Activate"), QString(), 0, QStringLiteral("0"));
    };
    activateUnnamed(editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Editor"); }, 10000));
    // Its name is known current once asked again after its renames are heard.
    ASSERT_TRUE(QTest::qWaitFor([&] { return namesAsked() >= 2; }, 10000));
    activate(editor, false);
    activate(terminal, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Terminal"); }, 10000));

    // Renamed behind the terminal, it comes back answering nothing: told at once by its new name.
    m_peer.setName(editor, framePath, QStringLiteral("Editor 2"));
    m_peer.sendEvent(editor, framePath, objectEvents, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), 0,
                     QStringLiteral("Editor 2"));
    m_peer.setSilentMethods(editor, framePath, {QStringLiteral("Get")});
    activate(terminal, false);
    activateUnnamed(editor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return front(*source) != QStringLiteral("Terminal"); }, 10000));
    EXPECT_EQ(front(*source), QStringLiteral("Editor 2"));

    // A window whose name was never known current is not told until it answers.
    const QString viewer = m_peer.addApplication(application(QStringLiteral("Viewer")));
    m_peer.setSilentMethods(viewer, framePath, {QStringLiteral("Get")});
    activate(editor, false);
    activateUnnamed(viewer);
    EXPECT_FALSE(QTest::qWaitFor([&] { return front(*source) == QStringLiteral("Viewer"); }, 500));
}
