#include "platform/linux/AtSpiBrowserAccessibility.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QUuid>

#include <algorithm>

namespace tallowmark {

namespace {

const QString a11yBusService = QStringLiteral("org.a11y.Bus");
const QString a11yBusPath = QStringLiteral("/org/a11y/bus");
const QString statusInterface = QStringLiteral("org.a11y.Status");
const QString switchProperty = QStringLiteral("IsEnabled");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString componentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString documentInterface = QStringLiteral("org.a11y.atspi.Document");
const QString busDriverService = QStringLiteral("org.freedesktop.DBus");
const QString busDriverPath = QStringLiteral("/org/freedesktop/DBus");

// AT-SPI's numbers: the frame role, the ACTIVE state bit, the EMBEDS relation, screen coordinates.
constexpr uint frameRole = 23;
constexpr uint activeStateBit = 1u << 1;
constexpr uint embedsRelation = 13;
constexpr uint screenCoordinates = 0;

// Lists from other programs are outside input: a tree this wide is no browser's.
constexpr qsizetype maximumApplications = 512;
constexpr qsizetype maximumFrames = 64;

// The switch is asked outside any read, when a page of ours wants it.
constexpr std::chrono::milliseconds switchCallTimeout{1000};

AccessibleTabError error(AccessibleTabError::Kind kind, QString message)
{
    return AccessibleTabError{kind, std::move(message)};
}

AccessibleTabError busUnavailableError()
{
    return error(AccessibleTabError::Kind::busUnavailable, QStringLiteral("The accessibility bus is not available"));
}

} // namespace

// The end of one read; every call waits at most for the time left.
class AtSpiDeadline {
public:
    explicit AtSpiDeadline(std::chrono::milliseconds budget)
        : m_budget(budget)
        , m_end(std::chrono::steady_clock::now() + budget)
    {
    }

    bool passed() const { return std::chrono::steady_clock::now() >= m_end; }
    int remainingMilliseconds() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
        return int(std::max<qint64>(1, left.count()));
    }
    AccessibleTabError timedOut() const
    {
        return error(AccessibleTabError::Kind::timedOut,
                     QStringLiteral("The browser did not answer within %1 ms").arg(m_budget.count()));
    }

private:
    std::chrono::milliseconds m_budget;
    std::chrono::steady_clock::time_point m_end;
};

namespace {

QDBusPendingCall send(const QDBusConnection &bus, const QString &service, const QString &path, const QString &interface,
                      const QString &method, const QVariantList &arguments, const AtSpiDeadline &deadline)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.asyncCall(message, deadline.remainingMilliseconds());
}

QDBusPendingCall getProperty(const QDBusConnection &bus, const QString &service, const QString &path,
                             const QString &interface, const QString &property, const AtSpiDeadline &deadline)
{
    return send(bus, service, path, propertiesInterface, QStringLiteral("Get"), {interface, property}, deadline);
}

bool isTimeout(const QString &errorName)
{
    return errorName == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || errorName == QLatin1String("org.freedesktop.DBus.Error.Timeout")
        || errorName == QLatin1String("org.freedesktop.DBus.Error.TimedOut");
}

bool isUnknownService(const QString &errorName)
{
    return errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || errorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// The first argument of the answer; the error when the call failed.
std::expected<QVariant, AccessibleTabError> answer(QDBusPendingCall &call, const AtSpiDeadline &deadline)
{
    call.waitForFinished();
    const QDBusMessage reply = call.reply();
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply.arguments().value(0);
    if (isTimeout(reply.errorName()) || deadline.passed())
        return std::unexpected(deadline.timedOut());
    return std::unexpected(error(AccessibleTabError::Kind::failed, reply.errorName() + QStringLiteral(": ") + reply.errorMessage()));
}

QVariant unwrapped(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>())
        return qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// Answers come from other programs: each is read only when its D-Bus signature is the one expected.
bool hasSignature(const QVariant &value, const char *signature)
{
    return value.canConvert<QDBusArgument>() && value.value<QDBusArgument>().currentSignature() == QLatin1String(signature);
}

QList<std::pair<QString, QString>> referencesIn(const QDBusArgument &argument, qsizetype limit)
{
    QList<std::pair<QString, QString>> references;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        if (references.size() < limit)
            references.append({service, path.path()});
    }
    argument.endArray();
    return references;
}

QList<std::pair<QString, QString>> references(const QVariant &value, qsizetype limit)
{
    if (!hasSignature(value, "a(so)"))
        return {};
    return referencesIn(value.value<QDBusArgument>(), limit);
}

uint firstStateWord(const QVariant &value)
{
    if (!hasSignature(value, "au"))
        return 0;
    const QDBusArgument argument = value.value<QDBusArgument>();
    uint first = 0;
    bool seen = false;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint word = 0;
        argument >> word;
        if (!seen)
            first = word;
        seen = true;
    }
    argument.endArray();
    return first;
}

std::optional<std::pair<QString, QString>> embeddedTarget(const QVariant &value)
{
    if (!hasSignature(value, "a(ua(so))"))
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    std::optional<std::pair<QString, QString>> target;
    argument.beginArray();
    while (!argument.atEnd()) {
        uint type = 0;
        argument.beginStructure();
        argument >> type;
        const auto targets = referencesIn(argument, 1);
        argument.endStructure();
        if (!target && type == embedsRelation && !targets.isEmpty())
            target = targets.first();
    }
    argument.endArray();
    return target;
}

QMap<QString, QString> attributes(const QVariant &value)
{
    QMap<QString, QString> result;
    if (!hasSignature(value, "a{ss}"))
        return result;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginMap();
    while (!argument.atEnd()) {
        QString key;
        QString text;
        argument.beginMapEntry();
        argument >> key >> text;
        argument.endMapEntry();
        result.insert(key, text);
    }
    argument.endMap();
    return result;
}

std::optional<QRect> extents(const QVariant &value)
{
    if (!hasSignature(value, "(iiii)"))
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return QRect(x, y, width, height);
}

} // namespace

AtSpiBrowserAccessibility::AtSpiBrowserAccessibility(QObject *parent)
    : BrowserAccessibility(parent)
    , m_connectionName(QStringLiteral("tallowmark-a11y-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

AtSpiBrowserAccessibility::AtSpiBrowserAccessibility(QDBusConnection sessionBus, QObject *parent)
    : AtSpiBrowserAccessibility(parent)
{
    m_sessionBus = std::move(sessionBus);
}

QDBusConnection &AtSpiBrowserAccessibility::sessionBus()
{
    if (!m_sessionBus)
        m_sessionBus = QDBusConnection::sessionBus();
    return *m_sessionBus;
}

AtSpiBrowserAccessibility::~AtSpiBrowserAccessibility()
{
    if (m_accessibilityBus)
        QDBusConnection::disconnectFromBus(m_connectionName);
}

void AtSpiBrowserAccessibility::watchSwitch()
{
    if (m_watchingSwitch || !sessionBus().isConnected())
        return;
    m_watchingSwitch = sessionBus().connect(a11yBusService, a11yBusPath, propertiesInterface,
                                            QStringLiteral("PropertiesChanged"), this,
                                            SLOT(statusPropertiesChanged(QString, QVariantMap, QStringList)));
}

void AtSpiBrowserAccessibility::statusPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                                        const QStringList &)
{
    if (interface != statusInterface || !changed.contains(switchProperty))
        return;
    const bool on = unwrapped(changed.value(switchProperty)).toBool();
    if (m_switchOn == on)
        return;
    m_switchOn = on;
    // Programs join or leave when the switch turns; who is where is asked afresh.
    m_busNameByProcess.clear();
    emit switchChanged(on);
}

std::expected<bool, AccessibleTabError> AtSpiBrowserAccessibility::switchState(const AtSpiDeadline &deadline)
{
    watchSwitch();
    if (m_switchOn)
        return *m_switchOn;
    QDBusPendingCall call = getProperty(sessionBus(), a11yBusService, a11yBusPath, statusInterface, switchProperty, deadline);
    call.waitForFinished();
    const QDBusMessage reply = call.reply();
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (isTimeout(reply.errorName()))
            return std::unexpected(deadline.timedOut());
        return std::unexpected(busUnavailableError());
    }
    const QVariant value = unwrapped(reply.arguments().value(0));
    if (value.typeId() != QMetaType::Bool)
        return std::unexpected(busUnavailableError());
    // Kept from now on: the switch announces every change.
    if (m_watchingSwitch)
        m_switchOn = value.toBool();
    return value.toBool();
}

bool AtSpiBrowserAccessibility::isAvailable()
{
    return switchState(AtSpiDeadline(switchCallTimeout)).has_value();
}

bool AtSpiBrowserAccessibility::isSwitchOn()
{
    return switchState(AtSpiDeadline(switchCallTimeout)).value_or(false);
}

bool AtSpiBrowserAccessibility::setSwitchOn(bool on)
{
    watchSwitch();
    const AtSpiDeadline deadline(switchCallTimeout);
    QDBusPendingCall call = send(sessionBus(), a11yBusService, a11yBusPath, propertiesInterface, QStringLiteral("Set"),
                                 {statusInterface, switchProperty, QVariant::fromValue(QDBusVariant(on))}, deadline);
    call.waitForFinished();
    if (call.isError())
        return false;
    if (m_switchOn != on) {
        m_switchOn = on;
        m_busNameByProcess.clear();
        emit switchChanged(on);
    }
    return true;
}

std::optional<AccessibleTabError> AtSpiBrowserAccessibility::connectAccessibilityBus(const AtSpiDeadline &deadline)
{
    const auto on = switchState(deadline);
    if (!on)
        return on.error();
    if (!*on)
        return error(AccessibleTabError::Kind::switchedOff, QStringLiteral("The accessibility switch is off"));
    if (m_accessibilityBus && m_accessibilityBus->isConnected())
        return std::nullopt;
    if (m_accessibilityBus) {
        // The bus went away (its service restarted): ask where it is now.
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_accessibilityBus.reset();
        m_busNameByProcess.clear();
    }
    QDBusPendingCall call = send(sessionBus(), a11yBusService, a11yBusPath, a11yBusService, QStringLiteral("GetAddress"),
                                 {}, deadline);
    const auto address = answer(call, deadline);
    if (!address)
        return address.error().kind == AccessibleTabError::Kind::timedOut ? address.error() : busUnavailableError();
    QDBusConnection bus = QDBusConnection::connectToBus(address->toString(), m_connectionName);
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
        return busUnavailableError();
    }
    bus.connect(busDriverService, busDriverPath, busDriverService, QStringLiteral("NameOwnerChanged"), this,
                SLOT(accessibilityNameOwnerChanged(QString, QString, QString)));
    m_accessibilityBus = bus;
    return std::nullopt;
}

void AtSpiBrowserAccessibility::accessibilityNameOwnerChanged(const QString &name, const QString &oldOwner,
                                                              const QString &newOwner)
{
    if (oldOwner.isEmpty() || !newOwner.isEmpty())
        return;
    for (auto it = m_busNameByProcess.begin(); it != m_busNameByProcess.end();) {
        if (it.value() == name)
            it = m_busNameByProcess.erase(it);
        else
            ++it;
    }
}

std::expected<QString, AccessibleTabError> AtSpiBrowserAccessibility::busNameOf(qint32 processIdentifier,
                                                                                const AtSpiDeadline &deadline)
{
    const auto cached = m_busNameByProcess.constFind(processIdentifier);
    if (cached != m_busNameByProcess.cend())
        return *cached;

    QDBusPendingCall registry =
        send(*m_accessibilityBus, registryService, rootPath, accessibleInterface, QStringLiteral("GetChildren"), {}, deadline);
    const auto children = answer(registry, deadline);
    if (!children)
        return std::unexpected(children.error());
    const auto applications = references(*children, maximumApplications);

    // Every application's process is asked at once; the answers fill the map for later reads too.
    QList<std::pair<QString, QDBusPendingCall>> calls;
    for (const auto &[service, path] : applications) {
        calls.append({service, send(*m_accessibilityBus, busDriverService, busDriverPath, busDriverService,
                                    QStringLiteral("GetConnectionUnixProcessID"), {service}, deadline)});
    }
    m_busNameByProcess.clear();
    for (auto &[service, call] : calls) {
        const auto pid = answer(call, deadline);
        if (pid && pid->typeId() == QMetaType::UInt && !m_busNameByProcess.contains(qint32(pid->toUInt())))
            m_busNameByProcess.insert(qint32(pid->toUInt()), service);
    }
    if (deadline.passed())
        return std::unexpected(deadline.timedOut());
    const auto found = m_busNameByProcess.constFind(processIdentifier);
    if (found == m_busNameByProcess.cend())
        return std::unexpected(notJoinedError(processIdentifier));
    return *found;
}

AccessibleTabError AtSpiBrowserAccessibility::notJoinedError(qint32 processIdentifier)
{
    if (auto reason = reasonInEnvironment(processIdentifier))
        return *reason;
    return error(AccessibleTabError::Kind::notJoined, QStringLiteral("The browser has not joined the accessibility bus"));
}

std::optional<AccessibleTabError> AtSpiBrowserAccessibility::reasonInEnvironment(qint32 processIdentifier)
{
    if (processIdentifier <= 0)
        return std::nullopt;
    QFile file(QStringLiteral("/proc/%1/environ").arg(processIdentifier));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An environment is small; a larger one is read no further.
    const QList<QByteArray> variables = file.read(1024 * 1024).split('\0');
    struct Switch {
        const char *variable;
        AccessibleTabError::Kind kind;
    };
    static constexpr Switch switches[] = {
        // Chromium, Gecko and GTK programs stay off the bus with these.
        {"ACCESSIBILITY_ENABLED=0", AccessibleTabError::Kind::turnedOffByEnvironment},
        {"GNOME_ACCESSIBILITY=0", AccessibleTabError::Kind::turnedOffByEnvironment},
        {"NO_AT_BRIDGE=1", AccessibleTabError::Kind::turnedOffByEnvironment},
        // Sandboxes reach the bus through a proxy, so the process is not found.
        {"FLATPAK_ID=", AccessibleTabError::Kind::sandboxed},
        {"SNAP_NAME=", AccessibleTabError::Kind::sandboxed},
    };
    for (const Switch &entry : switches) {
        const QByteArray prefix(entry.variable);
        for (const QByteArray &variable : variables) {
            const bool matches = prefix.endsWith('=') ? variable.startsWith(prefix) : variable == prefix;
            if (!matches)
                continue;
            if (entry.kind == AccessibleTabError::Kind::sandboxed)
                return error(entry.kind, QStringLiteral("The browser runs in a sandbox that hides it from the accessibility bus"));
            return error(entry.kind, QStringLiteral("The browser was started with accessibility turned off (")
                                         + QString::fromLatin1(variable) + QLatin1Char(')'));
        }
    }
    return std::nullopt;
}

std::expected<QList<AtSpiBrowserAccessibility::Reference>, AccessibleTabError>
AtSpiBrowserAccessibility::applicationChildren(qint32 processIdentifier, const AtSpiDeadline &deadline)
{
    if (auto failure = connectAccessibilityBus(deadline))
        return std::unexpected(*failure);
    // A cached name may belong to a browser that has just quit and restarted: ask once more afresh.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto service = busNameOf(processIdentifier, deadline);
        if (!service)
            return std::unexpected(service.error());
        QDBusPendingCall call =
            send(*m_accessibilityBus, *service, rootPath, accessibleInterface, QStringLiteral("GetChildren"), {}, deadline);
        call.waitForFinished();
        if (attempt == 0 && isUnknownService(call.reply().errorName())) {
            m_busNameByProcess.remove(processIdentifier);
            continue;
        }
        const auto children = answer(call, deadline);
        if (!children)
            return std::unexpected(children.error());
        QList<Reference> result;
        for (const auto &[childService, path] : references(*children, maximumFrames))
            result.append({childService, path});
        return result;
    }
    return std::unexpected(notJoinedError(processIdentifier));
}

std::expected<AtSpiBrowserAccessibility::Reference, AccessibleTabError>
AtSpiBrowserAccessibility::windowFrame(const QList<Reference> &children, const BrowserWindow &window,
                                       const AtSpiDeadline &deadline)
{
    struct Candidate {
        Reference reference;
        QDBusPendingCall role;
        QDBusPendingCall state;
        QDBusPendingCall name;
    };
    const QDBusConnection &bus = *m_accessibilityBus;
    QList<Candidate> candidates;
    for (const Reference &child : children) {
        candidates.append({child, send(bus, child.service, child.path, accessibleInterface, QStringLiteral("GetRole"), {}, deadline),
                           send(bus, child.service, child.path, accessibleInterface, QStringLiteral("GetState"), {}, deadline),
                           getProperty(bus, child.service, child.path, accessibleInterface, QStringLiteral("Name"), deadline)});
    }

    // Browsers add a word to a private window's name (Chromium " (Incognito)"), so the window
    // title begins the name; a window with the ACTIVE state is the one in front.
    const QString title = window.title.value_or(QString());
    std::optional<Reference> named;
    QList<Reference> frames;
    for (Candidate &candidate : candidates) {
        const auto role = answer(candidate.role, deadline);
        const auto state = answer(candidate.state, deadline);
        const auto name = answer(candidate.name, deadline);
        if (deadline.passed())
            return std::unexpected(deadline.timedOut());
        if (!role || role->toUInt() != frameRole)
            continue;
        frames.append(candidate.reference);
        const bool nameMatches = !title.isEmpty() && name && unwrapped(*name).toString().startsWith(title);
        if (!nameMatches)
            continue;
        if (state && (firstStateWord(*state) & activeStateBit))
            return candidate.reference;
        if (!named)
            named = candidate.reference;
    }
    if (named)
        return *named;

    if (window.frame) {
        QList<std::pair<Reference, QDBusPendingCall>> calls;
        for (const Reference &frame : frames) {
            calls.append({frame, send(bus, frame.service, frame.path, componentInterface, QStringLiteral("GetExtents"),
                                      {QVariant::fromValue(screenCoordinates)}, deadline)});
        }
        for (auto &[frame, call] : calls) {
            const auto value = answer(call, deadline);
            if (value && extents(*value) == window.frame)
                return frame;
        }
        if (deadline.passed())
            return std::unexpected(deadline.timedOut());
    }
    return std::unexpected(error(AccessibleTabError::Kind::noWindow,
                                 QStringLiteral("No accessible window of the browser matches its window in front")));
}

std::expected<AccessibleTab, AccessibleTabError> AtSpiBrowserAccessibility::embeddedPage(const Reference &frame,
                                                                                         const AtSpiDeadline &deadline)
{
    const QDBusConnection &bus = *m_accessibilityBus;
    QDBusPendingCall relations =
        send(bus, frame.service, frame.path, accessibleInterface, QStringLiteral("GetRelationSet"), {}, deadline);
    const auto relationSet = answer(relations, deadline);
    if (!relationSet)
        return std::unexpected(relationSet.error());
    // The frame embeds its active tab's page; a frame that embeds nothing has not built its page yet.
    const auto page = embeddedTarget(*relationSet);
    const AccessibleTabError notReady =
        error(AccessibleTabError::Kind::pageNotReady, QStringLiteral("Browser did not return an active tab URL"));
    if (!page)
        return std::unexpected(notReady);

    QDBusPendingCall nameCall = getProperty(bus, page->first, page->second, accessibleInterface, QStringLiteral("Name"), deadline);
    QDBusPendingCall attributesCall =
        send(bus, page->first, page->second, documentInterface, QStringLiteral("GetAttributes"), {}, deadline);
    const auto name = answer(nameCall, deadline);
    const auto documentAttributes = answer(attributesCall, deadline);
    if (!documentAttributes)
        return std::unexpected(documentAttributes.error());
    // Firefox names the address DocURL, Chromium URI.
    const QMap<QString, QString> values = attributes(*documentAttributes);
    const QString address = values.value(QStringLiteral("DocURL"), values.value(QStringLiteral("URI")));
    if (address.trimmed().isEmpty())
        return std::unexpected(notReady);
    return AccessibleTab{address, name ? unwrapped(*name).toString() : QString()};
}

std::expected<AccessibleTab, AccessibleTabError> AtSpiBrowserAccessibility::readActiveTab(const BrowserWindow &window,
                                                                                          std::chrono::milliseconds deadline)
{
    const AtSpiDeadline end(deadline);
    const auto children = applicationChildren(window.processIdentifier, end);
    if (!children)
        return std::unexpected(children.error());
    const auto frame = windowFrame(*children, window, end);
    if (!frame)
        return std::unexpected(frame.error());
    return embeddedPage(*frame, end);
}

std::expected<void, AccessibleTabError> AtSpiBrowserAccessibility::probe(qint32 processIdentifier,
                                                                         std::chrono::milliseconds deadline)
{
    const auto children = applicationChildren(processIdentifier, AtSpiDeadline(deadline));
    if (!children)
        return std::unexpected(children.error());
    return {};
}

} // namespace tallowmark
