#pragma once

#include "platform/HotKeyCenter.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QString>
#include <QVariantMap>

namespace tallowmark {

// One shortcut as the portal's BindShortcuts takes it: an id of ours and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);

// The desktop-wide shortcut in a Wayland session, lent by the desktop portal
// (org.freedesktop.portal.GlobalShortcuts: KDE Plasma 5.27+, GNOME 48+, Hyprland). The stored
// combination is offered as the preferred trigger; the desktop confirms it in a dialog of its own
// and may let the user pick another. Where the portal is missing, the keyboard is unavailable.
// Main thread only.
class PortalHotKeyCenter final : public HotKeyCenter {
    Q_OBJECT

public:
    // The id the card's shortcut has at the portal.
    static constexpr const char *shortcutId = "toggle-card";

    explicit PortalHotKeyCenter(QDBusConnection bus, QObject *parent = nullptr);

    int installEventHandler() override;
    void removeEventHandler() override;
    bool hasEventHandler() const override { return m_hasHandler; }
    // Asks the portal for the combination and returns at once; presses count from when it is bound.
    int registerHotKey(quint32 keyCode, quint32 carbonModifiers) override;
    void unregisterHotKey() override;
    bool hasHotKey() const override { return m_hasHotKey; }
    // The portal's time stamps are not the display server's: the focus request goes without one.
    quint32 lastPressTimestamp() const override { return 0; }

    // The combination in the shortcuts' text form ("CTRL+SHIFT+space"); empty for a key we cannot name.
    static QString preferredTrigger(quint32 keyCode, quint32 carbonModifiers);

    // The portal confirmed the binding (for the Settings text and tests).
    bool isBound() const { return m_isBound; }

    // The portal answers each binding once its dialog is done (registrationAnswered).
    bool answersRegistrationLater() const override { return true; }

private slots:
    void sessionResponse(const QDBusMessage &message);
    void bindResponse(const QDBusMessage &message);
    void activated(const QDBusMessage &message);

private:
    QString requestPath(const QString &token) const;
    QString nextToken();
    // Sends the request and returns the path its Response comes on.
    QString call(const QString &method, const QList<QVariant> &arguments, const QString &token, const char *responseSlot);
    void callFailed(const QString &path);
    void answer(int status);
    void createSession();
    void bindShortcut();

    QDBusConnection m_bus;
    bool m_hasHandler = false;
    bool m_hasHotKey = false;
    bool m_isBound = false;
    // The requests still waiting for their Response; an answer to an earlier one is stale.
    QString m_sessionRequest;
    QString m_bindRequest;
    QString m_sessionHandle;
    QString m_trigger;
    int m_tokenCount = 0;
};

} // namespace tallowmark

Q_DECLARE_METATYPE(tallowmark::PortalShortcut)
