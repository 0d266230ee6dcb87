#include "support/AccessibleTree.h"

#include "platform/linux/AtSpiCalls.h"
#include "support/AnsweringWait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTest>
#include <QtConcurrent>

#include <algorithm>

namespace tallowmark::AccessibleTree {

namespace {

const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
constexpr int callTimeoutMs = 5000;
constexpr int readBudgetMs = 30000;

// The roles of controls a user acts on.
const QSet<QString> actionableRoles{QStringLiteral("push button"), QStringLiteral("toggle button"),
                                    QStringLiteral("check box"),   QStringLiteral("radio button"),
                                    QStringLiteral("page tab"),    QStringLiteral("list item"),
                                    QStringLiteral("menu item"),   QStringLiteral("slider"),
                                    QStringLiteral("link"),        QStringLiteral("combo box"),
                                    QStringLiteral("spin button")};
const QSet<QString> textFieldRoles{QStringLiteral("text"), QStringLiteral("entry"), QStringLiteral("password text")};
// Containers a screen reader passes through without a word while they have no name of their own:
// what lies in them is heard as lying in the next named object above.
const QSet<QString> silentContainerRoles{QStringLiteral("filler"), QStringLiteral("panel"),
                                         QStringLiteral("unknown"), QStringLiteral("redundant object"),
                                         QStringLiteral("scroll pane"), QStringLiteral("viewport"),
                                         QStringLiteral("section")};

// Both words of a state set: the bits past 31 (checkable) lie in the second.
quint64 stateWords(const QVariant &value)
{
    const QVariant plain = AtSpiCalls::unwrapped(value);
    if (!plain.canConvert<QDBusArgument>())
        return AtSpiCalls::firstStateWord(value);
    const QDBusArgument argument = plain.value<QDBusArgument>();
    QList<uint> words;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint word = 0;
        argument >> word;
        words.append(word);
    }
    argument.endArray();
    return quint64(words.value(0)) | (quint64(words.value(1)) << 32);
}

// A reader of our own process's tree on its own connection.
class TreeReader {
public:
    explicit TreeReader(const QString &address)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("tree-reader")))
    {
    }
    ~TreeReader() { QDBusConnection::disconnectFromBus(QStringLiteral("tree-reader")); }

    bool isConnected() const { return m_bus.isConnected(); }

    QList<AccessibleNode> read()
    {
        QList<AccessibleNode> nodes;
        const QStringList names = m_bus.interface()->registeredServiceNames().value();
        for (const QString &service : names) {
            if (!service.startsWith(QLatin1Char(':')) || service == m_bus.baseService())
                continue;
            const QDBusMessage children = call(service, rootPath, QStringLiteral("GetChildren"));
            if (children.type() != QDBusMessage::ReplyMessage)
                continue;
            walk(service, rootPath, nodes, -1, 0);
            // The bridge may answer on more than one connection of this process: one tree is enough.
            if (!nodes.isEmpty())
                break;
        }
        return nodes;
    }

private:
    QVariant property(const QString &service, const QString &path, const QString &interface, const QString &name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << interface << name;
        const QDBusMessage reply = m_bus.call(get, QDBus::Block, callTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return AtSpiCalls::unwrapped(reply.arguments().first());
    }

    QDBusMessage call(const QString &service, const QString &path, const QString &method)
    {
        return m_bus.call(QDBusMessage::createMethodCall(service, path, accessibleInterface, method), QDBus::Block,
                          callTimeoutMs);
    }

    void walk(const QString &service, const QString &path, QList<AccessibleNode> &nodes, int parent, int depth)
    {
        if (depth > 40 || nodes.size() > 5000)
            return;
        int self = parent;
        if (path != rootPath) {
            AccessibleNode node;
            node.parent = parent;
            const QDBusMessage role = call(service, path, QStringLiteral("GetRoleName"));
            if (role.type() == QDBusMessage::ReplyMessage && !role.arguments().isEmpty())
                node.role = role.arguments().first().toString();
            QDBusMessage nameCall = QDBusMessage::createMethodCall(
                service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            nameCall << accessibleInterface << QStringLiteral("Name");
            const QDBusMessage name = m_bus.call(nameCall, QDBus::Block, callTimeoutMs);
            if (name.type() == QDBusMessage::ReplyMessage && !name.arguments().isEmpty())
                node.name = AtSpiCalls::unwrapped(name.arguments().first()).toString();
            const QDBusMessage state = call(service, path, QStringLiteral("GetState"));
            if (state.type() == QDBusMessage::ReplyMessage && !state.arguments().isEmpty())
                node.states = stateWords(state.arguments().first());
            node.description = property(service, path, accessibleInterface, QStringLiteral("Description")).toString();
            if (node.role == QStringLiteral("slider")) {
                const QVariant value = property(service, path, QStringLiteral("org.a11y.atspi.Value"), QStringLiteral("CurrentValue"));
                if (value.isValid())
                    node.value = value.toDouble();
            }
            self = int(nodes.size());
            nodes.append(node);
        }
        const QDBusMessage children = call(service, path, QStringLiteral("GetChildren"));
        if (children.type() != QDBusMessage::ReplyMessage || children.arguments().isEmpty())
            return;
        for (const AtSpiReference &child : AtSpiCalls::references(children.arguments().first(), 500))
            walk(child.service.isEmpty() ? service : child.service, child.path, nodes, self, depth + 1);
    }

    QDBusConnection m_bus;
};

bool showing(const AccessibleNode &node)
{
    return node.has(AccessibleState::showing);
}

QString line(const AccessibleNode &node)
{
    return node.role + QStringLiteral(" \"") + node.name + QLatin1Char('"');
}

// The object a screen reader names as the place of this one: the next ancestor that is not a
// silent container.
int place(const QList<AccessibleNode> &nodes, int index)
{
    int at = nodes[index].parent;
    while (at >= 0 && nodes[at].name.trimmed().isEmpty() && silentContainerRoles.contains(nodes[at].role))
        at = nodes[at].parent;
    return at;
}

} // namespace

QString busAddress()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, callTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : QString();
}

QList<AccessibleNode> readUntil(const QString &address, const QStringList &expected)
{
    QList<AccessibleNode> nodes;
    const auto complete = [&] {
        return std::ranges::all_of(expected, [&](const QString &name) {
            return std::ranges::any_of(nodes, [&](const AccessibleNode &node) { return showing(node) && node.name == name; });
        });
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < readBudgetMs) {
        QFuture<QList<AccessibleNode>> read = QtConcurrent::run([address] {
            TreeReader reader(address);
            return reader.isConnected() ? reader.read() : QList<AccessibleNode>{};
        });
        // The bridge answers from this thread: keep it turning while the reader waits.
        if (!waitAnswering([&] { return read.isFinished(); }, readBudgetMs))
            return {};
        nodes = read.result();
        if (complete())
            return nodes;
    }
    return nodes;
}

QStringList faults(const QList<AccessibleNode> &nodes, const AccessibleExpectations &expected)
{
    QStringList found;
    QHash<int, QHash<QString, int>> namesByPlace;
    for (int index = 0; index < nodes.size(); ++index) {
        const AccessibleNode &node = nodes[index];
        if (!showing(node))
            continue;
        const bool actionable = actionableRoles.contains(node.role);
        const bool focusable = node.has(AccessibleState::focusable);
        const bool named = !node.name.trimmed().isEmpty();
        if (textFieldRoles.contains(node.role) && node.has(AccessibleState::editable) && !named)
            found.append(QStringLiteral("a text field without a label: ") + line(node));
        else if ((actionable || focusable) && !named)
            found.append(QStringLiteral("nameless: ") + line(node) + QStringLiteral(" in ") + line(nodes.value(place(nodes, index))));
        // Rows of a list may repeat what the user wrote; controls may not repeat each other.
        if ((actionable || focusable) && named && node.role != QStringLiteral("list item")) {
            int &count = namesByPlace[place(nodes, index)][node.name];
            if (++count == 2)
                found.append(QStringLiteral("two controls named \"") + node.name + QStringLiteral("\" in ")
                             + line(nodes.value(place(nodes, index))));
        }
        if (node.role == QStringLiteral("page tab list")) {
            int selected = 0;
            for (const AccessibleNode &child : nodes) {
                if (&child - nodes.data() > index && child.parent == index && child.role == QStringLiteral("page tab")
                    && child.has(AccessibleState::selected))
                    ++selected;
            }
            if (selected != 1)
                found.append(line(node) + QStringLiteral(" with ") + QString::number(selected) + QStringLiteral(" selected tabs"));
        }
        if (node.role == QStringLiteral("slider") && !node.value)
            found.append(QStringLiteral("a slider without a value: ") + line(node));
    }
    // Radio buttons side by side are one choice: exactly one holds.
    QHash<int, QPair<int, int>> radiosByParent; // parent: shown, checked
    for (const AccessibleNode &node : nodes) {
        if (showing(node) && node.role == QStringLiteral("radio button")) {
            auto &counts = radiosByParent[node.parent];
            ++counts.first;
            counts.second += node.has(AccessibleState::checked) ? 1 : 0;
        }
    }
    for (auto group = radiosByParent.cbegin(); group != radiosByParent.cend(); ++group) {
        if (group->second != 1)
            found.append(QStringLiteral("a choice of ") + QString::number(group->first) + QStringLiteral(" radio buttons with ")
                         + QString::number(group->second) + QStringLiteral(" checked in ") + line(nodes.value(group.key())));
    }
    const auto shownNamed = [&](const QString &name) -> const AccessibleNode * {
        const auto at = std::ranges::find_if(nodes, [&](const AccessibleNode &node) { return showing(node) && node.name == name; });
        return at == nodes.end() ? nullptr : &*at;
    };
    for (const auto &[name, checked] : expected.checkables) {
        const AccessibleNode *node = shownNamed(name);
        if (!node)
            found.append(QStringLiteral("not shown: \"") + name + QLatin1Char('"'));
        // Qt's bridge passes the checkable state on from 6.5; before, a checked state is all there is.
        else if (QT_VERSION >= QT_VERSION_CHECK(6, 5, 0) && !node->has(AccessibleState::checkable)
                 && node->role != QStringLiteral("check box") && node->role != QStringLiteral("radio button"))
            found.append(QStringLiteral("cannot be checked: ") + line(*node));
        else if (node->has(AccessibleState::checked) != checked)
            found.append((checked ? QStringLiteral("not checked: ") : QStringLiteral("checked: ")) + line(*node));
    }
    for (const auto &[name, value] : expected.sliderValues) {
        const AccessibleNode *node = shownNamed(name);
        if (!node || node->role != QStringLiteral("slider"))
            found.append(QStringLiteral("no slider \"") + name + QLatin1Char('"'));
        else if (!node->value || !qFuzzyCompare(*node->value + 1, value + 1))
            found.append(QStringLiteral("slider \"") + name + QStringLiteral("\" tells ")
                         + (node->value ? QString::number(*node->value) : QStringLiteral("no value")) + QStringLiteral(", not ")
                         + QString::number(value));
    }
    for (const QString &alert : expected.alerts) {
        const AccessibleNode *node = shownNamed(alert);
        // Qt names the alert role "alert message" (its role number is AT-SPI's alert).
        if (!node || (node->role != QStringLiteral("alert") && node->role != QStringLiteral("alert message")))
            found.append(QStringLiteral("not read as an alert: \"") + alert + QLatin1Char('"')
                         + (node ? QStringLiteral(" (") + node->role + QLatin1Char(')') : QString()));
    }
    qsizetype after = -1;
    for (const QString &name : expected.readingOrder) {
        const auto at = std::find_if(nodes.begin() + (after + 1), nodes.end(),
                                     [&](const AccessibleNode &node) { return showing(node) && node.name == name; });
        if (at == nodes.end()) {
            found.append(QStringLiteral("not read in order: \"") + name + QStringLiteral("\" does not follow ")
                         + (after >= 0 ? QLatin1Char('"') + nodes[after].name + QLatin1Char('"') : QStringLiteral("the start")));
            break;
        }
        after = at - nodes.begin();
    }
    for (const QString &heading : expected.headings) {
        if (!std::ranges::any_of(nodes, [&](const AccessibleNode &node) {
                return showing(node) && node.role == QStringLiteral("heading") && node.name == heading;
            }))
            found.append(QStringLiteral("not read as a heading: \"") + heading + QLatin1Char('"'));
    }
    for (const QString &page : expected.selectedPages) {
        if (!std::ranges::any_of(nodes, [&](const AccessibleNode &node) {
                return showing(node) && node.name == page && node.has(AccessibleState::selected);
            }))
            found.append(QStringLiteral("the page shown is not marked selected: \"") + page + QLatin1Char('"'));
    }
    return found;
}

QString describe(const QList<AccessibleNode> &nodes)
{
    QStringList lines;
    QList<int> depth(nodes.size(), 0);
    for (int index = 0; index < nodes.size(); ++index) {
        const int parent = nodes[index].parent;
        depth[index] = parent >= 0 ? depth[parent] + 1 : 0;
        if (!showing(nodes[index]))
            continue;
        QString flags;
        if (nodes[index].has(AccessibleState::focusable))
            flags += QStringLiteral(" focusable");
        if (nodes[index].has(AccessibleState::focused))
            flags += QStringLiteral(" focused");
        if (nodes[index].has(AccessibleState::selected))
            flags += QStringLiteral(" selected");
        if (nodes[index].has(AccessibleState::checkable))
            flags += QStringLiteral(" checkable");
        if (nodes[index].has(AccessibleState::checked))
            flags += QStringLiteral(" checked");
        if (nodes[index].value)
            flags += QStringLiteral(" value ") + QString::number(*nodes[index].value);
        lines.append(QString(depth[index] * 2, QLatin1Char(' ')) + line(nodes[index]) + flags);
    }
    return lines.join(QLatin1Char('\n'));
}

bool contains(const QList<AccessibleNode> &nodes, const QString &role, const QString &name)
{
    return std::ranges::any_of(nodes, [&](const AccessibleNode &node) { return node.role == role && node.name == name; });
}

} // namespace tallowmark::AccessibleTree
