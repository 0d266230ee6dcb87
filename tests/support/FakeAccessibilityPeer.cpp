#include "support/FakeAccessibilityPeer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QThread>
#include <QUuid>

// The wire types of the accessibility protocol, written here on their own so that the fake does
// not share the reader's decoding.
namespace {

struct WireReference {
    QString service;
    QDBusObjectPath path;
};

struct WireRelation {
    uint type = 0;
    QList<WireReference> targets;
};

struct WireExtents {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

} // namespace

Q_DECLARE_METATYPE(WireReference)
Q_DECLARE_METATYPE(WireRelation)
Q_DECLARE_METATYPE(WireExtents)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const WireReference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, WireReference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const WireRelation &relation)
{
    argument.beginStructure();
    argument << relation.type << relation.targets;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, WireRelation &relation)
{
    argument.beginStructure();
    argument >> relation.type >> relation.targets;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const WireExtents &extents)
{
    argument.beginStructure();
    argument << extents.x << extents.y << extents.width << extents.height;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, WireExtents &extents)
{
    argument.beginStructure();
    argument >> extents.x >> extents.y >> extents.width >> extents.height;
    argument.endStructure();
    return argument;
}

void registerWireTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<WireReference>();
        qDBusRegisterMetaType<QList<WireReference>>();
        qDBusRegisterMetaType<WireRelation>();
        qDBusRegisterMetaType<QList<WireRelation>>();
        qDBusRegisterMetaType<WireExtents>();
        qDBusRegisterMetaType<QList<uint>>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        return true;
    }();
    Q_UNUSED(registered);
}

const QString busPath = QStringLiteral("/org/a11y/bus");
const QString accessiblePrefix = QStringLiteral("/org/a11y/atspi/accessible");
const QString registryPath = QStringLiteral("/org/a11y/atspi/registry");

QDBusMessage switchChangedSignal(bool on)
{
    QDBusMessage changed = QDBusMessage::createSignal(busPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("PropertiesChanged"));
    changed.setArguments({QStringLiteral("org.a11y.Status"), QVariantMap{{QStringLiteral("IsEnabled"), on}}, QStringList()});
    return changed;
}

// The registry's word that an application embedded itself or left, as at-spi2-core sends it.
QDBusMessage registryChildrenChangedSignal(const QString &change, const QString &busName)
{
    QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/a11y/atspi/accessible/root"),
                                                      QStringLiteral("org.a11y.atspi.Event.Object"),
                                                      QStringLiteral("ChildrenChanged"));
    const WireReference application{busName, QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    changed.setArguments({change, 0, 0, QVariant::fromValue(QDBusVariant(QVariant::fromValue(application))), QVariantMap()});
    return changed;
}

// Takes the objects off a connection before leaving the bus. Qt 6.4 gives each incoming call a
// reference to its connection, taken on the bus thread after checking that one is left: a call
// that arrives as the last reference goes elsewhere revives the connection already queued for
// deletion, and it is deleted twice (a crash on the bus thread). With nothing left to call, no
// call takes a reference.
void leaveBus(const QString &connectionName, const QStringList &paths)
{
    {
        QDBusConnection connection(connectionName);
        for (const QString &path : paths)
            connection.unregisterObject(path);
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

} // namespace

namespace tallowmark {

struct FakeAccessibilityPeer::Private {
    mutable QMutex mutex;
    bool switchOn = true;
    QMap<QString, Tree> trees;          // by bus name
    QMap<QString, QString> connections; // bus name -> connection name
    QStringList calls;
    QStringList registeredEvents;
    QThread thread;
    QString serviceConnection;
    QList<QObject *> objects;

    void record(const QDBusMessage &message)
    {
        QMutexLocker lock(&mutex);
        calls.append(message.interface() + QLatin1Char('.') + message.member() + QLatin1Char(' ') + message.path());
    }

    QList<WireReference> registryChildren() const
    {
        QMutexLocker lock(&mutex);
        QList<WireReference> references;
        for (auto it = trees.cbegin(); it != trees.cend(); ++it)
            references.append({it.key(), QDBusObjectPath(QString::fromLatin1(rootPath))});
        return references;
    }
};

namespace {

// org.a11y.Bus with its switch, and the registry's root.
class ServiceObject final : public QDBusVirtualObject {
public:
    explicit ServiceObject(FakeAccessibilityPeer::Private &peer, QString address)
        : m_peer(peer)
        , m_address(std::move(address))
    {
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    FakeAccessibilityPeer::Private &m_peer;
    QString m_address;
};

// Every object of one application, answering from its tree.
class ApplicationObject final : public QDBusVirtualObject {
public:
    ApplicationObject(FakeAccessibilityPeer::Private &peer, QString busName)
        : m_peer(peer)
        , m_busName(std::move(busName))
    {
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    FakeAccessibilityPeer::Private &m_peer;
    QString m_busName;
};

} // namespace

bool ServiceObject::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    m_peer.record(message);
    const QString member = message.member();
    if (message.path() == busPath) {
        if (member == QLatin1String("GetAddress"))
            return connection.send(message.createReply(m_address));
        const QList<QVariant> arguments = message.arguments();
        if (member == QLatin1String("Get") && arguments.value(1).toString() == QLatin1String("IsEnabled")) {
            QMutexLocker lock(&m_peer.mutex);
            return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(m_peer.switchOn))));
        }
        if (member == QLatin1String("Set") && arguments.value(1).toString() == QLatin1String("IsEnabled")) {
            const bool on = qvariant_cast<QDBusVariant>(arguments.value(2)).variant().toBool();
            {
                QMutexLocker lock(&m_peer.mutex);
                m_peer.switchOn = on;
            }
            connection.send(message.createReply());
            return connection.send(switchChangedSignal(on));
        }
    } else if (message.path() == QLatin1String(FakeAccessibilityPeer::rootPath) && member == QLatin1String("GetChildren")) {
        return connection.send(message.createReply(QVariant::fromValue(m_peer.registryChildren())));
    } else if (message.path() == registryPath && (member == QLatin1String("RegisterEvent") || member == QLatin1String("DeregisterEvent"))) {
        {
            QMutexLocker lock(&m_peer.mutex);
            const QString event = message.arguments().value(0).toString();
            if (member == QLatin1String("RegisterEvent"))
                m_peer.registeredEvents.append(event);
            else
                m_peer.registeredEvents.removeOne(event);
        }
        return connection.send(message.createReply());
    }
    return connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
}

bool ApplicationObject::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    m_peer.record(message);
    const QString member = message.member();
    const QString property = message.arguments().value(1).toString();
    FakeAccessibilityPeer::Node node;
    {
        QMutexLocker lock(&m_peer.mutex);
        const FakeAccessibilityPeer::Tree tree = m_peer.trees.value(m_busName);
        if (!tree.contains(message.path()))
            return connection.send(message.createErrorReply(QDBusError::UnknownObject, message.path()));
        node = tree.value(message.path());
    }
    if (node.silentMethods.contains(member))
        return true; // never answered
    const auto reply = [&](const QVariant &value) { return connection.send(message.createReply(value)); };
    if (node.garbledMethods.contains(member))
        return reply(QStringLiteral("garbled"));
    if (member == QLatin1String("GetChildren")) {
        QList<WireReference> children;
        for (const QString &path : node.children)
            children.append({m_busName, QDBusObjectPath(path)});
        return reply(QVariant::fromValue(children));
    }
    if (member == QLatin1String("GetRole"))
        return reply(QVariant::fromValue(node.role));
    if (member == QLatin1String("GetState"))
        return reply(QVariant::fromValue(QList<uint>{node.active ? 0x43000102u : 0x43000100u, 0u}));
    if (member == QLatin1String("Get") && property == QLatin1String("Name"))
        return reply(QVariant::fromValue(QDBusVariant(node.name)));
    if (member == QLatin1String("GetExtents")) {
        const QRect r = node.extents;
        return reply(QVariant::fromValue(WireExtents{r.x(), r.y(), r.width(), r.height()}));
    }
    if (member == QLatin1String("GetRelationSet")) {
        QList<WireRelation> relations;
        if (message.path() != QLatin1String(FakeAccessibilityPeer::rootPath))
            relations.append({7, {{m_busName, QDBusObjectPath(QString::fromLatin1(FakeAccessibilityPeer::rootPath))}}});
        if (node.embeds)
            relations.append({13, {{m_busName, QDBusObjectPath(*node.embeds)}}});
        return reply(QVariant::fromValue(relations));
    }
    if (member == QLatin1String("GetAttributes") && message.interface() == QLatin1String("org.a11y.atspi.Document"))
        return reply(QVariant::fromValue(node.documentAttributes));
    return connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
}

FakeAccessibilityPeer::FakeAccessibilityPeer(bool switchOn)
    : d(std::make_unique<Private>())
{
    registerWireTypes();
    d->switchOn = switchOn;
    d->thread.start();
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    d->serviceConnection = QStringLiteral("fake-a11y-service-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDBusConnection connection = QDBusConnection::connectToBus(address, d->serviceConnection);
    if (!connection.isConnected())
        return;
    auto *object = new ServiceObject(*d, address);
    object->moveToThread(&d->thread);
    d->objects.append(object);
    // Registered from the thread the object answers in.
    QMetaObject::invokeMethod(
        object,
        [&] {
            connection.registerVirtualObject(busPath, object, QDBusConnection::SingleNode);
            connection.registerVirtualObject(QString::fromLatin1(rootPath), object, QDBusConnection::SingleNode);
            connection.registerVirtualObject(registryPath, object, QDBusConnection::SingleNode);
        },
        Qt::BlockingQueuedConnection);
    connection.interface()->registerService(QStringLiteral("org.a11y.Bus"));
    connection.interface()->registerService(QStringLiteral("org.a11y.atspi.Registry"));
}

FakeAccessibilityPeer::~FakeAccessibilityPeer()
{
    const QStringList names = d->connections.keys();
    for (const QString &name : names)
        removeApplication(name);
    leaveBus(d->serviceConnection, {busPath, QString::fromLatin1(rootPath), registryPath});
    d->thread.quit();
    d->thread.wait();
    qDeleteAll(d->objects);
}

bool FakeAccessibilityPeer::isValid() const
{
    return QDBusConnection(d->serviceConnection).isConnected();
}

QString FakeAccessibilityPeer::addApplication(const Tree &tree)
{
    const QString connectionName = QStringLiteral("fake-a11y-app-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDBusConnection connection = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), connectionName);
    const QString busName = connection.baseService();
    {
        QMutexLocker lock(&d->mutex);
        d->trees.insert(busName, tree);
        d->connections.insert(busName, connectionName);
    }
    auto *object = new ApplicationObject(*d, busName);
    object->moveToThread(&d->thread);
    d->objects.append(object);
    QMetaObject::invokeMethod(
        object, [&] { connection.registerVirtualObject(accessiblePrefix, object, QDBusConnection::SubPath); },
        Qt::BlockingQueuedConnection);
    QDBusConnection(d->serviceConnection).send(registryChildrenChangedSignal(QStringLiteral("add"), busName));
    return busName;
}

void FakeAccessibilityPeer::removeApplication(const QString &busName)
{
    QString connectionName;
    {
        QMutexLocker lock(&d->mutex);
        d->trees.remove(busName);
        connectionName = d->connections.take(busName);
    }
    if (connectionName.isEmpty())
        return;
    leaveBus(connectionName, {accessiblePrefix});
    QDBusConnection(d->serviceConnection).send(registryChildrenChangedSignal(QStringLiteral("remove"), busName));
}

void FakeAccessibilityPeer::setSwitch(bool on)
{
    {
        QMutexLocker lock(&d->mutex);
        d->switchOn = on;
    }
    QDBusConnection(d->serviceConnection).send(switchChangedSignal(on));
}

bool FakeAccessibilityPeer::isSwitchOn() const
{
    QMutexLocker lock(&d->mutex);
    return d->switchOn;
}

QStringList FakeAccessibilityPeer::registeredEvents() const
{
    QMutexLocker lock(&d->mutex);
    return d->registeredEvents;
}

void FakeAccessibilityPeer::sendEvent(const QString &busName, const QString &path, const QString &interface,
                                      const QString &member, const QString &detail, int detail1, const QVariant &anyData)
{
    QString connectionName;
    {
        QMutexLocker lock(&d->mutex);
        connectionName = d->connections.value(busName);
    }
    QDBusMessage event = QDBusMessage::createSignal(path, interface, member);
    event.setArguments({detail, detail1, 0, QVariant::fromValue(QDBusVariant(anyData)), QVariantMap()});
    QDBusConnection(connectionName).send(event);
}

void FakeAccessibilityPeer::setName(const QString &busName, const QString &path, const QString &name)
{
    QMutexLocker lock(&d->mutex);
    auto tree = d->trees.find(busName);
    if (tree != d->trees.end() && tree->contains(path))
        (*tree)[path].name = name;
}

void FakeAccessibilityPeer::setActive(const QString &busName, const QString &path, bool active)
{
    QMutexLocker lock(&d->mutex);
    auto tree = d->trees.find(busName);
    if (tree != d->trees.end() && tree->contains(path))
        (*tree)[path].active = active;
}

void FakeAccessibilityPeer::setGarbledMethods(const QString &busName, const QString &path, const QStringList &methods)
{
    QMutexLocker lock(&d->mutex);
    auto tree = d->trees.find(busName);
    if (tree != d->trees.end() && tree->contains(path))
        (*tree)[path].garbledMethods = methods;
}

void FakeAccessibilityPeer::setSilentMethods(const QString &busName, const QString &path, const QStringList &methods)
{
    QMutexLocker lock(&d->mutex);
    auto tree = d->trees.find(busName);
    if (tree != d->trees.end() && tree->contains(path))
        (*tree)[path].silentMethods = methods;
}

QStringList FakeAccessibilityPeer::calls() const
{
    QMutexLocker lock(&d->mutex);
    return d->calls;
}

FakeAccessibilityPeer::Tree FakeAccessibilityPeer::firefoxShaped(const QString &windowTitle, const QString &pageTitle,
                                                                  const QString &address)
{
    const QString frame = accessiblePrefix + QStringLiteral("/1");
    const QString page = accessiblePrefix + QStringLiteral("/2");
    Tree tree;
    tree.insert(QString::fromLatin1(rootPath), Node{75, QStringLiteral("Firefox"), false, {}, {frame}, {}, {}, {}, {}});
    tree.insert(frame, Node{23, windowTitle, true, QRect(639, 103, 1280, 972), {page}, page, {}, {}, {}});
    tree.insert(page, Node{95, pageTitle, false, QRect(639, 180, 1280, 895), {}, {},
                           {{QStringLiteral("MimeType"), QStringLiteral("text/html")}, {QStringLiteral("DocURL"), address}}, {}, {}});
    return tree;
}

FakeAccessibilityPeer::Tree FakeAccessibilityPeer::chromiumShaped(const QString &frameName, const QString &pageTitle,
                                                                   const QString &address, bool active)
{
    const QString window = accessiblePrefix + QStringLiteral("/1");
    const QString popupA = accessiblePrefix + QStringLiteral("/2");
    const QString popupB = accessiblePrefix + QStringLiteral("/3");
    const QString page = accessiblePrefix + QStringLiteral("/4");
    Tree tree;
    tree.insert(QString::fromLatin1(rootPath), Node{75, QStringLiteral("Chromium"), false, {}, {window, popupA, popupB}, {}, {}, {}, {}});
    tree.insert(window, Node{23, frameName, active, QRect(10, 10, 945, 1060), {page}, page, {}, {}, {}});
    tree.insert(popupA, Node{23, QString(), false, QRect(113, 35, 775, 88), {}, {}, {}, {}, {}});
    tree.insert(popupB, Node{23, QString(), false, QRect(113, 35, 775, 89), {}, {}, {}, {}, {}});
    tree.insert(page, Node{95, pageTitle, false, QRect(10, 90, 945, 980), {}, {},
                           {{QStringLiteral("URI"), address}, {QStringLiteral("Title"), pageTitle},
                            {QStringLiteral("MimeType"), QStringLiteral("text/html")}, {QStringLiteral("DocType"), QStringLiteral("html")}},
                           {}, {}});
    return tree;
}

} // namespace tallowmark
