#include "support/AccessibilitySessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcessEnvironment>
#include <QTest>
#include <QUuid>

namespace tallowmark {

AccessibilitySessionBus::AccessibilitySessionBus()
{
    if (!m_home.isValid())
        return;
    // The services it starts (the accessibility bus, the settings store behind the switch) keep their
    // files in the bus's own home and their settings in memory.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
    if (!QTest::qWaitFor([&] { return m_daemon.canReadLine() || m_daemon.state() == QProcess::NotRunning; }, 10000)
        || !m_daemon.canReadLine())
        return;
    const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();

    const QString name = QStringLiteral("accessibility-session-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool on = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        // The first call starts the accessibility bus's launcher, which takes a while on a loaded machine.
        QDBusMessage turn = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        turn.setArguments({QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(true))});
        on = bus.isConnected() && bus.call(turn, QDBus::Block, 60000).type() == QDBusMessage::ReplyMessage;
    }
    QDBusConnection::disconnectFromBus(name);
    if (on)
        m_address = address;
}

AccessibilitySessionBus::~AccessibilitySessionBus()
{
    // The services it started end as their bus goes.
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

} // namespace tallowmark
