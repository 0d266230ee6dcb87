#include "overlay/GlobalShortcutService.h"

#include "platform/HotKeyCenter.h"
#include "platform/UserDefaults.h"
#include "store/TallowMarkDiagnostics.h"
#include "views/PlatformTexts.h"

#include <QCoreApplication>
#include <QTimer>

namespace tallowmark {

namespace {

QString unavailableText()
{
    return PlatformTexts::text(u"Shortcut unavailable. Choose another shortcut.", false);
}

// No keyboard to listen to: another shortcut would not help, and a Wayland session says why.
QString noKeyboardText()
{
    return PlatformTexts::text(u"Shortcut unavailable. Choose another shortcut.");
}

// The desktop's dialog was turned down, or the desktop could not bind the combination: another
// combination would not help, the desktop's own key for `tallowmark --toggle-card` would.
QString declinedText()
{
    return PlatformTexts::text(u"The shortcut was declined in the desktop’s dialog. Choose it again to be asked once more.");
}

QString refusedText()
{
    return PlatformTexts::text(u"The desktop could not bind the shortcut.");
}

QString codesText(const GlobalShortcut &shortcut)
{
    return QStringLiteral(" keyCode=") + QString::number(shortcut.keyCode) + QStringLiteral(" modifiers=")
        + QString::number(shortcut.carbonModifiers);
}

} // namespace

GlobalShortcutService::GlobalShortcutService(UserDefaults &userDefaults, HotKeyCenter &hotKeyCenter, QObject *parent)
    : QObject(parent)
    , m_userDefaults(userDefaults)
    , m_hotKeyCenter(hotKeyCenter)
    , m_shortcut(GlobalShortcut::load(userDefaults))
    , m_registrationStatusText(QCoreApplication::translate("Settings", "Shortcut not registered yet."))
{
    connect(&m_hotKeyCenter, &HotKeyCenter::hotKeyPressed, this, &GlobalShortcutService::handleShortcutPressed);
    connect(&m_hotKeyCenter, &HotKeyCenter::registrationAnswered, this, &GlobalShortcutService::handleRegistrationAnswered);
}

QString GlobalShortcutService::notTakenText(const GlobalShortcut &shortcut)
{
    return QCoreApplication::translate("Settings",
                                       "%1 is not used: without Ctrl, Alt or Super it would take that key from every "
                                       "app. Choose another shortcut.")
        .arg(shortcut.displayString());
}

GlobalShortcutService::~GlobalShortcutService()
{
    if (m_hasStarted) {
        m_hotKeyCenter.unregisterHotKey();
        m_hotKeyCenter.removeEventHandler();
    }
}

void GlobalShortcutService::start()
{
    if (m_hasStarted)
        return;
    m_hasStarted = true;
    installEventHandlerIfNeeded();
    registerShortcut(m_shortcut);
}

void GlobalShortcutService::updateShortcut(const GlobalShortcut &shortcut)
{
    m_shortcut = shortcut;
    emit shortcutChanged();
    m_shortcut.store(m_userDefaults);
    log(QStringLiteral("shortcut updated display=") + m_shortcut.displayString() + codesText(m_shortcut));
    if (m_hasStarted)
        registerShortcut(m_shortcut);
}

void GlobalShortcutService::stop()
{
    m_hotKeyCenter.unregisterHotKey();
    m_hotKeyCenter.removeEventHandler();
    m_hasStarted = false;
    setDesktopConfirmation(DesktopConfirmation::none);
    setRegistration(false, QCoreApplication::translate("Settings", "Shortcut not registered."));
}

quint32 GlobalShortcutService::lastPressTimestamp() const
{
    return m_hotKeyCenter.lastPressTimestamp();
}

bool GlobalShortcutService::installEventHandlerIfNeeded()
{
    if (m_hotKeyCenter.hasEventHandler())
        return true;
    const int status = m_hotKeyCenter.installEventHandler();
    m_desktopLendsNoShortcut = status == HotKeyCenter::keyboardUnavailable;
    if (status == HotKeyCenter::noError)
        return true;
    setStatusText(m_desktopLendsNoShortcut ? noKeyboardText() : unavailableText());
    log(QStringLiteral("shortcut event handler failed status=") + QString::number(status), TallowMarkDiagnosticsLevel::error);
    return false;
}

void GlobalShortcutService::registerShortcut(const GlobalShortcut &shortcut)
{
    // The former combination goes first, even when the new one cannot be taken.
    m_hotKeyCenter.unregisterHotKey();
    setDesktopConfirmation(DesktopConfirmation::none);
    const QString display = shortcut.displayString();
    if (!installEventHandlerIfNeeded()) {
        setRegistration(false, m_desktopLendsNoShortcut ? noKeyboardText() : unavailableText());
        log(QStringLiteral("shortcut failed because event handler is unavailable display=") + display, TallowMarkDiagnosticsLevel::error);
        return;
    }
    // Kept as the user stored it, but never taken from every other app: the settings say why.
    if (shortcut.takesAKeyFromEveryApp()) {
        setRegistration(false, notTakenText(shortcut));
        log(QStringLiteral("shortcut skipped; no Ctrl, Alt or Super display=") + display + codesText(shortcut),
            TallowMarkDiagnosticsLevel::warning);
        return;
    }
    const int status = m_hotKeyCenter.registerHotKey(shortcut.keyCode, shortcut.carbonModifiers);
    if (status == HotKeyCenter::noError && m_hotKeyCenter.answersRegistrationLater()) {
        // Not taken until the desktop says so: its dialog may still be open, or turned down.
        setDesktopConfirmation(DesktopConfirmation::awaiting);
        setRegistration(false, QCoreApplication::translate("Settings", "Waiting for the desktop to confirm %1.").arg(display));
        log(QStringLiteral("shortcut asked of the desktop display=") + display + codesText(shortcut));
        return;
    }
    if (status == HotKeyCenter::noError) {
        setRegistration(true, QCoreApplication::translate("Settings", "Registered %1").arg(display));
        log(QStringLiteral("shortcut registered display=") + display + codesText(shortcut));
        return;
    }
    setRegistration(false, unavailableText());
    log(QStringLiteral("shortcut failed display=") + display + QStringLiteral(" status=") + QString::number(status), TallowMarkDiagnosticsLevel::error);
}

void GlobalShortcutService::handleShortcutPressed()
{
    // Never inside the desktop's event delivery: one turn of the loop later, dropped with the service.
    QTimer::singleShot(0, this, [this] {
        log(QStringLiteral("shortcut fired display=") + m_shortcut.displayString());
        if (onShortcutPressed)
            onShortcutPressed();
    });
}

void GlobalShortcutService::handleRegistrationAnswered(int status)
{
    // Only the answer to the combination being asked for counts.
    if (m_desktopConfirmation != DesktopConfirmation::awaiting)
        return;
    const QString display = m_shortcut.displayString();
    if (status == HotKeyCenter::noError) {
        setDesktopConfirmation(DesktopConfirmation::none);
        setRegistration(true, QCoreApplication::translate("Settings", "Registered %1").arg(display));
        log(QStringLiteral("shortcut registered display=") + display + codesText(m_shortcut));
        return;
    }
    const bool declined = status == HotKeyCenter::declinedByUser;
    setDesktopConfirmation(declined ? DesktopConfirmation::declined : DesktopConfirmation::refused);
    setRegistration(false, declined ? declinedText() : refusedText());
    log(QStringLiteral("shortcut not bound by the desktop display=") + display + QStringLiteral(" status=")
            + QString::number(status),
        declined ? TallowMarkDiagnosticsLevel::warning : TallowMarkDiagnosticsLevel::error);
}

void GlobalShortcutService::setDesktopConfirmation(DesktopConfirmation confirmation)
{
    if (m_desktopConfirmation == confirmation)
        return;
    m_desktopConfirmation = confirmation;
    emit desktopConfirmationChanged();
}

void GlobalShortcutService::setRegistration(bool registered, const QString &statusText)
{
    if (m_isRegistered != registered) {
        m_isRegistered = registered;
        emit isRegisteredChanged();
    }
    setStatusText(statusText);
}

void GlobalShortcutService::setStatusText(const QString &statusText)
{
    if (m_registrationStatusText == statusText)
        return;
    m_registrationStatusText = statusText;
    emit registrationStatusTextChanged();
}

void GlobalShortcutService::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkShortcut]"), m_logger, level);
}

} // namespace tallowmark

#include "moc_GlobalShortcutService.cpp"
