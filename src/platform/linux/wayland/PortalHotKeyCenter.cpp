#include "platform/linux/wayland/PortalHotKeyCenter.h"

#include "platform/KeyCodeTable.h"
#include "platform/linux/DesktopPortal.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace tallowmark {

namespace {

const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString hotKeyRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// Asked once at start: a portal that does not answer by then is treated as missing.
constexpr int availabilityTimeoutMs = 2000;

constexpr quint32 commandBit = 0x100;
constexpr quint32 shiftBit = 0x200;
constexpr quint32 optionBit = 0x800;
constexpr quint32 controlBit = 0x1000;

// The key's name on the default layout, through the keyboard description every desktop shares.
QString keyName(quint32 keyCode)
{
    const std::optional<quint32> xKey = KeyCodeTable::xKeyCode(keyCode);
    if (!xKey)
        return {};
    using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
    using Keymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;
    using State = std::unique_ptr<xkb_state, decltype(&xkb_state_unref)>;
    Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    if (!context)
        return {};
    const xkb_rule_names us{nullptr, nullptr, "us", nullptr, nullptr};
    Keymap keymap(xkb_keymap_new_from_names(context.get(), &us, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    if (!keymap)
        return {};
    State state(xkb_state_new(keymap.get()), &xkb_state_unref);
    if (!state)
        return {};
    const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state.get(), *xKey);
    if (symbol == XKB_KEY_NoSymbol)
        return {};
    char name[64] = {};
    if (xkb_keysym_get_name(symbol, name, sizeof name) <= 0)
        return {};
    return QString::fromLatin1(name);
}

// A Request's Response: 0 done, 1 cancelled by the user, anything else ended otherwise.
struct Response {
    uint code = 2;
    QVariantMap results;
};

Response readResponse(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    Response response;
    if (arguments.size() < 2)
        return response;
    response.code = arguments.at(0).toUInt();
    const QVariant results = arguments.at(1);
    response.results = results.userType() == qMetaTypeId<QDBusArgument>()
        ? qdbus_cast<QVariantMap>(results.value<QDBusArgument>())
        : results.toMap();
    return response;
}

int statusOf(uint code)
{
    if (code == 0)
        return HotKeyCenter::noError;
    return code == 1 ? HotKeyCenter::declinedByUser : HotKeyCenter::refusedByDesktop;
}

} // namespace

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

PortalHotKeyCenter::PortalHotKeyCenter(QDBusConnection bus, QObject *parent)
    : HotKeyCenter(parent)
    , m_bus(std::move(bus))
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

QString PortalHotKeyCenter::preferredTrigger(quint32 keyCode, quint32 carbonModifiers)
{
    const QString key = keyName(keyCode);
    if (key.isEmpty())
        return {};
    QStringList parts;
    if (carbonModifiers & commandBit)
        parts << QStringLiteral("CTRL");
    if (carbonModifiers & optionBit)
        parts << QStringLiteral("ALT");
    if (carbonModifiers & shiftBit)
        parts << QStringLiteral("SHIFT");
    if (carbonModifiers & controlBit)
        parts << QStringLiteral("LOGO");
    parts << key;
    return parts.join(QLatin1Char('+'));
}

int PortalHotKeyCenter::installEventHandler()
{
    if (m_hasHandler)
        return noError;
    if (!m_bus.isConnected())
        return keyboardUnavailable;
    QDBusMessage ask = QDBusMessage::createMethodCall(portalService, portalPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    ask << shortcutsInterface << QStringLiteral("version");
    const QDBusMessage answer = m_bus.call(ask, QDBus::Block, availabilityTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage)
        return keyboardUnavailable;
    // Taken whole: the press's details are read by position, whatever else a portal adds.
    m_bus.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(activated(QDBusMessage)));
    m_hasHandler = true;
    return noError;
}

void PortalHotKeyCenter::removeEventHandler()
{
    if (!m_hasHandler)
        return;
    m_bus.disconnect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                     SLOT(activated(QDBusMessage)));
    m_hasHandler = false;
}

int PortalHotKeyCenter::registerHotKey(quint32 keyCode, quint32 carbonModifiers)
{
    if (!m_hasHandler)
        return noEventHandler;
    const QString trigger = preferredTrigger(keyCode, carbonModifiers);
    if (trigger.isEmpty())
        return keyNotOnKeyboard;
    m_trigger = trigger;
    m_hasHotKey = true;
    m_isBound = false;
    m_bindRequest.clear();
    if (m_sessionHandle.isEmpty())
        createSession();
    else
        bindShortcut();
    return noError;
}

void PortalHotKeyCenter::unregisterHotKey()
{
    // The portal has no way to give one shortcut back short of closing the session; presses that
    // still arrive are dropped.
    m_hasHotKey = false;
    m_isBound = false;
    m_bindRequest.clear();
}

QString PortalHotKeyCenter::nextToken()
{
    return QStringLiteral("tallowmark%1").arg(++m_tokenCount);
}

QString PortalHotKeyCenter::requestPath(const QString &token) const
{
    QString sender = m_bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
}

QString PortalHotKeyCenter::call(const QString &method, const QList<QVariant> &arguments, const QString &token,
                                 const char *responseSlot)
{
    // Listened to before the call, so that an answer cannot come before we listen.
    const QString path = requestPath(token);
    m_bus.connect(portalService, path, hotKeyRequestInterface, QStringLiteral("Response"), this, responseSlot);
    QDBusMessage message = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    message.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path, responseSlot](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        if (!done->isError())
            return;
        m_bus.disconnect(portalService, path, hotKeyRequestInterface, QStringLiteral("Response"), this, responseSlot);
        callFailed(path);
    });
    return path;
}

void PortalHotKeyCenter::callFailed(const QString &path)
{
    if (path == m_sessionRequest)
        m_sessionRequest.clear();
    else if (path == m_bindRequest)
        m_bindRequest.clear();
    else
        return;
    answer(refusedByDesktop);
}

void PortalHotKeyCenter::answer(int status)
{
    m_isBound = status == noError && m_hasHotKey;
    emit registrationAnswered(status);
}

void PortalHotKeyCenter::createSession()
{
    if (!m_sessionRequest.isEmpty())
        return;
    const QString token = nextToken();
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("session_handle_token"), nextToken()}};
    m_sessionRequest = call(QStringLiteral("CreateSession"), {options}, token, SLOT(sessionResponse(QDBusMessage)));
}

void PortalHotKeyCenter::sessionResponse(const QDBusMessage &message)
{
    m_bus.disconnect(portalService, message.path(), hotKeyRequestInterface, QStringLiteral("Response"), this,
                     SLOT(sessionResponse(QDBusMessage)));
    if (message.path() != m_sessionRequest)
        return;
    m_sessionRequest.clear();
    const Response response = readResponse(message);
    const QVariant handle = response.results.value(QStringLiteral("session_handle"));
    m_sessionHandle = handle.userType() == qMetaTypeId<QDBusObjectPath>() ? qvariant_cast<QDBusObjectPath>(handle).path()
                                                                          : handle.toString();
    if (response.code != 0 || m_sessionHandle.isEmpty()) {
        m_sessionHandle.clear();
        answer(response.code == 0 ? refusedByDesktop : statusOf(response.code));
        return;
    }
    if (m_hasHotKey)
        bindShortcut();
}

void PortalHotKeyCenter::bindShortcut()
{
    const QString token = nextToken();
    const PortalShortcut shortcut{QString::fromLatin1(shortcutId),
                                  {{QStringLiteral("description"),
                                    QCoreApplication::translate("Capture", "Open or close the TallowMark card")},
                                   {QStringLiteral("preferred_trigger"), m_trigger}}};
    const QVariantMap options{{QStringLiteral("handle_token"), token}};
    m_bindRequest = call(QStringLiteral("BindShortcuts"),
                         {QVariant::fromValue(QDBusObjectPath(m_sessionHandle)),
                          QVariant::fromValue(QList<PortalShortcut>{shortcut}), QString(), options},
                         token, SLOT(bindResponse(QDBusMessage)));
}

void PortalHotKeyCenter::bindResponse(const QDBusMessage &message)
{
    m_bus.disconnect(portalService, message.path(), hotKeyRequestInterface, QStringLiteral("Response"), this,
                     SLOT(bindResponse(QDBusMessage)));
    // Only the latest binding counts: the answer to a combination changed since is dropped.
    if (message.path() != m_bindRequest)
        return;
    m_bindRequest.clear();
    answer(statusOf(readResponse(message).code));
}

void PortalHotKeyCenter::activated(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString session = qvariant_cast<QDBusObjectPath>(arguments.at(0)).path();
    const QString id = arguments.at(1).toString();
    if (!m_hasHotKey || m_sessionHandle.isEmpty() || session != m_sessionHandle || id != QLatin1String(shortcutId))
        return;
    emit hotKeyPressed();
}

} // namespace tallowmark

#include "moc_PortalHotKeyCenter.cpp"
