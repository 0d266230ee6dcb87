#include "support/FakeDesktopPortal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTest>

namespace tallowmark {

namespace {

const QString connectionName = QStringLiteral("fake-desktop-portal");
const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");

} // namespace

FakeDesktopPortal::FakeDesktopPortal()
{
    QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), connectionName);
    m_valid = bus.isConnected() && bus.registerObject(path, this, QDBusConnection::ExportAllSlots)
        && bus.interface()->registerService(service).value() == QDBusConnectionInterface::ServiceRegistered;
}

FakeDesktopPortal::~FakeDesktopPortal()
{
    QDBusConnection::disconnectFromBus(connectionName);
}

QDBusConnection FakeDesktopPortal::connection() const
{
    return QDBusConnection(connectionName);
}

void FakeDesktopPortal::setSetting(const QString &group, const QString &key, const QVariant &value, Wrapping wrapping)
{
    m_answers.insert({group, key}, wrapping == Wrapping::once ? QDBusVariant(value)
                                                              : QDBusVariant(QVariant::fromValue(QDBusVariant(value))));
}

void FakeDesktopPortal::clearSettings()
{
    m_answers.clear();
}

void FakeDesktopPortal::changeSetting(const QString &group, const QString &key, const QVariant &value)
{
    setSetting(group, key, value);
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    connection().send(signal);
}

bool FakeDesktopPortal::roundTrip(const QDBusConnection &client)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    call << QStringLiteral("test") << QStringLiteral("round-trip");
    QDBusPendingCallWatcher watcher(client.asyncCall(call));
    bool answered = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&answered] { answered = true; });
    return QTest::qWaitFor([&answered] { return answered; });
}

QDBusVariant FakeDesktopPortal::Read(const QString &group, const QString &key)
{
    const auto answer = m_answers.constFind({group, key});
    if (answer == m_answers.cend()) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
        return {};
    }
    return *answer;
}

} // namespace tallowmark

#include "moc_FakeDesktopPortal.cpp"
