#include "support/FakeGlobalShortcutsPortal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QMutexLocker>

namespace tallowmark {

namespace {

const QString shortcutsConnectionName = QStringLiteral("fake-global-shortcuts-portal");
const QString shortcutsService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString shortcutsPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// The portal's object paths name the caller: its unique name without the colon, dots as underscores.
QString senderPart(QString sender)
{
    return sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
}

} // namespace

FakeGlobalShortcutsPortal::FakeGlobalShortcutsPortal(uint bindResponse)
    : m_bindResponse(bindResponse)
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    m_thread.start();
    moveToThread(&m_thread);
    QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), shortcutsConnectionName);
    m_valid = bus.isConnected()
        && bus.registerObject(shortcutsPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
        && bus.interface()->registerService(shortcutsService).value() == QDBusConnectionInterface::ServiceRegistered;
}

FakeGlobalShortcutsPortal::~FakeGlobalShortcutsPortal()
{
    QDBusConnection::disconnectFromBus(shortcutsConnectionName);
    m_thread.quit();
    m_thread.wait();
}

QList<PortalShortcut> FakeGlobalShortcutsPortal::boundShortcuts() const
{
    QMutexLocker locker(&m_mutex);
    return m_bound;
}

int FakeGlobalShortcutsPortal::bindCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_bindCount;
}

QString FakeGlobalShortcutsPortal::sessionHandle() const
{
    QMutexLocker locker(&m_mutex);
    return m_session;
}

QDBusObjectPath FakeGlobalShortcutsPortal::answer(const QVariantMap &options, uint response, const QVariantMap &results,
                                                  bool holdable)
{
    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/") + senderPart(message().service())
        + QLatin1Char('/') + options.value(QStringLiteral("handle_token")).toString();
    // The Response follows the call's return, as from a portal that asks the user first.
    QDBusMessage signal = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                     QStringLiteral("Response"));
    signal << response << results;
    if (holdable) {
        QMutexLocker locker(&m_mutex);
        if (m_holding) {
            m_held.append(signal);
            return QDBusObjectPath(request);
        }
    }
    QMetaObject::invokeMethod(
        this, [signal] { QDBusConnection(shortcutsConnectionName).send(signal); }, Qt::QueuedConnection);
    return QDBusObjectPath(request);
}

QDBusObjectPath FakeGlobalShortcutsPortal::CreateSession(const QVariantMap &options)
{
    const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/") + senderPart(message().service())
        + QLatin1Char('/') + options.value(QStringLiteral("session_handle_token")).toString();
    {
        QMutexLocker locker(&m_mutex);
        m_session = session;
    }
    return answer(options, 0, {{QStringLiteral("session_handle"), session}});
}

QDBusObjectPath FakeGlobalShortcutsPortal::BindShortcuts(const QDBusObjectPath &session, const QList<PortalShortcut> &bound,
                                                         const QString &, const QVariantMap &options)
{
    uint response = 2;
    {
        QMutexLocker locker(&m_mutex);
        ++m_bindCount;
        if (session.path() == m_session) {
            m_bound = bound;
            response = m_bindResponse;
        }
    }
    return answer(options, response, {}, true);
}

void FakeGlobalShortcutsPortal::press(const QString &id, const QString &session)
{
    QDBusMessage signal = QDBusMessage::createSignal(shortcutsPath, shortcutsInterface, QStringLiteral("Activated"));
    signal << QVariant::fromValue(QDBusObjectPath(session.isEmpty() ? sessionHandle() : session)) << id
           << qulonglong(1234) << QVariantMap();
    QDBusConnection(shortcutsConnectionName).send(signal);
}

void FakeGlobalShortcutsPortal::setBindResponse(uint response)
{
    QMutexLocker locker(&m_mutex);
    m_bindResponse = response;
}

void FakeGlobalShortcutsPortal::holdBindAnswers()
{
    QMutexLocker locker(&m_mutex);
    m_holding = true;
}

void FakeGlobalShortcutsPortal::releaseBindAnswers()
{
    QList<QDBusMessage> held;
    {
        QMutexLocker locker(&m_mutex);
        m_holding = false;
        held.swap(m_held);
    }
    for (const QDBusMessage &signal : held)
        QDBusConnection(shortcutsConnectionName).send(signal);
}

} // namespace tallowmark

#include "moc_FakeGlobalShortcutsPortal.cpp"
