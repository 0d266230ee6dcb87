#include "platform/linux/wayland/AtSpiActiveWindow.h"

#include "platform/linux/AtSpiCalls.h"

#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <utility>

namespace tallowmark {

using namespace AtSpiCalls;

namespace {

const QString registryPath = QStringLiteral("/org/a11y/atspi/registry");
// The desktop's root, whose children are the applications: the registry announces each that joins.
const QString desktopRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString registryInterface = QStringLiteral("org.a11y.atspi.Registry");
const QString windowEventInterface = QStringLiteral("org.a11y.atspi.Event.Window");

// Applications send only the events someone registered for: these, and no others.
const QStringList registeredEvents = {
    QStringLiteral("window:activate"),
    QStringLiteral("window:deactivate"),
    QStringLiteral("object:state-changed:active"),
    QStringLiteral("object:property-change:accessible-name"),
};

// Roles of objects that are windows of their own (alert, dialog, file chooser, frame, window):
// other objects also have an active state (the active item of a list).
bool isWindowRole(uint role)
{
    return role == 2 || role == 16 || role == 20 || role == 23 || role == 69;
}

constexpr uint activeStateBit = 1u << 1;
// An application's top-level windows asked at most when it joins.
constexpr qsizetype maximumWindowsAsked = 64;

// Names come from other programs: a window name this long is cut.
constexpr qsizetype maximumTitleLength = 4096;
// A desktop with this many windows at once is no desktop; the oldest inactive ones are forgotten.
constexpr qsizetype maximumFrames = 4096;
// Renames are heard from this many windows that have been in front, the most recent.
constexpr qsizetype maximumNamesWatched = 64;

QString boundedTitle(const QString &title)
{
    return title.left(maximumTitleLength);
}

// The event's any_data as text (windows name themselves there), or empty.
QString eventText(const QDBusMessage &message)
{
    const QVariant data = unwrapped(message.arguments().value(3));
    return data.typeId() == QMetaType::QString ? boundedTitle(data.toString()) : QString();
}

// The name a window gives in its own activation, or empty where it gives none: GTK 4 sends "0" in
// its place.
QString activationName(const QDBusMessage &message)
{
    const QString name = eventText(message);
    return name == QLatin1String("0") ? QString() : name;
}

} // namespace

AtSpiActiveWindow::AtSpiActiveWindow(QDBusConnection sessionBus, QList<qint32> ignoredProcesses, QObject *parent)
    : AtSpiActiveWindow(std::move(sessionBus), std::move(ignoredProcesses), Timing{}, parent)
{
}

AtSpiActiveWindow::AtSpiActiveWindow(QDBusConnection sessionBus, QList<qint32> ignoredProcesses, Timing timing,
                                     QObject *parent)
    : AtSpiActiveWindow(std::move(sessionBus), std::move(ignoredProcesses), timing, QStringLiteral("/proc"), parent)
{
}

AtSpiActiveWindow::AtSpiActiveWindow(QDBusConnection sessionBus, QList<qint32> ignoredProcesses, Timing timing,
                                     QString procRoot, QObject *parent)
    : ActiveToplevelSource(parent)
    , m_sessionBus(std::move(sessionBus))
    , m_ignoredProcesses(ignoredProcesses.cbegin(), ignoredProcesses.cend())
    , m_procRoot(std::move(procRoot))
    , m_timing(timing)
    , m_connectionName(QStringLiteral("tallowmark-a11y-front-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_settleTimer(new QTimer(this))
    , m_noneTimer(new QTimer(this))
    , m_askJoinedTimer(new QTimer(this))
{
    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(m_timing.settle);
    connect(m_settleTimer, &QTimer::timeout, this, &AtSpiActiveWindow::decide);
    m_noneTimer->setSingleShot(true);
    // A deactivation is decided at once: the wait starts with it.
    m_noneTimer->setInterval(m_timing.noneAfter);
    connect(m_noneTimer, &QTimer::timeout, this, [this] {
        publish(std::nullopt);
        askRecentlyJoined();
    });
    m_askJoinedTimer->setSingleShot(true);
    m_askJoinedTimer->setInterval(m_timing.askJoinedAgain);
    connect(m_askJoinedTimer, &QTimer::timeout, this, &AtSpiActiveWindow::askRecentlyJoined);

    if (!m_sessionBus.isConnected())
        return;
    m_sessionBus.connect(a11yBusService, a11yBusPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                         SLOT(statusPropertiesChanged(QString, QVariantMap, QStringList)));
    askSwitch();
}

AtSpiActiveWindow::~AtSpiActiveWindow()
{
    disconnectAccessibilityBus();
}

std::optional<WaylandToplevel> AtSpiActiveWindow::activated() const
{
    if (!m_published)
        return std::nullopt;
    return m_published->toplevel;
}

bool AtSpiActiveWindow::isDesktopHelper(qint32 processId, const QString &procRoot)
{
    // GNOME draws X11 windows' frames in a process of their own from GNOME 44 on.
    static const QStringList helpers = {
        QStringLiteral("mutter-x11-frames"), QStringLiteral("gnome-shell"),
        QStringLiteral("kwin_wayland"),      QStringLiteral("kwin_x11"),
    };
    if (processId <= 0)
        return false;
    const QString executable = QFileInfo(QFileInfo(procRoot + QLatin1Char('/') + QString::number(processId)
                                                   + QStringLiteral("/exe")).symLinkTarget()).fileName();
    return helpers.contains(executable);
}

bool AtSpiActiveWindow::isListening() const
{
    return m_switchOn && m_accessibilityBus.has_value();
}

QString AtSpiActiveWindow::keyOf(const QString &sender, const QString &path)
{
    return sender + QLatin1Char('\n') + path;
}

void AtSpiActiveWindow::askSwitch()
{
    const AtSpiDeadline deadline(m_timing.callTimeout * 4);
    auto *watcher = new QDBusPendingCallWatcher(
        getProperty(m_sessionBus, a11yBusService, a11yBusPath, statusInterface, switchProperty, deadline), this);
    const quint64 generation = m_switchGeneration;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // A change announced meanwhile is newer than this answer.
        if (generation != m_switchGeneration || watcher->isError())
            return;
        const QVariant value = unwrapped(watcher->reply().arguments().value(0));
        if (value.typeId() == QMetaType::Bool && value.toBool())
            switchTurned(true);
    });
}

void AtSpiActiveWindow::statusPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    if (interface != statusInterface || !changed.contains(switchProperty))
        return;
    ++m_switchGeneration;
    switchTurned(unwrapped(changed.value(switchProperty)).toBool());
}

void AtSpiActiveWindow::switchTurned(bool on)
{
    if (on == m_switchOn)
        return;
    m_switchOn = on;
    if (!on) {
        disconnectAccessibilityBus();
        publish(std::nullopt);
        emit activatedChanged(); // no longer listening
        return;
    }
    const AtSpiDeadline deadline(m_timing.callTimeout * 4);
    auto *watcher = new QDBusPendingCallWatcher(
        send(m_sessionBus, a11yBusService, a11yBusPath, a11yBusService, QStringLiteral("GetAddress"), {}, deadline), this);
    const quint64 generation = m_switchGeneration;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_switchGeneration || !m_switchOn || watcher->isError())
            return;
        const QVariant address = watcher->reply().arguments().value(0);
        if (address.typeId() == QMetaType::QString)
            connectAccessibilityBus(address.toString());
    });
}

void AtSpiActiveWindow::connectAccessibilityBus(const QString &address)
{
    if (m_accessibilityBus)
        return;
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
        return;
    }
    m_accessibilityBus = bus;
    hearAccessibilityBus(true);
    registerEvents(true);
    ignoreTheShell();
    askApplicationsOnTheService();
    emit activatedChanged(); // listening now
}

void AtSpiActiveWindow::hearAccessibilityBus(bool hear)
{
    const auto hook = [&](const QString &service, const QString &path, const QString &interface, const QString &name,
                          const QStringList &arguments, const char *slot) {
        if (hear)
            m_accessibilityBus->connect(service, path, interface, name, arguments, QString(), this, slot);
        else
            m_accessibilityBus->disconnect(service, path, interface, name, arguments, QString(), this, slot);
    };
    // Each listened kind gets a match rule of its own on the bus, so that nothing else is delivered.
    for (const QString &member : {QStringLiteral("Activate"), QStringLiteral("Deactivate")})
        hook(QString(), QString(), windowEventInterface, member, {}, SLOT(windowEvent(QDBusMessage)));
    hook(QString(), QString(), objectEventInterface, QStringLiteral("StateChanged"), {QStringLiteral("active")},
         SLOT(stateEvent(QDBusMessage)));
    hook(busDriverService, busDriverPath, busDriverService, QStringLiteral("NameOwnerChanged"), {},
         SLOT(accessibilityNameOwnerChanged(QString, QString, QString)));
    hook(registryService, desktopRootPath, objectEventInterface, QStringLiteral("ChildrenChanged"), {QStringLiteral("add")},
         SLOT(applicationJoined(QDBusMessage)));
}

void AtSpiActiveWindow::askApplicationsOnTheService()
{
    const AtSpiDeadline deadline(m_timing.callTimeout);
    auto *watcher = new QDBusPendingCallWatcher(
        send(*m_accessibilityBus, registryService, desktopRootPath, accessibleInterface, QStringLiteral("GetChildren"), {}, deadline),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (watcher->isError() || !m_accessibilityBus)
            return;
        for (const AtSpiReference &application : references(watcher->reply().arguments().value(0), maximumFrames))
            joined(application);
    });
}

void AtSpiActiveWindow::ignoreTheShell()
{
    // The shell's own pop-ups (its Alt+Tab switcher) are windows too, and never the app in front.
    const AtSpiDeadline deadline(m_timing.callTimeout);
    auto *watcher = new QDBusPendingCallWatcher(send(m_sessionBus, busDriverService, busDriverPath, busDriverService,
                                                     QStringLiteral("GetConnectionUnixProcessID"),
                                                     {QStringLiteral("org.gnome.Shell")}, deadline),
                                                this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QVariant pid = watcher->isError() ? QVariant() : watcher->reply().arguments().value(0);
        if (pid.typeId() == QMetaType::UInt && pid.toUInt() > 0)
            m_ignoredProcesses.insert(qint32(pid.toUInt()));
    });
}

void AtSpiActiveWindow::disconnectAccessibilityBus()
{
    if (!m_accessibilityBus)
        return;
    // The registry forgets a listener that leaves the bus; saying so first spares the
    // applications the events meanwhile.
    if (m_accessibilityBus->isConnected())
        registerEvents(false);
    // Qt 6.4 gives each signal it delivers a reference to its connection, taken on the bus thread
    // after checking that one is left: a signal arriving as the last reference goes revives the
    // connection already queued for deletion, which is then deleted twice (a crash). Unheard, no
    // signal takes a reference.
    for (const QString &key : QSet<QString>(m_nameWatchKeys))
        unwatchNameOf(key);
    hearAccessibilityBus(false);
    m_accessibilityBus.reset();
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_frames.clear();
    m_processBySender.clear();
    m_joined.clear();
    m_settleTimer->stop();
    m_noneTimer->stop();
    m_askJoinedTimer->stop();
}

void AtSpiActiveWindow::registerEvents(bool registering)
{
    const QString method = registering ? QStringLiteral("RegisterEvent") : QStringLiteral("DeregisterEvent");
    for (const QString &event : registeredEvents) {
        QDBusMessage call = QDBusMessage::createMethodCall(registryService, registryPath, registryInterface, method);
        call.setArguments({event});
        // Nothing waits for the answer: the registry tells the applications itself.
        m_accessibilityBus->asyncCall(call, int(m_timing.callTimeout.count()));
    }
}

void AtSpiActiveWindow::windowEvent(const QDBusMessage &message)
{
    const bool active = message.member() == QLatin1String("Activate");
    activeChanged(message.service(), message.path(), active, true, active ? activationName(message) : QString());
}

void AtSpiActiveWindow::stateEvent(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.value(0).toString() != QLatin1String("active") || arguments.value(1).typeId() != QMetaType::Int)
        return;
    activeChanged(message.service(), message.path(), arguments.value(1).toInt() != 0, std::nullopt, QString());
}

void AtSpiActiveWindow::nameEvent(const QDBusMessage &message)
{
    if (message.arguments().value(0).toString() != QLatin1String("accessible-name"))
        return;
    const auto frame = m_frames.find(keyOf(message.service(), message.path()));
    if (frame == m_frames.end())
        return;
    frame->title = eventText(message);
    frame->titleCurrent = m_nameWatchKeys.contains(frame.key());
    // The name asked for is known now, unless the answer is awaited to order a pair.
    const bool wasPending = frame->titlePending && !frame->titleOrdersAPair;
    if (wasPending)
        frame->titlePending = false;
    if (m_published && m_published->key == frame.key() && m_published->toplevel.title != frame->title) {
        m_published->toplevel.title = frame->title;
        emit activatedTitleChanged();
    }
    // Its answer will decide nothing, so this does.
    if (wasPending)
        decide();
}

void AtSpiActiveWindow::activeChanged(const QString &sender, const QString &path, bool active,
                                      std::optional<bool> isWindow, const QString &titleHint)
{
    if (sender.isEmpty() || path.isEmpty())
        return;
    const QString key = keyOf(sender, path);
    if (!active && !m_frames.contains(key))
        return; // a window never seen active: nothing to forget
    if (m_frames.size() >= maximumFrames && !m_frames.contains(key)) {
        for (auto it = m_frames.begin(); it != m_frames.end();) {
            if (it->active) {
                ++it;
                continue;
            }
            unwatchNameOf(it.key());
            it = m_frames.erase(it);
        }
        if (m_frames.size() >= maximumFrames)
            return;
    }
    const bool mayBeAPair = active && mayBeLosingTheKeyboard(key);
    Frame &frame = m_frames[key];
    if (isWindow)
        frame.isWindow = isWindow;
    frame.active = active;
    if (active) {
        frame.activatedAt = ++m_activations;
        if (!titleHint.isEmpty()) {
            frame.title = titleHint;
            frame.titleCurrent = m_nameWatchKeys.contains(key);
        }
        if (titleHint.isEmpty() && !mayBeAPair && frame.titleCurrent) {
            // Its renames were heard since its name was known: the name it has, nothing to wait for.
            frame.titlePending = false;
        } else if (titleHint.isEmpty() || mayBeAPair) {
            // Its name may have changed while it was in the background, unheard. An app that is
            // losing the keyboard answers only after the rest of its pair, which it sent first: the
            // answer is awaited even when the activation names the window.
            askTitle(sender, path, mayBeAPair);
        } else {
            // Its activation names it as it is now: nothing to wait for, and a name asked earlier
            // is older.
            frame.titlePending = false;
        }
        askProcess(sender);
        if (!frame.isWindow)
            askRole(sender, path);
    }
    if (mayBeAPair)
        scheduleDecision();
    else
        decide();
}

bool AtSpiActiveWindow::aWindowIsInFront() const
{
    // A window published whose going is not being waited out.
    return m_published && !m_noneTimer->isActive();
}

bool AtSpiActiveWindow::mayBeLosingTheKeyboard(const QString &key) const
{
    if (m_published && m_published->key == key)
        return true;
    return key == m_leftKey && m_leftAt.isValid()
        && m_leftAt.elapsed() < std::chrono::milliseconds(m_timing.leftRecently).count();
}

void AtSpiActiveWindow::askProcess(const QString &sender)
{
    if (m_processBySender.contains(sender))
        return;
    m_processBySender.insert(sender, std::nullopt);
    const AtSpiDeadline deadline(m_timing.callTimeout);
    auto *watcher = new QDBusPendingCallWatcher(send(*m_accessibilityBus, busDriverService, busDriverPath, busDriverService,
                                                     QStringLiteral("GetConnectionUnixProcessID"), {sender}, deadline),
                                                this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, sender] {
        watcher->deleteLater();
        if (!m_processBySender.contains(sender))
            return; // gone meanwhile
        const QVariant pid = watcher->isError() ? QVariant() : watcher->reply().arguments().value(0);
        // A sender whose process cannot be told is kept as process 0: its windows never count.
        const qint32 process = pid.typeId() == QMetaType::UInt ? qint32(pid.toUInt()) : 0;
        m_processBySender[sender] = process;
        // Nor do the desktop's own helpers': whichever window a frame is drawn around (this
        // program's among them), the frame is no app.
        if (isDesktopHelper(process, m_procRoot))
            m_ignoredProcesses.insert(process);
        decide();
    });
}

void AtSpiActiveWindow::askRole(const QString &sender, const QString &path)
{
    const AtSpiDeadline deadline(m_timing.callTimeout);
    auto *watcher = new QDBusPendingCallWatcher(
        send(*m_accessibilityBus, sender, path, accessibleInterface, QStringLiteral("GetRole"), {}, deadline), this);
    const QString key = keyOf(sender, path);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, key] {
        watcher->deleteLater();
        const auto frame = m_frames.find(key);
        if (frame == m_frames.end() || frame->isWindow)
            return;
        const QVariant role = watcher->isError() ? QVariant() : watcher->reply().arguments().value(0);
        frame->isWindow = role.typeId() == QMetaType::UInt && isWindowRole(role.toUInt());
        decide();
    });
}

void AtSpiActiveWindow::askTitle(const QString &sender, const QString &path, bool ordersAPair)
{
    const QString key = keyOf(sender, path);
    Frame &frame = m_frames[key];
    // Answers come in the order asked: an answer still awaited that orders a pair comes first.
    frame.titleOrdersAPair = ordersAPair || (frame.titlePending && frame.titleOrdersAPair);
    frame.titlePending = true;
    // Asked after its renames are matched, the answer is current from then on: any later rename is heard.
    const bool watched = m_nameWatchKeys.contains(key);
    const AtSpiDeadline deadline(m_timing.callTimeout);
    auto *watcher = new QDBusPendingCallWatcher(
        getProperty(*m_accessibilityBus, sender, path, accessibleInterface, QStringLiteral("Name"), deadline), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, key, watched] {
        watcher->deleteLater();
        const auto frame = m_frames.find(key);
        if (frame == m_frames.end() || !frame->titlePending)
            return;
        frame->titlePending = false;
        const QVariant name = watcher->isError() ? QVariant() : unwrapped(watcher->reply().arguments().value(0));
        if (name.typeId() == QMetaType::QString) {
            frame->title = boundedTitle(name.toString());
            frame->titleCurrent = watched && m_nameWatchKeys.contains(key);
        }
        if (m_published && m_published->key == key) {
            if (m_published->toplevel.title != frame->title) {
                m_published->toplevel.title = frame->title;
                emit activatedTitleChanged();
            }
            return;
        }
        decide();
    });
}

void AtSpiActiveWindow::scheduleDecision()
{
    if (!m_settleTimer->isActive())
        m_settleTimer->start();
}

void AtSpiActiveWindow::decide()
{
    if (m_settleTimer->isActive())
        return; // the burst has not settled yet
    // The window that said last that it is active, of those still active.
    const Frame *front = nullptr;
    QString frontKey;
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it) {
        if (!it->active || it->isWindow == false)
            continue;
        if (!front || it->activatedAt > front->activatedAt) {
            front = &*it;
            frontKey = it.key();
        }
    }
    if (!front) {
        // Another window may still say it took the keyboard; the earlier one never comes back.
        if (aWindowIsInFront())
            m_noneTimer->start();
        return;
    }
    const QString sender = frontKey.section(QLatin1Char('\n'), 0, 0);
    const std::optional<qint32> process = m_processBySender.value(sender);
    // Decided once what it is, whose it is and what it is called are known (each answer decides again).
    // A window said it is active meanwhile: no wait for nothing in front runs out under it.
    if (!front->isWindow || !process || front->titlePending) {
        if (front->isWindow.value_or(false))
            m_noneTimer->stop();
        return;
    }
    if (*process <= 0 || m_ignoredProcesses.contains(*process)) {
        // Our own window (read as an X11 window) or an unknown process: the window in front is not
        // one this source tells.
        if (aWindowIsInFront())
            m_noneTimer->start();
        return;
    }
    m_noneTimer->stop();
    WaylandToplevel toplevel;
    toplevel.title = front->title;
    toplevel.processId = *process;
    publish(Published{frontKey, toplevel});
}

void AtSpiActiveWindow::publish(std::optional<Published> next)
{
    m_noneTimer->stop();
    const bool sameWindow = next && m_published && next->key == m_published->key;
    if (sameWindow) {
        const bool retitled = next->toplevel.title != m_published->toplevel.title;
        m_published = std::move(next);
        if (retitled)
            emit activatedTitleChanged();
        return;
    }
    if (!next && !m_published)
        return;
    if (next && m_published && next->toplevel == m_published->toplevel) {
        // Another object of the same window says it is active (Firefox: its window, then its
        // document's frame): nothing new to tell; its name is heard from the newer one.
        m_published = std::move(next);
        watchNameOfPublishedLater();
        return;
    }
    if (m_published) {
        m_leftKey = m_published->key;
        m_leftAt.start();
    }
    m_published = std::move(next);
    emit activatedChanged();
    watchNameOfPublishedLater();
}

void AtSpiActiveWindow::watchNameOfPublishedLater()
{
    // A match on the bus waits for the bus connection's own thread: the window is told first, and
    // the refresh it asks for runs before the match is changed (its name is asked again after it).
    if (m_nameWatchPosted)
        return;
    m_nameWatchPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_nameWatchPosted = false;
            if (m_published)
                watchNameOf(m_published->key);
        },
        Qt::QueuedConnection);
}

void AtSpiActiveWindow::watchNameOf(const QString &key)
{
    // Name changes are heard from the windows that have been in front only: the shell's clock and
    // every other object renaming itself would wake this program for nothing.
    if (key.isEmpty() || !m_accessibilityBus)
        return;
    const auto frame = m_frames.constFind(key);
    if (frame == m_frames.cend())
        return;
    const QString sender = key.section(QLatin1Char('\n'), 0, 0);
    const QString path = key.section(QLatin1Char('\n'), 1);
    if (m_nameWatchKeys.contains(key)) {
        if (!frame->titleCurrent && !frame->titlePending)
            askTitle(sender, path);
        return;
    }
    while (m_nameWatchKeys.size() >= maximumNamesWatched) {
        // The window in front longest ago stops being heard.
        QString oldest;
        for (const QString &watched : std::as_const(m_nameWatchKeys)) {
            if (oldest.isEmpty() || m_frames.value(watched).activatedAt < m_frames.value(oldest).activatedAt)
                oldest = watched;
        }
        unwatchNameOf(oldest);
    }
    m_accessibilityBus->connect(sender, path, objectEventInterface, QStringLiteral("PropertyChange"),
                                {QStringLiteral("accessible-name")}, QString(), this, SLOT(nameEvent(QDBusMessage)));
    m_nameWatchKeys.insert(key);
    // A rename between the name asked at activation and the match above went unheard (a browser names
    // its window after the page as it comes up): asked once more, after the match on the same connection.
    askTitle(sender, path);
}

void AtSpiActiveWindow::unwatchNameOf(const QString &key)
{
    if (!m_nameWatchKeys.remove(key))
        return;
    const auto frame = m_frames.find(key);
    if (frame != m_frames.end())
        frame->titleCurrent = false;
    if (m_accessibilityBus) {
        m_accessibilityBus->disconnect(key.section(QLatin1Char('\n'), 0, 0), key.section(QLatin1Char('\n'), 1), objectEventInterface,
                                       QStringLiteral("PropertyChange"), {QStringLiteral("accessible-name")}, QString(), this,
                                       SLOT(nameEvent(QDBusMessage)));
    }
}

void AtSpiActiveWindow::accessibilityNameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner)
{
    if (oldOwner.isEmpty() || !newOwner.isEmpty() || !name.startsWith(QLatin1Char(':')))
        return;
    // An application that quits says nothing of its windows.
    m_processBySender.remove(name);
    m_joined.remove(name);
    const QString prefix = name + QLatin1Char('\n');
    bool forgot = false;
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it.key().startsWith(prefix)) {
            unwatchNameOf(it.key());
            it = m_frames.erase(it);
            forgot = true;
        } else {
            ++it;
        }
    }
    if (forgot)
        scheduleDecision();
}

void AtSpiActiveWindow::applicationJoined(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.value(0).toString() != QLatin1String("add"))
        return;
    if (const std::optional<AtSpiReference> application = reference(unwrapped(arguments.value(3))))
        joined(*application);
}

void AtSpiActiveWindow::joined(const AtSpiReference &application)
{
    if (!application.service.startsWith(QLatin1Char(':')) || application.path.isEmpty())
        return;
    for (auto it = m_joined.begin(); it != m_joined.end();)
        it = it->since.hasExpired(m_timing.joinedRecently.count()) ? m_joined.erase(it) : std::next(it);
    if (m_joined.size() >= maximumFrames && !m_joined.contains(application.service))
        return;
    Joined &joined = m_joined[application.service];
    joined.rootPath = application.path;
    joined.since.start();
    // Its window may have taken the keyboard before it joined, unheard: asked now when no other
    // window is in front, or the one in front has just gone; and again shortly while none is.
    if (!aWindowIsInFront()) {
        askActiveWindowsOf(application.service, application.path);
        if (!m_askJoinedTimer->isActive())
            m_askJoinedTimer->start();
    }
}

void AtSpiActiveWindow::askRecentlyJoined()
{
    if (!m_accessibilityBus || m_published)
        return;
    for (auto it = m_joined.begin(); it != m_joined.end();) {
        if (it->since.hasExpired(m_timing.joinedRecently.count())) {
            it = m_joined.erase(it);
            continue;
        }
        askActiveWindowsOf(it.key(), it->rootPath);
        ++it;
    }
    if (!m_joined.isEmpty() && !m_askJoinedTimer->isActive())
        m_askJoinedTimer->start();
}

void AtSpiActiveWindow::askActiveWindowsOf(const QString &sender, const QString &rootPath)
{
    // Events heard after the question are newer than its answer: an answer after any activation
    // decides nothing.
    const quint64 activations = m_activations;
    const AtSpiDeadline deadline(m_timing.callTimeout);
    auto *watcher = new QDBusPendingCallWatcher(
        send(*m_accessibilityBus, sender, rootPath, accessibleInterface, QStringLiteral("GetChildren"), {}, deadline), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, sender, activations] {
        watcher->deleteLater();
        // Asked while a window that had said it was active was still being read: published since,
        // it is in front, and nobody is asked any more.
        if (watcher->isError() || !m_accessibilityBus || !m_joined.contains(sender) || activations != m_activations
            || aWindowIsInFront())
            return;
        const QList<AtSpiReference> windows = references(watcher->reply().arguments().value(0), maximumWindowsAsked);
        for (const AtSpiReference &window : windows) {
            if (window.service == sender && !window.path.isEmpty())
                askWhetherActive(sender, window.path, activations);
        }
    });
}

void AtSpiActiveWindow::askWhetherActive(const QString &sender, const QString &path, quint64 activations)
{
    const AtSpiDeadline deadline(m_timing.callTimeout);
    auto *watcher = new QDBusPendingCallWatcher(
        send(*m_accessibilityBus, sender, path, accessibleInterface, QStringLiteral("GetState"), {}, deadline), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, sender, path, activations] {
        watcher->deleteLater();
        if (watcher->isError() || !m_accessibilityBus || !m_joined.contains(sender) || activations != m_activations)
            return;
        if ((firstStateWord(watcher->reply().arguments().value(0)) & activeStateBit) == 0)
            return;
        const auto frame = m_frames.find(keyOf(sender, path));
        if (frame == m_frames.end()) {
            activeChanged(sender, path, true, std::nullopt, QString());
            return;
        }
        // Heard of already: its own word stands, unless it said it is active before it answered
        // for the window (GTK 4 does, as it joins): an active top-level of the app is a window,
        // whose name is asked again.
        if (!frame->active || frame->isWindow != false)
            return;
        frame->isWindow = true;
        askTitle(sender, path);
        decide();
    });
}

} // namespace tallowmark

#include "moc_AtSpiActiveWindow.cpp"
