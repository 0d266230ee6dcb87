#include "platform/linux/AtSpiBrowserAccessibility.h"

#include "platform/linux/AtSpiCalls.h"
#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/wayland/WaylandWorkspace.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QUuid>

namespace tallowmark {

using namespace AtSpiCalls;

namespace {

const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString componentInterface = QStringLiteral("org.a11y.atspi.Component");
const QString documentInterface = QStringLiteral("org.a11y.atspi.Document");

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
// Turning it is the user's request, and the service stores it in the session's settings (dconf,
// started on demand the first time): on a loaded machine that takes seconds, and a turn that was
// given up on would still happen, unheard.
constexpr std::chrono::milliseconds switchTurnTimeout{5000};

AccessibleTabError error(AccessibleTabError::Kind kind, QString message)
{
    return AccessibleTabError{kind, std::move(message)};
}

AccessibleTabError busUnavailableError()
{
    return error(AccessibleTabError::Kind::busUnavailable, QStringLiteral("The accessibility bus is not available"));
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
    leaveAccessibilityBus();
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
    switchTurned(on);
}

void AtSpiBrowserAccessibility::switchTurned(bool on)
{
    m_switchOn = on;
    // Programs join or leave when the switch turns; who is where is asked afresh.
    m_busApplications.reset();
    // Browsers join some time after the switch turns, each when it gets to it: the registry
    // announces every one, so the connection that hears it is made at once.
    if (on)
        connectAccessibilityBus(AtSpiDeadline(switchTurnTimeout));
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
    const AtSpiDeadline deadline(switchTurnTimeout);
    QDBusPendingCall call = send(sessionBus(), a11yBusService, a11yBusPath, propertiesInterface, QStringLiteral("Set"),
                                 {statusInterface, switchProperty, QVariant::fromValue(QDBusVariant(on))}, deadline);
    call.waitForFinished();
    if (call.isError())
        return false;
    if (m_switchOn != on)
        switchTurned(on);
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
        leaveAccessibilityBus();
        m_busApplications.reset();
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
    m_accessibilityBus = bus;
    hearAccessibilityBus(true);
    return std::nullopt;
}

void AtSpiBrowserAccessibility::hearAccessibilityBus(bool hear)
{
    const auto hook = [&](const QString &service, const QString &path, const QString &interface, const QString &name,
                          const char *slot) {
        if (hear)
            m_accessibilityBus->connect(service, path, interface, name, this, slot);
        else
            m_accessibilityBus->disconnect(service, path, interface, name, this, slot);
    };
    hook(busDriverService, busDriverPath, busDriverService, QStringLiteral("NameOwnerChanged"),
         SLOT(accessibilityNameOwnerChanged(QString, QString, QString)));
    // The registry lists an application once it has embedded itself, and says so on its root.
    hook(registryService, rootPath, objectEventInterface, QStringLiteral("ChildrenChanged"),
         SLOT(registryChildrenChanged(QDBusMessage)));
}

void AtSpiBrowserAccessibility::leaveAccessibilityBus()
{
    if (!m_accessibilityBus)
        return;
    // Qt 6.4 gives each signal it delivers a reference to its connection, taken on the bus thread
    // after checking that one is left: a signal arriving as the last reference goes revives the
    // connection already queued for deletion, which is then deleted twice (a crash). Unheard, no
    // signal takes a reference.
    hearAccessibilityBus(false);
    m_accessibilityBus.reset();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void AtSpiBrowserAccessibility::accessibilityNameOwnerChanged(const QString &name, const QString &oldOwner,
                                                              const QString &newOwner)
{
    if (oldOwner.isEmpty() || !newOwner.isEmpty() || !m_busApplications)
        return;
    m_busApplications->removeIf([&](const BusApplication &each) { return each.service == name; });
}

void AtSpiBrowserAccessibility::registryChildrenChanged(const QDBusMessage &)
{
    // Whoever came or went, the next read asks the registry afresh.
    m_busApplications.reset();
    emit applicationsChanged();
}

std::optional<AccessibleTabError> AtSpiBrowserAccessibility::listBusApplications(const AtSpiDeadline &deadline)
{
    if (m_busApplications)
        return std::nullopt;
    QDBusPendingCall registry =
        send(*m_accessibilityBus, registryService, rootPath, accessibleInterface, QStringLiteral("GetChildren"), {}, deadline);
    const auto children = answer(registry, deadline);
    if (!children)
        return children.error();
    const auto applications = references(*children, maximumApplications);

    // Every application's process is asked at once; the answers serve later reads too.
    QList<std::pair<QString, QDBusPendingCall>> calls;
    for (const AtSpiReference &application : applications) {
        calls.append({application.service, send(*m_accessibilityBus, busDriverService, busDriverPath, busDriverService,
                                                QStringLiteral("GetConnectionUnixProcessID"), {application.service}, deadline)});
    }
    QList<BusApplication> listed;
    for (auto &[service, call] : calls) {
        const auto pid = answer(call, deadline);
        if (pid && pid->typeId() == QMetaType::UInt)
            listed.append(BusApplication{service, qint32(pid->toUInt()), std::nullopt});
    }
    if (deadline.passed())
        return deadline.timedOut();
    m_busApplications = std::move(listed);
    return std::nullopt;
}

bool AtSpiBrowserAccessibility::isOfApplication(BusApplication &busApplication, const QString &application)
{
    if (!busApplication.application) {
        if (!m_desktopEntries) {
            m_desktopEntries = std::make_unique<DesktopEntryIndex>(DesktopEntryIndex::standardApplicationDirectories(),
                                                                   DesktopEntryIndex::standardMimeAppsFiles());
        }
        // The process is known by the key the workspace gives a native window's app: its desktop id
        // where one is found (the unit or launcher it was started by, the entry that starts its
        // program), else its program's name.
        busApplication.application =
            WaylandWorkspace::applicationForProcess(busApplication.processIdentifier, *m_desktopEntries)
                .bundleIdentifier.value_or(QString());
    }
    return !application.isEmpty() && *busApplication.application == application;
}

std::expected<QList<AtSpiBrowserAccessibility::BusApplication>, AccessibleTabError>
AtSpiBrowserAccessibility::busApplicationsOf(const BrowserWindow &browser, const AtSpiDeadline &deadline)
{
    // A browser missing from a list made earlier may have joined since: the registry is asked afresh.
    const bool remembered = m_busApplications.has_value();
    for (int attempt = 0; attempt < (remembered ? 2 : 1); ++attempt) {
        if (attempt > 0)
            m_busApplications.reset();
        if (auto failure = listBusApplications(deadline))
            return std::unexpected(*failure);
        QList<BusApplication> found;
        for (BusApplication &each : *m_busApplications) {
            if (browser.processIdentifier > 0) {
                if (each.processIdentifier == browser.processIdentifier)
                    return QList<BusApplication>{each};
            } else if (browser.application && isOfApplication(each, *browser.application)) {
                found.append(each);
            }
        }
        if (!found.isEmpty())
            return found;
    }
    return std::unexpected(notJoinedError(browser.processIdentifier));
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
        // Chromium stays off the bus with the first, Firefox with the second (both tried; NO_AT_BRIDGE=1
        // and GTK_A11Y=none stop neither).
        {"ACCESSIBILITY_ENABLED=0", AccessibleTabError::Kind::turnedOffByEnvironment},
        {"GNOME_ACCESSIBILITY=0", AccessibleTabError::Kind::turnedOffByEnvironment},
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

std::expected<QList<AtSpiReference>, AccessibleTabError>
AtSpiBrowserAccessibility::applicationChildren(const BrowserWindow &browser, const AtSpiDeadline &deadline)
{
    if (auto failure = connectAccessibilityBus(deadline))
        return std::unexpected(*failure);
    // A name from an earlier list may belong to a browser that is quitting or has restarted: when
    // none answers, the registry is asked once more.
    const bool remembered = m_busApplications.has_value();
    for (int attempt = 0;; ++attempt) {
        const auto applications = busApplicationsOf(browser, deadline);
        if (!applications)
            return std::unexpected(applications.error());
        QList<QDBusPendingCall> calls;
        for (const BusApplication &application : *applications) {
            calls.append(send(*m_accessibilityBus, application.service, rootPath, accessibleInterface,
                              QStringLiteral("GetChildren"), {}, deadline));
        }
        QList<AtSpiReference> children;
        std::optional<AccessibleTabError> failure;
        for (QDBusPendingCall &call : calls) {
            const auto answered = answer(call, deadline);
            if (answered)
                children += references(*answered, maximumFrames);
            else if (!failure)
                failure = answered.error();
        }
        if (!failure || !children.isEmpty())
            return children;
        if (attempt > 0 || !remembered || failure->kind == AccessibleTabError::Kind::timedOut)
            return std::unexpected(*failure);
        m_busApplications.reset();
    }
}

std::expected<AtSpiReference, AccessibleTabError>
AtSpiBrowserAccessibility::windowFrame(const BrowserWindow &window, const AtSpiDeadline &deadline)
{
    const auto children = applicationChildren(window, deadline);
    if (!children)
        return std::unexpected(children.error());
    struct Candidate {
        AtSpiReference reference;
        QDBusPendingCall role;
        QDBusPendingCall state;
        QDBusPendingCall name;
    };
    const QDBusConnection &bus = *m_accessibilityBus;
    QList<Candidate> candidates;
    for (const AtSpiReference &child : *children) {
        candidates.append({child, send(bus, child.service, child.path, accessibleInterface, QStringLiteral("GetRole"), {}, deadline),
                           send(bus, child.service, child.path, accessibleInterface, QStringLiteral("GetState"), {}, deadline),
                           getProperty(bus, child.service, child.path, accessibleInterface, QStringLiteral("Name"), deadline)});
    }

    // Browsers add a word to a private window's name (Chromium " (Incognito)"), so the window
    // title begins the name; a window with the ACTIVE state is the one in front.
    const QString title = window.title.value_or(QString());
    std::optional<AtSpiReference> named;
    QList<AtSpiReference> frames;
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
        QList<std::pair<AtSpiReference, QDBusPendingCall>> calls;
        for (const AtSpiReference &frame : frames) {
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

std::expected<AccessibleTab, AccessibleTabError> AtSpiBrowserAccessibility::embeddedPage(const AtSpiReference &frame,
                                                                                         const AtSpiDeadline &deadline)
{
    const QDBusConnection &bus = *m_accessibilityBus;
    QDBusPendingCall relations =
        send(bus, frame.service, frame.path, accessibleInterface, QStringLiteral("GetRelationSet"), {}, deadline);
    const auto relationSet = answer(relations, deadline);
    if (!relationSet)
        return std::unexpected(relationSet.error());
    // The frame embeds its active tab's page; a frame that embeds nothing has not built its page yet.
    const auto page = relationTarget(*relationSet, embedsRelation);
    const AccessibleTabError notReady =
        error(AccessibleTabError::Kind::pageNotReady, QStringLiteral("Browser did not return an active tab URL"));
    if (!page)
        return std::unexpected(notReady);

    QDBusPendingCall nameCall = getProperty(bus, page->service, page->path, accessibleInterface, QStringLiteral("Name"), deadline);
    QDBusPendingCall attributesCall =
        send(bus, page->service, page->path, documentInterface, QStringLiteral("GetAttributes"), {}, deadline);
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
    const auto frame = windowFrame(window, end);
    if (!frame)
        return std::unexpected(frame.error());
    return embeddedPage(*frame, end);
}

std::expected<qint32, AccessibleTabError> AtSpiBrowserAccessibility::processOf(const BrowserWindow &window,
                                                                              std::chrono::milliseconds deadline)
{
    const AtSpiDeadline end(deadline);
    if (auto failure = connectAccessibilityBus(end))
        return std::unexpected(*failure);
    const auto applications = busApplicationsOf(window, end);
    if (!applications)
        return std::unexpected(applications.error());
    // The app's only process is the window's; among several (two profiles), the one showing a window
    // of its title.
    if (applications->size() == 1)
        return applications->first().processIdentifier;
    const auto frame = windowFrame(window, end);
    if (!frame)
        return std::unexpected(frame.error());
    for (const BusApplication &application : *applications) {
        if (application.service == frame->service)
            return application.processIdentifier;
    }
    return std::unexpected(error(AccessibleTabError::Kind::noWindow,
                                 QStringLiteral("No accessible window of the browser matches its window in front")));
}

std::expected<void, AccessibleTabError> AtSpiBrowserAccessibility::probe(const BrowserWindow &browser,
                                                                         std::chrono::milliseconds deadline)
{
    const auto children = applicationChildren(browser, AtSpiDeadline(deadline));
    if (!children)
        return std::unexpected(children.error());
    return {};
}

} // namespace tallowmark

#include "moc_AtSpiBrowserAccessibility.cpp"
