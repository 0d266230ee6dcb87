#include "support/FakeKWin.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>

#include <utility>

namespace tallowmark {

namespace {

const QString kwinConnectionName = QStringLiteral("fake-kwin");

} // namespace

FakeKWin::FakeKWin(Layout layout, Window active)
    : m_layout(layout)
    , m_active(std::move(active))
{
    m_thread.start();
    moveToThread(&m_thread);
    QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), kwinConnectionName);
    m_valid = bus.isConnected() && bus.registerObject(QStringLiteral("/Scripting"), this, QDBusConnection::ExportAllSlots)
        && bus.interface()->registerService(QStringLiteral("org.kde.KWin")).value()
            == QDBusConnectionInterface::ServiceRegistered;
}

FakeKWin::~FakeKWin()
{
    QDBusConnection::disconnectFromBus(kwinConnectionName);
    m_thread.quit();
    m_thread.wait();
}

QStringList FakeKWin::loaded() const
{
    QMutexLocker locker(&m_mutex);
    return m_loaded;
}

QStringList FakeKWin::ran() const
{
    QMutexLocker locker(&m_mutex);
    return m_ran;
}

QStringList FakeKWin::unloaded() const
{
    QMutexLocker locker(&m_mutex);
    return m_unloaded;
}

QString FakeKWin::scriptText() const
{
    QMutexLocker locker(&m_mutex);
    return m_scriptText;
}

void FakeKWin::preload(const QString &pluginName)
{
    QMutexLocker locker(&m_mutex);
    m_stillLoaded.append(pluginName);
}

int FakeKWin::loadScript(const QString &path, const QString &pluginName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(file.readAll());
    QMutexLocker locker(&m_mutex);
    // As KWin: a name already loaded is refused.
    if (m_stillLoaded.contains(pluginName))
        return -1;
    m_stillLoaded.append(pluginName);
    m_loaded.append(pluginName);
    m_scriptText = text;
    m_pendingPlugin = pluginName;
    const auto value = [&text](const QString &name) {
        const QRegularExpression line(QStringLiteral("var %1 = \"([^\"]*)\";").arg(name));
        return line.match(text).captured(1);
    };
    m_service = value(QStringLiteral("tallowmarkService"));
    m_path = value(QStringLiteral("tallowmarkPath"));
    m_interface = value(QStringLiteral("tallowmarkInterface"));
    const int id = m_nextId++;
    const QString objectPath = m_layout == Layout::plasma6 ? QStringLiteral("/Scripting/Script%1").arg(id)
                                                           : QStringLiteral("/%1").arg(id);
    QDBusConnection(kwinConnectionName).registerObject(objectPath, new FakeKWinScript(*this, id, this),
                                                   QDBusConnection::ExportAllSlots);
    return id;
}

bool FakeKWin::unloadScript(const QString &pluginName)
{
    QMutexLocker locker(&m_mutex);
    m_unloaded.append(pluginName);
    if (pluginName == m_pendingPlugin)
        m_running = false;
    return m_stillLoaded.removeAll(pluginName) > 0;
}

bool FakeKWin::isScriptLoaded(const QString &pluginName)
{
    QMutexLocker locker(&m_mutex);
    if (m_stalls) {
        setDelayedReply(true);
        m_stalled.append(message());
        return false;
    }
    return m_stillLoaded.contains(pluginName);
}

void FakeKWin::stall()
{
    QMutexLocker locker(&m_mutex);
    m_stalls = true;
}

void FakeKWin::answerStalled()
{
    QMutexLocker locker(&m_mutex);
    m_stalls = false;
    for (const QDBusMessage &question : std::exchange(m_stalled, {}))
        QDBusConnection(kwinConnectionName).send(question.createReply(QVariant(false)));
}

int FakeKWin::unanswered() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_stalled.size());
}

void FakeKWin::start()
{
    run(m_nextId - 1);
}

void FakeKWin::run(int)
{
    Window active;
    {
        QMutexLocker locker(&m_mutex);
        m_ran.append(m_pendingPlugin);
        m_running = true;
        active = m_active;
    }
    // The script tells the window active when it starts.
    tell(QStringLiteral("WindowActivated"), {active.desktopFileName, active.resourceClass, active.caption, active.pid});
}

void FakeKWin::stop(int id)
{
    // Gone once the call is answered, as KWin deletes the object later.
    const QString objectPath = m_layout == Layout::plasma6 ? QStringLiteral("/Scripting/Script%1").arg(id) : QStringLiteral("/%1").arg(id);
    QMetaObject::invokeMethod(
        this, [objectPath] { QDBusConnection(kwinConnectionName).unregisterObject(objectPath); }, Qt::QueuedConnection);
    QMutexLocker locker(&m_mutex);
    if (id != m_nextId - 1)
        return;
    m_unloaded.append(m_pendingPlugin);
    m_running = false;
    m_stillLoaded.removeAll(m_pendingPlugin);
}

void FakeKWin::activate(const Window &window)
{
    {
        QMutexLocker locker(&m_mutex);
        m_active = window;
    }
    tell(QStringLiteral("WindowActivated"), {window.desktopFileName, window.resourceClass, window.caption, window.pid});
}

void FakeKWin::changeCaption(const QString &caption)
{
    {
        QMutexLocker locker(&m_mutex);
        m_active.caption = caption;
    }
    tell(QStringLiteral("CaptionChanged"), {caption});
}

void FakeKWin::tell(const QString &method, const QStringList &arguments)
{
    QString service;
    QString path;
    QString interface;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_running)
            return;
        service = m_service;
        path = m_path;
        interface = m_interface;
    }
    // As the script's callDBus: sent, not waited for.
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    for (const QString &argument : arguments)
        call << argument;
    QDBusConnection(kwinConnectionName).send(call);
}

} // namespace tallowmark

#include "moc_FakeKWin.cpp"
