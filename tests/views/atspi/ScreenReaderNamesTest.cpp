// The card and a settings page as a screen reader reads them: over AT-SPI, from the bridge Qt
// serves on the accessibility bus (tests/support/with-accessibility-bus starts the desktop's bus
// launcher on a private session bus). Every control a user can act on must carry a name.
#include "core/UtcDateTime.h"
#include "platform/linux/AtSpiCalls.h"
#include "settings/GeneralSettingsView.h"
#include "settings/SettingsView.h"
#include "support/AnsweringWait.h"
#include "support/QtPrinters.h"
#include "views/ImageCache.h"
#include "views/QuickCardView.h"
#include "views/ViewEnvironment.h"
#include "views/ViewTestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <memory>

using namespace tallowmark;

namespace {

const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
// The roles of controls a user acts on.
const QStringList actionableRoles{QStringLiteral("push button"), QStringLiteral("toggle button"),
                                  QStringLiteral("check box"),   QStringLiteral("radio button"),
                                  QStringLiteral("page tab"),    QStringLiteral("list item"),
                                  QStringLiteral("menu item"),   QStringLiteral("slider"),
                                  QStringLiteral("link")};
constexpr uint showingState = 25;
constexpr int callTimeoutMs = 5000;
constexpr int readBudgetMs = 30000;

struct Node {
    QString role;
    QString name;
    bool showing = false;
};

// A reader of our own process's tree on its own connection. It runs on a worker thread: the
// bridge answers on the main thread, which must keep turning meanwhile.
class TreeReader {
public:
    explicit TreeReader(const QString &address)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("screen-reader")))
    {
    }
    ~TreeReader() { QDBusConnection::disconnectFromBus(QStringLiteral("screen-reader")); }

    bool isConnected() const { return m_bus.isConnected(); }

    // Every node below the application roots that answer on the bus.
    QList<Node> read()
    {
        QList<Node> nodes;
        const QStringList names = m_bus.interface()->registeredServiceNames().value();
        for (const QString &service : names) {
            if (!service.startsWith(QLatin1Char(':')) || service == m_bus.baseService())
                continue;
            QDBusMessage children = call(service, rootPath, QStringLiteral("GetChildren"));
            if (children.type() != QDBusMessage::ReplyMessage)
                continue;
            walk(service, rootPath, nodes, 0);
        }
        return nodes;
    }

private:
    QDBusMessage call(const QString &service, const QString &path, const QString &method)
    {
        return m_bus.call(QDBusMessage::createMethodCall(service, path, accessibleInterface, method), QDBus::Block,
                          callTimeoutMs);
    }

    void walk(const QString &service, const QString &path, QList<Node> &nodes, int depth)
    {
        if (depth > 40 || nodes.size() > 3000)
            return;
        Node node;
        const QDBusMessage role = call(service, path, QStringLiteral("GetRoleName"));
        if (role.type() == QDBusMessage::ReplyMessage && !role.arguments().isEmpty())
            node.role = role.arguments().first().toString();
        QDBusMessage nameCall = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                               QStringLiteral("Get"));
        nameCall << accessibleInterface << QStringLiteral("Name");
        const QDBusMessage name = m_bus.call(nameCall, QDBus::Block, callTimeoutMs);
        if (name.type() == QDBusMessage::ReplyMessage && !name.arguments().isEmpty())
            node.name = AtSpiCalls::unwrapped(name.arguments().first()).toString();
        const QDBusMessage state = call(service, path, QStringLiteral("GetState"));
        if (state.type() == QDBusMessage::ReplyMessage && !state.arguments().isEmpty())
            node.showing = (AtSpiCalls::firstStateWord(state.arguments().first()) >> showingState) & 1U;
        if (path != rootPath)
            nodes.append(node);
        const QDBusMessage children = call(service, path, QStringLiteral("GetChildren"));
        if (children.type() != QDBusMessage::ReplyMessage || children.arguments().isEmpty())
            return;
        for (const AtSpiReference &child : AtSpiCalls::references(children.arguments().first(), 500))
            walk(child.service.isEmpty() ? service : child.service, child.path, nodes, depth + 1);
    }

    QDBusConnection m_bus;
};

QString describe(const QList<Node> &nodes)
{
    QStringList lines;
    for (const Node &node : nodes)
        lines.append(node.role + QStringLiteral(" \"") + node.name + QStringLiteral("\"")
                     + (node.showing ? QString() : QStringLiteral(" (hidden)")));
    return lines.join(QLatin1Char('\n'));
}

class ScreenReaderNamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ViewEnvironment::setMotionEnabled(false);
        // Where a screen reader finds the accessibility bus: from the launcher on the session bus.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
            QDBus::Block, callTimeoutMs);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << "needs tests/support/with-accessibility-bus";
        m_address = reply.arguments().value(0).toString();
        ASSERT_FALSE(m_address.isEmpty());
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    }

    // Reads the tree until every expected name shows (the bridge answers once the windows are
    // mapped), then once more; the last read is returned.
    QList<Node> readUntil(const QStringList &expected)
    {
        QList<Node> nodes;
        const auto complete = [&] {
            for (const QString &name : expected) {
                if (!std::ranges::any_of(nodes, [&](const Node &node) { return node.showing && node.name == name; }))
                    return false;
            }
            return true;
        };
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < readBudgetMs) {
            QFuture<QList<Node>> read = QtConcurrent::run([address = m_address] {
                TreeReader reader(address);
                return reader.isConnected() ? reader.read() : QList<Node>{};
            });
            // The bridge answers from this thread: keep it turning while the reader waits.
            EXPECT_TRUE(waitAnswering([&] { return read.isFinished(); }, readBudgetMs));
            nodes = read.result();
            if (complete())
                return nodes;
        }
        ADD_FAILURE() << "never read all of " << expected.join(QStringLiteral(", ")).toStdString() << " in\n"
                      << describe(nodes).toStdString();
        return nodes;
    }

    static void expectEveryControlNamed(const QList<Node> &nodes)
    {
        int controls = 0;
        for (const Node &node : nodes) {
            if (!node.showing || !actionableRoles.contains(node.role))
                continue;
            ++controls;
            EXPECT_FALSE(node.name.trimmed().isEmpty()) << "a " << node.role.toStdString() << " without a name in\n"
                                                        << describe(nodes).toStdString();
        }
        EXPECT_GT(controls, 5) << describe(nodes).toStdString();
    }

    static bool has(const QList<Node> &nodes, const QString &role, const QString &name)
    {
        return std::ranges::any_of(nodes, [&](const Node &node) { return node.role == role && node.name == name; });
    }

    QString m_address;
};

} // namespace

TEST_F(ScreenReaderNamesTest, EveryControlOfTheCardHasAName)
{
    ImageCache images;
    QuickCardView::Props props;
    props.context.contextType = AppContextType::project;
    props.context.contextKey = QStringLiteral("project:garden-shed");
    props.context.displayTitle = QStringLiteral("garden-shed");
    props.contextPillText = QStringLiteral("Project");
    props.savingContextTitle = QStringLiteral("garden-shed");
    props.placeholder = QStringLiteral("Write…");
    props.selectedTab = QuickCardTab::tasks;
    props.recentItems = {item(QStringLiteral("1"), NoteType::task, QStringLiteral("Order the hinges")),
                         item(QStringLiteral("2"), NoteType::task, QStringLiteral("Paint the door"))};
    props.now = utcDateTime(QDate(2025, 1, 1), QTime(10, 5));
    QStringList selected;
    QuickCardView::Callbacks callbacks;
    callbacks.onSelectTab = [&](QuickCardTab tab) { selected.append(rawValue(tab)); };
    QuickCardView card(images, props, callbacks);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));

    const QList<Node> nodes = readUntil({QStringLiteral("Notes"), QStringLiteral("Order the hinges")});
    expectEveryControlNamed(nodes);
    for (const char *tab : {"Notes", "Links", "Tasks", "Media"})
        EXPECT_TRUE(has(nodes, QStringLiteral("page tab"), QString::fromLatin1(tab))) << tab;
    // A task row reads as a check box: done or open is its state.
    EXPECT_TRUE(has(nodes, QStringLiteral("check box"), QStringLiteral("Paint the door")));
    EXPECT_TRUE(has(nodes, QStringLiteral("push button"), QStringLiteral("Close")));
    EXPECT_TRUE(has(nodes, QStringLiteral("push button"), QStringLiteral("Options")));
}

TEST_F(ScreenReaderNamesTest, EveryControlOfTheGeneralPageAndTheSidebarHasAName)
{
    SettingsView::Props frame;
    frame.selectedSection = SettingsSection::general;
    SettingsView window(frame, {});
    window.resize(900, 640);
    window.setPage(new GeneralSettingsView({false, true, QStringLiteral("Off"),
                                            QStringLiteral("TallowMark launches only when you open it."),
                                            QStringLiteral("TallowMark 0.1.0 (1)"), std::nullopt, {}},
                                           {}));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QList<Node> nodes = readUntil({QStringLiteral("Launch at login"), QStringLiteral("Permissions")});
    expectEveryControlNamed(nodes);
    EXPECT_TRUE(has(nodes, QStringLiteral("check box"), QStringLiteral("Launch at login"))) << describe(nodes).toStdString();
    // The sidebar's rows switch the page: tabs of a tab list.
    for (const char *row : {"General", "Triggers", "Permissions", "Appearance", "Data", "About"})
        EXPECT_TRUE(has(nodes, QStringLiteral("page tab"), QString::fromLatin1(row))) << row;
}
