#pragma once

#include "overlay/GlobalShortcut.h"
#include "platform/Logger.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>

#include <functional>

namespace tallowmark {

class HotKeyCenter;
class UserDefaults;

// Owns the desktop-wide shortcut: stores it, takes it from the desktop while started and calls
// onShortcutPressed on the main thread, one turn of the loop after each press. Main thread only.
class GlobalShortcutService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tallowmark::GlobalShortcut shortcut READ shortcut NOTIFY shortcutChanged)
    Q_PROPERTY(bool isRegistered READ isRegistered NOTIFY isRegisteredChanged)
    Q_PROPERTY(QString registrationStatusText READ registrationStatusText NOTIFY registrationStatusTextChanged)
    Q_PROPERTY(tallowmark::GlobalShortcutService::DesktopConfirmation desktopConfirmation READ desktopConfirmation NOTIFY
                   desktopConfirmationChanged)

public:
    // Where the desktop confirms the combination in a dialog of its own (a Wayland desktop's
    // portal): what it has said about the latest one. none where it takes it at once (X11).
    enum class DesktopConfirmation { none, awaiting, declined, refused };
    Q_ENUM(DesktopConfirmation)

    GlobalShortcutService(UserDefaults &userDefaults, HotKeyCenter &hotKeyCenter, QObject *parent = nullptr);
    // Gives the combination back to the desktop.
    ~GlobalShortcutService() override;

    // Once per process, at launch; later calls do nothing until stop().
    void start();
    // The only way to change the shortcut; taken from the desktop at once while started.
    void updateShortcut(const GlobalShortcut &shortcut);
    void stop();

    const GlobalShortcut &shortcut() const { return m_shortcut; }
    bool isRegistered() const { return m_isRegistered; }
    const QString &registrationStatusText() const { return m_registrationStatusText; }
    bool hasStarted() const { return m_hasStarted; }
    // The desktop has no keyboard to lend (a Wayland desktop without the shortcuts portal): no
    // combination can be taken, only a key of the desktop's own running `tallowmark --toggle-card`.
    bool desktopLendsNoShortcut() const { return m_desktopLendsNoShortcut; }
    DesktopConfirmation desktopConfirmation() const { return m_desktopConfirmation; }
    // The desktop's time stamp of the press that last fired, for the focus request that follows.
    quint32 lastPressTimestamp() const;
    // The status of a stored combination the desktop is never asked for, and why
    // (GlobalShortcut::takesAKeyFromEveryApp).
    static QString notTakenText(const GlobalShortcut &shortcut);

    std::function<void()> onShortcutPressed;

signals:
    void shortcutChanged();
    void isRegisteredChanged();
    void registrationStatusTextChanged();
    void desktopConfirmationChanged();

private:
    bool installEventHandlerIfNeeded();
    void registerShortcut(const GlobalShortcut &shortcut);
    void handleShortcutPressed();
    void handleRegistrationAnswered(int status);
    void setDesktopConfirmation(DesktopConfirmation confirmation);
    void setRegistration(bool registered, const QString &statusText);
    void setStatusText(const QString &statusText);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    UserDefaults &m_userDefaults;
    HotKeyCenter &m_hotKeyCenter;
    Logger m_logger{QStringLiteral("GlobalShortcut")};

    GlobalShortcut m_shortcut;
    bool m_isRegistered = false;
    QString m_registrationStatusText;
    bool m_hasStarted = false;
    bool m_desktopLendsNoShortcut = false;
    DesktopConfirmation m_desktopConfirmation = DesktopConfirmation::none;
};

} // namespace tallowmark
