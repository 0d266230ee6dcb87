#include "platform/linux/AtSpiBrowserAccessibility.h"
#include "support/FakeAccessibilityPeer.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;
using Kind = AccessibleTabError::Kind;

namespace {

// The program's deadline, for the read that is left waiting.
constexpr std::chrono::milliseconds deadline{150};
// Every other read: roomy enough for a loaded machine, where the peer's thread may wait its turn
// for longer than the program's deadline; a read that really waits never gets there.
constexpr std::chrono::milliseconds generousDeadline{5000};

const QString pageOne = QStringLiteral("http://127.0.0.1:8765/one.html");
const QString pageTwo = QStringLiteral("http://127.0.0.1:8765/two.html");

qint32 thisProcessPid()
{
    return qint32(QCoreApplication::applicationPid());
}

// Whether a process's environment, as the system shows it, holds the entry.
bool environmentHolds(qint64 processIdentifier, const QByteArray &entry)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(processIdentifier));
    return file.open(QIODevice::ReadOnly) && file.readAll().split('\0').contains(entry);
}

BrowserWindow window(const QString &title, std::optional<QRect> frame = std::nullopt)
{
    return BrowserWindow{thisProcessPid(), title, frame};
}

// A browser known by its process alone, as a probe asks for it.
BrowserWindow browserProcess(qint32 processIdentifier)
{
    return BrowserWindow{processIdentifier};
}

// A native Wayland window: no process, the app it is and its title.
BrowserWindow windowOfApp(const QString &application, const QString &title)
{
    return BrowserWindow{0, title, std::nullopt, application};
}

// The app every application of the peer is: this test program, known by its program's name.
QString thisProgram()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::busUnavailable: return "busUnavailable";
    case Kind::switchedOff: return "switchedOff";
    case Kind::notJoined: return "notJoined";
    case Kind::turnedOffByEnvironment: return "turnedOffByEnvironment";
    case Kind::sandboxed: return "sandboxed";
    case Kind::noWindow: return "noWindow";
    case Kind::pageNotReady: return "pageNotReady";
    case Kind::timedOut: return "timedOut";
    case Kind::failed: return "failed";
    }
    return "?";
}

// The kind of failure, or "read" when the tab was read.
template <typename T>
std::string outcome(const std::expected<T, AccessibleTabError> &result)
{
    return result ? "read" : std::string(kindName(result.error().kind)) + ": " + result.error().message.toStdString();
}

class AtSpiBrowserAccessibilityTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()); }

    AtSpiBrowserAccessibility m_reader{QDBusConnection::sessionBus()};
};

class AtSpiWithPeerTest : public AtSpiBrowserAccessibilityTest {
protected:
    void SetUp() override
    {
        AtSpiBrowserAccessibilityTest::SetUp();
        ASSERT_TRUE(m_peer.isValid());
    }

    FakeAccessibilityPeer m_peer;
};

} // namespace

TEST_F(AtSpiWithPeerTest, ReadsTheActiveTabOfWindowsShapedLikeFirefoxAndChromium)
{
    using Tree = FakeAccessibilityPeer::Tree;
    struct Case {
        const char *label;
        Tree tree;
        QString windowTitle;
        QString address;
        QString title;
    };
    const Case cases[] = {
        {"Firefox names the address DocURL",
         FakeAccessibilityPeer::firefoxShaped(QStringLiteral("Page One — Mozilla Firefox"), QStringLiteral("Page One"), pageOne),
         QStringLiteral("Page One — Mozilla Firefox"), pageOne, QStringLiteral("Page One")},
        {"Firefox private window",
         FakeAccessibilityPeer::firefoxShaped(QStringLiteral("Page Two — Mozilla Firefox Private Browsing"),
                                              QStringLiteral("Page Two"), pageTwo),
         QStringLiteral("Page Two — Mozilla Firefox Private Browsing"), pageTwo, QStringLiteral("Page Two")},
        {"Chromium names it URI; its incognito frame adds a word to the window title, ACTIVE is missing",
         FakeAccessibilityPeer::chromiumShaped(QStringLiteral("Page One - Chromium (Incognito)"), QStringLiteral("Page One"), pageOne),
         QStringLiteral("Page One - Chromium"), pageOne, QStringLiteral("Page One")},
        {"a page without a name (Chromium's PDF viewer)",
         FakeAccessibilityPeer::chromiumShaped(QStringLiteral("report.pdf - Chromium"), QString(), pageTwo, true),
         QStringLiteral("report.pdf - Chromium"), pageTwo, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString busName = m_peer.addApplication(c.tree);
        const auto tab = m_reader.readActiveTab(window(c.windowTitle), generousDeadline);
        ASSERT_TRUE(tab.has_value()) << outcome(tab);
        EXPECT_EQ(tab->address, c.address);
        EXPECT_EQ(tab->title, c.title);
        m_peer.removeApplication(busName);
        // The next application has the same process id; the bus tells that this one left.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_reader.readActiveTab(window(c.windowTitle), generousDeadline); }));
    }
}

TEST_F(AtSpiWithPeerTest, TheWindowInFrontIsFoundByActiveStateAndTitleThenTitleThenPlace)
{
    // Two windows whose names both begin with the title; pop-ups without names beside them.
    FakeAccessibilityPeer::Tree tree =
        FakeAccessibilityPeer::chromiumShaped(QStringLiteral("Page - Chromium"), QStringLiteral("Page One"), pageOne);
    const QString secondWindow = QStringLiteral("/org/a11y/atspi/accessible/10");
    const QString secondPage = QStringLiteral("/org/a11y/atspi/accessible/11");
    tree[QString::fromLatin1(FakeAccessibilityPeer::rootPath)].children.prepend(secondWindow);
    tree.insert(secondWindow, {23, QStringLiteral("Page - Chromium"), false, QRect(400, 300, 800, 600), {secondPage}, secondPage, {}, {}, {}});
    tree.insert(secondPage, {95, QStringLiteral("Page Two"), false, {}, {}, {}, {{QStringLiteral("URI"), pageTwo}}, {}, {}});
    m_peer.addApplication(tree);

    // Neither is ACTIVE: the first whose name begins with the title.
    auto tab = m_reader.readActiveTab(window(QStringLiteral("Page - Chromium")), generousDeadline);
    ASSERT_TRUE(tab.has_value()) << outcome(tab);
    EXPECT_EQ(tab->address, pageTwo);

    // No title to go by: the window's place on the screen.
    tab = m_reader.readActiveTab(BrowserWindow{thisProcessPid(), std::nullopt, QRect(10, 10, 945, 1060)}, generousDeadline);
    ASSERT_TRUE(tab.has_value()) << outcome(tab);
    EXPECT_EQ(tab->address, pageOne);

    // Nothing matches.
    tab = m_reader.readActiveTab(window(QStringLiteral("Other - Chromium"), QRect(0, 0, 10, 10)), generousDeadline);
    ASSERT_FALSE(tab.has_value());
    EXPECT_EQ(tab.error().kind, Kind::noWindow);
}

TEST_F(AtSpiWithPeerTest, TheActiveWindowWinsAmongWindowsOfTheSameTitle)
{
    FakeAccessibilityPeer::Tree tree =
        FakeAccessibilityPeer::chromiumShaped(QStringLiteral("New Tab - Chromium"), QStringLiteral("Page One"), pageOne, true);
    const QString otherWindow = QStringLiteral("/org/a11y/atspi/accessible/10");
    tree[QString::fromLatin1(FakeAccessibilityPeer::rootPath)].children.prepend(otherWindow);
    tree.insert(otherWindow, {23, QStringLiteral("New Tab - Chromium"), false, {}, {}, {}, {}, {}, {}});
    m_peer.addApplication(tree);
    const auto tab = m_reader.readActiveTab(window(QStringLiteral("New Tab - Chromium")), generousDeadline);
    ASSERT_TRUE(tab.has_value()) << outcome(tab);
    EXPECT_EQ(tab->address, pageOne);
}

TEST_F(AtSpiWithPeerTest, AWindowThatEmbedsNoPageYetIsNotReady)
{
    FakeAccessibilityPeer::Tree tree =
        FakeAccessibilityPeer::chromiumShaped(QStringLiteral("Page One - Chromium"), QStringLiteral("Page One"), pageOne);
    tree[QStringLiteral("/org/a11y/atspi/accessible/1")].embeds.reset();
    m_peer.addApplication(tree);
    const auto tab = m_reader.readActiveTab(window(QStringLiteral("Page One - Chromium")), generousDeadline);
    ASSERT_FALSE(tab.has_value());
    EXPECT_EQ(tab.error().kind, Kind::pageNotReady);
    EXPECT_EQ(tab.error().message, QStringLiteral("Browser did not return an active tab URL"));
}

TEST_F(AtSpiWithPeerTest, AnswersOfTheWrongTypeAreNotRead)
{
    const QString windowPath = QStringLiteral("/org/a11y/atspi/accessible/1");
    const QString pagePath = QStringLiteral("/org/a11y/atspi/accessible/2");
    struct Case {
        const char *label;
        QString path;
        QString method;
        Kind kind;
    };
    const Case cases[] = {
        {"the application's windows", QString::fromLatin1(FakeAccessibilityPeer::rootPath), QStringLiteral("GetChildren"), Kind::noWindow},
        {"a window's role", windowPath, QStringLiteral("GetRole"), Kind::noWindow},
        {"a window's relations", windowPath, QStringLiteral("GetRelationSet"), Kind::pageNotReady},
        {"the page's attributes", pagePath, QStringLiteral("GetAttributes"), Kind::pageNotReady},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        FakeAccessibilityPeer::Tree tree =
            FakeAccessibilityPeer::firefoxShaped(QStringLiteral("Page One — Mozilla Firefox"), QStringLiteral("Page One"), pageOne);
        tree[c.path].garbledMethods = {c.method};
        const QString busName = m_peer.addApplication(tree);
        const auto tab = m_reader.readActiveTab(window(QStringLiteral("Page One — Mozilla Firefox")), generousDeadline);
        ASSERT_FALSE(tab.has_value());
        EXPECT_EQ(tab.error().kind, c.kind) << outcome(tab);
        m_peer.removeApplication(busName);
    }
}

// A window that names no process (a native Wayland window) is looked for among the applications whose
// process is its app, and there by its title: two windows of two such applications are told apart, and
// the process is the one whose window has the title.
TEST_F(AtSpiWithPeerTest, AWindowWithoutAProcessIsFoundByItsAppAndTitle)
{
    m_peer.addApplication(
        FakeAccessibilityPeer::firefoxShaped(QStringLiteral("Page One — Mozilla Firefox"), QStringLiteral("Page One"), pageOne));
    m_peer.addApplication(
        FakeAccessibilityPeer::firefoxShaped(QStringLiteral("Page Two — Mozilla Firefox"), QStringLiteral("Page Two"), pageTwo));
    for (const auto &[title, address] : {std::pair{QStringLiteral("Page Two — Mozilla Firefox"), pageTwo},
                                         std::pair{QStringLiteral("Page One — Mozilla Firefox"), pageOne}}) {
        SCOPED_TRACE(title.toStdString());
        const auto tab = m_reader.readActiveTab(windowOfApp(thisProgram(), title), generousDeadline);
        ASSERT_TRUE(tab.has_value()) << outcome(tab);
        EXPECT_EQ(tab->address, address);
    }
    EXPECT_TRUE(m_reader.probe(windowOfApp(thisProgram(), QString()), generousDeadline).has_value());
    const auto process = m_reader.processOf(windowOfApp(thisProgram(), QStringLiteral("Page Two — Mozilla Firefox")),
                                            generousDeadline);
    ASSERT_TRUE(process.has_value()) << outcome(process);
    EXPECT_EQ(*process, thisProcessPid());

    const auto lookup =
        m_reader.processOf(windowOfApp(thisProgram(), QStringLiteral("Page Three — Mozilla Firefox")), generousDeadline);
    ASSERT_FALSE(lookup.has_value());
    EXPECT_EQ(lookup.error().kind, Kind::noWindow) << outcome(lookup);
    const auto untitled = m_reader.readActiveTab(windowOfApp(thisProgram(), QStringLiteral("Page Three — Mozilla Firefox")),
                                                 generousDeadline);
    ASSERT_FALSE(untitled.has_value());
    EXPECT_EQ(untitled.error().kind, Kind::noWindow) << outcome(untitled);
    // No application's process is that app.
    const auto otherApp =
        m_reader.processOf(windowOfApp(QStringLiteral("chromium"), QStringLiteral("Page One — Mozilla Firefox")), generousDeadline);
    ASSERT_FALSE(otherApp.has_value());
    EXPECT_EQ(otherApp.error().kind, Kind::notJoined) << outcome(otherApp);
    const auto stranger = m_reader.probe(windowOfApp(QStringLiteral("chromium"), QString()), generousDeadline);
    ASSERT_FALSE(stranger.has_value());
    EXPECT_EQ(stranger.error().kind, Kind::notJoined);
}

TEST_F(AtSpiWithPeerTest, ABrowserThatNeverAnswersIsLeftAtTheDeadline)
{
    FakeAccessibilityPeer::Tree tree =
        FakeAccessibilityPeer::firefoxShaped(QStringLiteral("Page One — Mozilla Firefox"), QStringLiteral("Page One"), pageOne);
    tree[QStringLiteral("/org/a11y/atspi/accessible/1")].silentMethods = {QStringLiteral("GetRelationSet")};
    m_peer.addApplication(tree);

    QElapsedTimer timer;
    timer.start();
    const auto tab = m_reader.readActiveTab(window(QStringLiteral("Page One — Mozilla Firefox")), deadline);
    const qint64 waited = timer.elapsed();
    ASSERT_FALSE(tab.has_value());
    EXPECT_EQ(tab.error().kind, Kind::timedOut) << outcome(tab);
    EXPECT_EQ(tab.error().message, QStringLiteral("The browser did not answer within 150 ms"));
    // D-Bus waits 25 s by default; the read gave up near its own deadline.
    EXPECT_LT(waited, 3000);
}

TEST_F(AtSpiWithPeerTest, ProcessesOffTheBusAndTheSwitch)
{
    m_peer.addApplication(
        FakeAccessibilityPeer::firefoxShaped(QStringLiteral("Page One — Mozilla Firefox"), QStringLiteral("Page One"), pageOne));
    EXPECT_TRUE(m_reader.isAvailable());
    EXPECT_TRUE(m_reader.isSwitchOn());
    EXPECT_TRUE(m_reader.probe(browserProcess(thisProcessPid()), generousDeadline).has_value());

    const auto stranger = m_reader.probe(browserProcess(thisProcessPid() + 100000), generousDeadline);
    ASSERT_FALSE(stranger.has_value());
    EXPECT_EQ(stranger.error().kind, Kind::notJoined);

    // Another program turns the switch off: reads stop before any browser is asked.
    QSignalSpy turned(&m_reader, &BrowserAccessibility::switchChanged);
    m_peer.setSwitch(false);
    ASSERT_TRUE(turned.wait());
    EXPECT_EQ(turned.first().first(), QVariant(false));
    const int callsBefore = int(m_peer.calls().size());
    const auto off = m_reader.readActiveTab(window(QStringLiteral("Page One — Mozilla Firefox")), generousDeadline);
    ASSERT_FALSE(off.has_value());
    EXPECT_EQ(off.error().kind, Kind::switchedOff);
    EXPECT_EQ(m_peer.calls().size(), callsBefore);

    // Turned on by us: the whole session hears it.
    EXPECT_TRUE(m_reader.setSwitchOn(true));
    EXPECT_TRUE(m_peer.isSwitchOn());
    EXPECT_TRUE(m_reader.isSwitchOn());
    EXPECT_TRUE(m_reader.readActiveTab(window(QStringLiteral("Page One — Mozilla Firefox")), generousDeadline).has_value());
}

TEST_F(AtSpiWithPeerTest, ABrowserThatJoinsOrLeavesLaterIsAnnounced)
{
    // Nothing has joined yet: the first ask finds no one, and listens from then on.
    const auto before = m_reader.probe(browserProcess(thisProcessPid()), generousDeadline);
    ASSERT_FALSE(before.has_value());
    EXPECT_EQ(before.error().kind, Kind::notJoined);

    QSignalSpy changed(&m_reader, &BrowserAccessibility::applicationsChanged);
    const QString browser = m_peer.addApplication(
        FakeAccessibilityPeer::firefoxShaped(QStringLiteral("Page One — Mozilla Firefox"), QStringLiteral("Page One"), pageOne));
    ASSERT_TRUE(changed.wait());
    EXPECT_TRUE(m_reader.probe(browserProcess(thisProcessPid()), generousDeadline).has_value()) << "joined";

    m_peer.removeApplication(browser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.size() == 2; }));
    const auto after = m_reader.probe(browserProcess(thisProcessPid()), generousDeadline);
    ASSERT_FALSE(after.has_value());
    EXPECT_EQ(after.error().kind, Kind::notJoined);
}

TEST_F(AtSpiWithPeerTest, AProcessStartedWithAccessibilityOffOrInASandboxIsToldApart)
{
    struct Case {
        const char *label;
        const char *variable;
        const char *value;
        Kind kind;
    };
    const Case cases[] = {
        {"Chromium switched off", "ACCESSIBILITY_ENABLED", "0", Kind::turnedOffByEnvironment},
        {"Gecko switched off", "GNOME_ACCESSIBILITY", "0", Kind::turnedOffByEnvironment},
        {"Flatpak", "FLATPAK_ID", "org.mozilla.firefox", Kind::sandboxed},
        {"nothing said", "LANG", "C", Kind::notJoined},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        ASSERT_TRUE(process.waitForStarted());
        // A process counts as started as it becomes the new program, a moment before the system shows
        // its environment.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return environmentHolds(process.processId(), QByteArray(c.variable) + '=' + QByteArray(c.value));
        }));
        const auto probe = m_reader.probe(browserProcess(qint32(process.processId())), generousDeadline);
        ASSERT_FALSE(probe.has_value());
        EXPECT_EQ(probe.error().kind, c.kind) << outcome(probe);
        process.kill();
        process.waitForFinished();
    }
}

TEST_F(AtSpiBrowserAccessibilityTest, WithoutAnAccessibilityServiceNothingIsAvailable)
{
    EXPECT_FALSE(m_reader.isAvailable());
    EXPECT_FALSE(m_reader.isSwitchOn());
    EXPECT_FALSE(m_reader.setSwitchOn(true));
    const auto tab = m_reader.readActiveTab(window(QStringLiteral("Page One - Chromium")), generousDeadline);
    ASSERT_FALSE(tab.has_value());
    EXPECT_EQ(tab.error().kind, Kind::busUnavailable);
}

TEST_F(AtSpiBrowserAccessibilityTest, OnceTheSwitchIsTurnedOnJoiningBrowsersAreHeardWithoutARead)
{
    struct Case {
        const char *label;
        bool byUs;
    };
    for (const Case c : {Case{"turned on here", true}, Case{"turned on by another program", false}}) {
        SCOPED_TRACE(c.label);
        AtSpiBrowserAccessibility reader(QDBusConnection::sessionBus());
        FakeAccessibilityPeer peer(false);
        ASSERT_TRUE(peer.isValid());
        EXPECT_FALSE(reader.isSwitchOn());
        QSignalSpy turned(&reader, &BrowserAccessibility::switchChanged);
        if (c.byUs) {
            ASSERT_TRUE(reader.setSwitchOn(true));
        } else {
            peer.setSwitch(true);
            ASSERT_TRUE(turned.wait());
        }
        QSignalSpy changed(&reader, &BrowserAccessibility::applicationsChanged);
        peer.addApplication(FakeAccessibilityPeer::firefoxShaped(QStringLiteral("Page One — Mozilla Firefox"),
                                                                 QStringLiteral("Page One"), pageOne));
        EXPECT_TRUE(changed.wait());
    }
}

TEST_F(AtSpiBrowserAccessibilityTest, ASwitchThatIsOffIsTurnedOnForTheSession)
{
    FakeAccessibilityPeer peer(false);
    ASSERT_TRUE(peer.isValid());
    peer.addApplication(
        FakeAccessibilityPeer::firefoxShaped(QStringLiteral("Page One — Mozilla Firefox"), QStringLiteral("Page One"), pageOne));
    EXPECT_TRUE(m_reader.isAvailable());
    EXPECT_FALSE(m_reader.isSwitchOn());
    const auto off = m_reader.probe(browserProcess(thisProcessPid()), generousDeadline);
    ASSERT_FALSE(off.has_value());
    EXPECT_EQ(off.error().kind, Kind::switchedOff);

    QSignalSpy turned(&m_reader, &BrowserAccessibility::switchChanged);
    EXPECT_TRUE(m_reader.setSwitchOn(true));
    EXPECT_TRUE(peer.isSwitchOn());
    ASSERT_EQ(turned.size(), 1);
    EXPECT_EQ(turned.first().first(), QVariant(true));
    EXPECT_TRUE(m_reader.probe(browserProcess(thisProcessPid()), generousDeadline).has_value());
}
