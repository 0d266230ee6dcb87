#pragma once

#include "platform/Logger.h"
#include "platform/ScriptRunner.h"
#include "platform/SystemSettingsOpener.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace tallowmark {

// What the program knows about the user's consent to read browser tabs ("website notes").
class BrowserAutomationPermissionService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool browserURLAccessAvailable READ browserURLAccessAvailable NOTIFY browserURLAccessAvailableChanged)
    Q_PROPERTY(bool hasRequestedBrowserURLAccess READ hasRequestedBrowserURLAccess NOTIFY
                   hasRequestedBrowserURLAccessChanged)
    Q_PROPERTY(QString lastFailureMessage READ lastFailureMessageText NOTIFY lastFailureMessageChanged)

public:
    static constexpr const char *browserURLAccessAvailableKey = "tallowmark.browserURLAccessAvailable";
    static constexpr const char *browserURLAccessRequestedKey = "tallowmark.browserURLAccessRequested";
    // The consent prompt waits for the user; a probe still never holds the main thread longer.
    static constexpr std::chrono::milliseconds probeTimeout{std::chrono::seconds(30)};

    BrowserAutomationPermissionService(UserDefaults &userDefaults, Workspace &workspace, ScriptRunner &scriptRunner,
                                       SystemSettingsOpener &settingsOpener, QObject *parent = nullptr);

    // One per process, on the standard user defaults and the system's platform objects.
    static BrowserAutomationPermissionService &shared();

    bool browserURLAccessAvailable() const { return m_browserURLAccessAvailable; }
    bool hasRequestedBrowserURLAccess() const { return m_hasRequestedBrowserURLAccess; }
    const std::optional<QString> &lastFailureMessage() const { return m_lastFailureMessage; }
    QString lastFailureMessageText() const { return m_lastFailureMessage.value_or(QString()); }
    QString statusText() const;

    void requestWebsiteNotesPermission();
    void openAutomationSettings();
    void recordSuccess(const QString &browserName);
    void recordFailure(const QString &browserName, const QString &message);

    static bool isPermissionRelatedFailure(const QString &message);
    static QString userVisibleFailureMessage(const QString &message);

signals:
    void browserURLAccessAvailableChanged(bool available);
    void hasRequestedBrowserURLAccessChanged(bool requested);
    void lastFailureMessageChanged();

private:
    struct BrowserTarget {
        QString displayName;
        QString bundleIdentifier;
    };

    std::optional<BrowserTarget> supportedRunningBrowserTarget();
    // Nothing on success, else the error's description.
    std::optional<QString> runPermissionProbe(const BrowserTarget &target);
    void setAvailable(bool available);
    void setLastFailureMessage(std::optional<QString> message);
    void log(const QString &message) const;

    UserDefaults &m_userDefaults;
    Workspace &m_workspace;
    ScriptRunner &m_scriptRunner;
    SystemSettingsOpener &m_settingsOpener;
    Logger m_logger{QStringLiteral("BrowserAutomationPermission")};
    bool m_browserURLAccessAvailable = false;
    bool m_hasRequestedBrowserURLAccess = false;
    std::optional<QString> m_lastFailureMessage;
    std::optional<QString> m_lastLoggedFailure;
};

} // namespace tallowmark
