#include "platform/linux/wayland/KWinActiveWindow.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QUuid>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <utility>

namespace tallowmark {

namespace {

const QString kwinService = QStringLiteral("org.kde.KWin");
const QString scriptingPath = QStringLiteral("/Scripting");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
const QString scriptInterface = QStringLiteral("org.kde.kwin.Script");
const QString scriptFileName = QStringLiteral("kwin-active-window.js");
// KWin answers at once; one that does not is treated as absent.
constexpr int callTimeoutMs = 2000;

// Plasma 6 names the window's signal windowActivated and the window activeWindow; Plasma 5
// clientActivated and activeClient. Every value goes as text, whatever type the engine gives it.
constexpr const char *scriptTemplate = R"(// Written by TallowMark: tells it which window has the keyboard. Unloaded when TallowMark quits.
var tallowmarkService = "%1";
var tallowmarkPath = "%2";
var tallowmarkInterface = "%3";
var tallowmarkWindow = null;

function tallowmarkText(value) {
    return value === undefined || value === null ? "" : "" + value;
}

function tallowmarkCaptionChanged() {
    if (tallowmarkWindow)
        callDBus(tallowmarkService, tallowmarkPath, tallowmarkInterface, "CaptionChanged",
                 tallowmarkText(tallowmarkWindow.caption));
}

function tallowmarkActivated(window) {
    if (tallowmarkWindow && tallowmarkWindow.captionChanged)
        tallowmarkWindow.captionChanged.disconnect(tallowmarkCaptionChanged);
    tallowmarkWindow = window ? window : null;
    if (tallowmarkWindow && tallowmarkWindow.captionChanged)
        tallowmarkWindow.captionChanged.connect(tallowmarkCaptionChanged);
    callDBus(tallowmarkService, tallowmarkPath, tallowmarkInterface, "WindowActivated",
             window ? tallowmarkText(window.desktopFileName) : "", window ? tallowmarkText(window.resourceClass) : "",
             window ? tallowmarkText(window.caption) : "", window ? tallowmarkText(window.pid) : "");
}

if (workspace.windowActivated) {
    workspace.windowActivated.connect(tallowmarkActivated);
    tallowmarkActivated(workspace.activeWindow);
} else {
    workspace.clientActivated.connect(tallowmarkActivated);
    tallowmarkActivated(workspace.activeClient);
}
)";

QDBusMessage scriptingCall(const QString &method, const QList<QVariant> &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kwinService, scriptingPath, scriptingInterface, method);
    message.setArguments(arguments);
    return message;
}

bool isReply(const QDBusMessage &answer)
{
    return answer.type() == QDBusMessage::ReplyMessage;
}

bool writeScript(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

// What the monitoring connection receives: copies of calls to KWin's unloadScript that name our
// script, and of calls that stop a loaded script (by its object's path). It is no object of ours and
// answers nothing (a monitor may send nothing): it takes every path, so none is answered for it.
class KWinActiveWindow::UnloadWatch final : public QDBusVirtualObject {
public:
    // heard: given the path of a script stopped, or nothing for our script unloaded by its name.
    UnloadWatch(QString ownName, std::function<void(std::optional<QString> stoppedPath)> heard)
        : m_ownName(std::move(ownName))
        , m_heard(std::move(heard))
    {
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        // Our own unload (at quit, or of an earlier run's script) is no news.
        if (message.type() != QDBusMessage::MethodCallMessage || message.service() == m_ownName)
            return true;
        if (message.interface() == scriptingInterface && message.member() == QLatin1String("unloadScript")
            && message.arguments().value(0).toString() == QLatin1String(pluginName))
            m_heard(std::nullopt);
        else if (message.interface() == scriptInterface && message.member() == QLatin1String("stop"))
            m_heard(message.path());
        return true;
    }

private:
    QString m_ownName;
    std::function<void(std::optional<QString>)> m_heard;
};

QString KWinActiveWindow::script(const QString &serviceName)
{
    return QString::fromLatin1(scriptTemplate)
        .arg(serviceName, QString::fromLatin1(objectPath), QStringLiteral("com.tallowmark.app.KWinActiveWindow"));
}

std::unique_ptr<KWinActiveWindow> KWinActiveWindow::start(QDBusConnection bus, const QString &scriptFolder)
{
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kwinService).value())
        return nullptr;
    // The name goes into the script's text: a bus's unique name has nothing else in it.
    static const QRegularExpression uniqueName(QStringLiteral("^:[0-9.]+$"));
    if (!uniqueName.match(bus.baseService()).hasMatch())
        return nullptr;
    if (!QDir().mkpath(scriptFolder))
        return nullptr;
    QFile::setPermissions(scriptFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = QDir(scriptFolder).filePath(scriptFileName);
    if (!writeScript(path, script(bus.baseService())))
        return nullptr;
    std::unique_ptr<KWinActiveWindow> window(new KWinActiveWindow(std::move(bus), path));
    window->watchUnloads();
    window->load();
    return window;
}

KWinActiveWindow::KWinActiveWindow(QDBusConnection bus, QString scriptPath)
    : m_bus(std::move(bus))
    , m_scriptPath(std::move(scriptPath))
    , m_kwinOwner(m_bus.interface()->serviceOwner(kwinService).value())
{
    m_bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
    m_watcher = new QDBusServiceWatcher(kwinService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &newOwner) { kwinOwnerChanged(oldOwner, newOwner); });
    // The process-wide instance is never destroyed: the script goes when the program quits.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            unload();
            QFile::remove(m_scriptPath);
        });
}

KWinActiveWindow::~KWinActiveWindow()
{
    if (!m_unloadWatch.isEmpty())
        leaveWatchConnection(m_unloadWatch);
    unload();
    m_bus.unregisterObject(QString::fromLatin1(objectPath));
    QFile::remove(m_scriptPath);
}

void KWinActiveWindow::watchUnloads()
{
    // A connection of its own that becomes a monitor: it is told of the one call below and wakes for
    // nothing else. Where the bus refuses, the next read of the window in front finds the script gone.
    const QString name = QStringLiteral("tallowmark-kwin-unloads-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDBusConnection monitor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    if (!monitor.isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        return;
    }
    auto watch = std::make_unique<UnloadWatch>(m_bus.baseService(), [this](std::optional<QString> stoppedPath) {
        // Called on the connection's thread: handled on ours.
        QMetaObject::invokeMethod(
            this, [this, stoppedPath] { heardElsewhere(stoppedPath); }, Qt::QueuedConnection);
    });
    if (!monitor.registerVirtualObject(QStringLiteral("/"), watch.get(), QDBusConnection::SubPath)) {
        QDBusConnection::disconnectFromBus(name);
        return;
    }
    QDBusMessage become = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                         QStringLiteral("org.freedesktop.DBus.Monitoring"),
                                                         QStringLiteral("BecomeMonitor"));
    become.setArguments({QStringList{QStringLiteral("type='method_call',path='/Scripting',interface='org.kde.kwin.Scripting',"
                                                    "member='unloadScript',arg0='%1'")
                                         .arg(QString::fromLatin1(pluginName)),
                                     QStringLiteral("type='method_call',interface='org.kde.kwin.Script',member='stop'")},
                         0u});
    if (monitor.call(become, QDBus::Block, callTimeoutMs).type() != QDBusMessage::ReplyMessage) {
        leaveWatchConnection(name);
        return;
    }
    m_unloadWatch = name;
    m_unloadWatchObject = std::move(watch);
}

void KWinActiveWindow::leaveWatchConnection(const QString &name)
{
    // Qt 6.4 gives each message it delivers a reference to its connection, taken on the bus thread
    // after checking that one is left: a call arriving as the last reference goes revives the
    // connection already queued for deletion, which is then deleted twice. With nothing registered,
    // no call takes a reference.
    QDBusConnection(name).unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    QDBusConnection::disconnectFromBus(name);
}

void KWinActiveWindow::heardElsewhere(const std::optional<QString> &stoppedPath)
{
    // A stopped script is ours when its object is the one KWin gave our load (Plasma 6 keeps it under
    // /Scripting, Plasma 5 at the root).
    if (stoppedPath
        && (!m_scriptId
            || (*stoppedPath != QStringLiteral("/Scripting/Script%1").arg(*m_scriptId)
                && *stoppedPath != QStringLiteral("/%1").arg(*m_scriptId))))
        return;
    unloadedElsewhere();
}

void KWinActiveWindow::unloadedElsewhere()
{
    // An unload before the script ran, or while it is being loaded, is answered for by the load.
    if (!m_running)
        return;
    m_loaded = false;
    m_running = false;
    m_activated.reset();
    emit activatedChanged();
    load();
}

// Each step asks KWin without waiting for it: a KWin that is slow or stuck never holds up the
// program, which tells no window in front until the script runs.
void KWinActiveWindow::ask(const QDBusMessage &call, std::function<void(const QDBusMessage &answer)> then)
{
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    const int loading = m_loading;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, loading, then = std::move(then)] {
        watcher->deleteLater();
        // A KWin that went away or came back meanwhile is loaded anew; this answer is of the old one.
        if (loading == m_loading)
            then(watcher->reply());
    });
}

void KWinActiveWindow::load()
{
    ++m_loading;
    const QString plugin = QString::fromLatin1(pluginName);
    // A script of an earlier run that ended without unloading it calls a name that is gone: replaced.
    ask(scriptingCall(QStringLiteral("isScriptLoaded"), {plugin}), [this, plugin](const QDBusMessage &loaded) {
        if (isReply(loaded) && loaded.arguments().value(0).toBool())
            m_bus.asyncCall(scriptingCall(QStringLiteral("unloadScript"), {plugin}), callTimeoutMs);
        // Loaded from now on as far as unloading goes: KWin takes the calls in the order sent.
        m_loaded = true;
        ask(scriptingCall(QStringLiteral("loadScript"), {m_scriptPath, plugin}), [this](const QDBusMessage &answer) {
            const int id = isReply(answer) ? answer.arguments().value(0).toInt() : -1;
            if (id < 0) {
                m_loaded = false;
                return;
            }
            m_scriptId = id;
            // Plasma 6 keeps the loaded script under /Scripting, Plasma 5 at the root; either way the
            // scripting object can start every script loaded and not yet running.
            run({QDBusMessage::createMethodCall(kwinService, QStringLiteral("/Scripting/Script%1").arg(id), scriptInterface,
                                                QStringLiteral("run")),
                 QDBusMessage::createMethodCall(kwinService, QStringLiteral("/%1").arg(id), scriptInterface,
                                                QStringLiteral("run")),
                 scriptingCall(QStringLiteral("start"), {})});
        });
    });
}

// The first of these calls that KWin answers runs the script; none: it is unloaded again.
void KWinActiveWindow::run(QList<QDBusMessage> calls)
{
    if (calls.isEmpty()) {
        m_loaded = false;
        m_bus.asyncCall(scriptingCall(QStringLiteral("unloadScript"), {QString::fromLatin1(pluginName)}), callTimeoutMs);
        return;
    }
    const QDBusMessage call = calls.takeFirst();
    ask(call, [this, calls](const QDBusMessage &answer) {
        if (!isReply(answer)) {
            run(calls);
            return;
        }
        m_running = true;
        emit activatedChanged();
    });
}

bool KWinActiveWindow::isListening() const
{
    return m_running;
}

void KWinActiveWindow::confirmListening()
{
    // Only a script known to run can have been taken away; one being loaded is answered for by the load.
    if (!m_running || m_confirming == m_loading)
        return;
    m_confirming = m_loading;
    ask(scriptingCall(QStringLiteral("isScriptLoaded"), {QString::fromLatin1(pluginName)}), [this](const QDBusMessage &answer) {
        m_confirming.reset();
        // A KWin that does not answer is left as it is: its script may well run.
        if (!isReply(answer) || answer.arguments().value(0).toBool() || !m_running)
            return;
        // Unloaded by another program: what it told is over, and nothing tells the window in front
        // until the script runs again.
        unloadedElsewhere();
    });
}

void KWinActiveWindow::unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    m_bus.call(scriptingCall(QStringLiteral("unloadScript"), {QString::fromLatin1(pluginName)}), QDBus::Block,
               callTimeoutMs);
}

std::optional<WaylandToplevel> KWinActiveWindow::activated() const
{
    return m_activated;
}

bool KWinActiveWindow::callerIsKWin()
{
    if (calledFromDBus() && !m_kwinOwner.isEmpty() && message().service() == m_kwinOwner)
        return true;
    if (calledFromDBus())
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only KWin tells TallowMark the active window."));
    return false;
}

void KWinActiveWindow::WindowActivated(const QString &desktopFileName, const QString &resourceClass,
                                       const QString &caption, const QString &)
{
    if (!callerIsKWin())
        return;
    // The process id is not used: a native window is resolved from its app id and title alone,
    // as from the compositor's toplevel list.
    std::optional<WaylandToplevel> front;
    if (!desktopFileName.isEmpty() || !resourceClass.isEmpty() || !caption.isEmpty())
        front = WaylandToplevel{desktopFileName.isEmpty() ? resourceClass : desktopFileName, caption};
    if (front == m_activated)
        return;
    m_activated = std::move(front);
    emit activatedChanged();
}

void KWinActiveWindow::CaptionChanged(const QString &caption)
{
    if (!callerIsKWin() || !m_activated || m_activated->title == caption)
        return;
    m_activated->title = caption;
    emit activatedTitleChanged();
}

void KWinActiveWindow::kwinOwnerChanged(const QString &oldOwner, const QString &newOwner)
{
    // Only a change of the owner we know counts (not one from before we started).
    if (newOwner == m_kwinOwner || (newOwner.isEmpty() && oldOwner != m_kwinOwner))
        return;
    m_kwinOwner = newOwner;
    // The script lived in the KWin that went away: nothing tells the window in front until a new
    // one runs it again.
    ++m_loading;
    m_loaded = false;
    const bool wasListening = std::exchange(m_running, false);
    if (m_activated || wasListening) {
        m_activated.reset();
        emit activatedChanged();
    }
    if (!newOwner.isEmpty())
        load();
}

} // namespace tallowmark

#include "moc_KWinActiveWindow.cpp"
