#pragma once

#include "platform/BrowserAccessibility.h"
#include "platform/Logger.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "store/LegacyProductMigration.h"
#include "store/SettingsKey.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace tallowmark {

// What the program knows about the user's consent to read browser tabs ("website notes"). On this
// desktop the consent is the session's accessibility switch: browsers that see it on describe their
// windows to assistive programs, tabs included.
class BrowserAutomationPermissionService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool browserURLAccessAvailable READ browserURLAccessAvailable NOTIFY browserURLAccessAvailableChanged)
    Q_PROPERTY(bool hasRequestedBrowserURLAccess READ hasRequestedBrowserURLAccess NOTIFY
                   hasRequestedBrowserURLAccessChanged)
    Q_PROPERTY(QString lastFailureMessage READ lastFailureMessageText NOTIFY lastFailureMessageChanged)
    Q_PROPERTY(QString pendingApprovalMessage READ pendingApprovalMessageText NOTIFY pendingApprovalMessageChanged)

public:
    static inline const SettingsKey<bool> browserURLAccessAvailableKey{
        "tallowmark.browserURLAccessAvailable", false, &LegacyProductMigration::browserURLAccessAvailableKey};
    static inline const SettingsKey<bool> browserURLAccessRequestedKey{
        "tallowmark.browserURLAccessRequested", false, &LegacyProductMigration::browserURLAccessRequestedKey};
    // A browser that follows the switch joins within a second on an idle machine, within seconds
    // on a loaded one. The probe asks again whenever an application joins the accessibility service;
    // a browser that has not joined this long after the request is told to be restarted, and is
    // still taken as soon as it joins.
    static constexpr std::chrono::milliseconds joinWait{3000};
    static constexpr std::chrono::milliseconds probeDeadline{150};

    BrowserAutomationPermissionService(UserDefaults &userDefaults, Workspace &workspace,
                                       BrowserAccessibility &accessibility, QObject *parent = nullptr);

    // One per process, on the standard user defaults and the system's platform objects.
    static BrowserAutomationPermissionService &shared();

    bool browserURLAccessAvailable() const { return m_browserURLAccessAvailable; }
    bool hasRequestedBrowserURLAccess() const { return m_hasRequestedBrowserURLAccess; }
    const std::optional<QString> &lastFailureMessage() const { return m_lastFailureMessage; }
    QString lastFailureMessageText() const { return m_lastFailureMessage.value_or(QString()); }
    // What the user still has to do while the status is "Awaiting approval" (restart a browser).
    const std::optional<QString> &pendingApprovalMessage() const { return m_pendingApprovalMessage; }
    QString pendingApprovalMessageText() const { return m_pendingApprovalMessage.value_or(QString()); }
    QString statusText() const;
    // The session-wide switch that the request turns on; the settings offer to turn it off again.
    bool isAccessibilitySwitchOn() { return m_accessibility.isSwitchOn(); }

    // joinWait in production; tests shorten it.
    void setJoinWait(std::chrono::milliseconds wait) { m_joinWait = wait; }

    // Turns the switch on (the caller has asked the user first), then checks with a running browser.
    void requestWebsiteNotesPermission();
    // Turns the switch off for the session.
    void turnOffWebsiteNotes();
    void recordSuccess(const QString &browserName);
    void recordFailure(const QString &browserName, const AccessibleTabError &error);
    // A read found the switch off: tabs are not read until it is on again.
    void recordSwitchedOff();

    // Failures that stop every browser from being read, not only this one.
    static bool isPermissionRelatedFailure(const AccessibleTabError &error);
    // What the user is told; nothing where the failure only waits for a restart.
    static std::optional<QString> userVisibleFailureMessage(const QString &browserName, const AccessibleTabError &error);
    // What the user is told when no supported browser runs to check with.
    static QString openBrowserMessage();
    // The text that says how to finish, for a browser that has not joined yet.
    static QString restartMessage(const QString &browserName);
    // What the user is told before the request: the switch is the whole session's, not ours alone.
    static QString switchExplanation();

signals:
    void browserURLAccessAvailableChanged(bool available);
    void hasRequestedBrowserURLAccessChanged(bool requested);
    void lastFailureMessageChanged();
    void pendingApprovalMessageChanged();
    void accessibilitySwitchChanged(bool on);

private:
    struct BrowserTarget {
        QString displayName;
        qint32 processIdentifier = 0;
        std::optional<QString> desktopFile;
    };

    std::optional<BrowserTarget> supportedRunningBrowserTarget();
    // Asks the target of the open request; with final, a browser that has not joined is told to restart.
    void runPermissionProbe(bool final);
    // What the log says of a failed probe: its message, or a sentence of its own when it has none.
    static QString probeFailureDescription(const AccessibleTabError &error);
    void applyFailure(const QString &browserName, const AccessibleTabError &error);
    void setAvailable(bool available);
    void setLastFailureMessage(std::optional<QString> message);
    void setPendingApprovalMessage(std::optional<QString> message);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    UserDefaults &m_userDefaults;
    Workspace &m_workspace;
    BrowserAccessibility &m_accessibility;
    Logger m_logger{QStringLiteral("BrowserAutomationPermission")};
    bool m_browserURLAccessAvailable = false;
    bool m_hasRequestedBrowserURLAccess = false;
    std::optional<QString> m_lastFailureMessage;
    std::optional<QString> m_pendingApprovalMessage;
    std::optional<QString> m_lastLoggedFailure;
    // Each request counts up; a probe of an earlier request stops.
    quint64 m_request = 0;
    std::chrono::milliseconds m_joinWait = joinWait;
    // The browser the open request waits for, until it has joined or the request ends.
    std::optional<BrowserTarget> m_probeTarget;
};

} // namespace tallowmark
