#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/Logger.h"
#include "platform/SystemSettingsOpener.h"
#include "platform/UserDefaults.h"
#include "store/LegacyProductMigration.h"
#include "store/SettingsKey.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class QTimer;

namespace tallowmark {

// The permission that window titles need: its trust state, the request flag, and a short poll
// while the user is on the way to granting it.
class PermissionService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted NOTIFY accessibilityGrantedChanged)
    Q_PROPERTY(bool hasRequestedAccessibilityPermission READ hasRequestedAccessibilityPermission NOTIFY
                   hasRequestedAccessibilityPermissionChanged)

public:
    // Whether the user was once sent to grant the permission; only a stored Bool counts.
    static inline const SettingsKey<bool, StrictBool> accessibilityRequestedKey{
        "tallowmark.permissions.accessibility.requested", false, &LegacyProductMigration::accessibilityRequestedKey};
    static constexpr int pollingAttempts = 15;

    PermissionService(UserDefaults &userDefaults, AccessibilityTrust &trust, SystemSettingsOpener &settingsOpener,
                      QObject *parent = nullptr);
    ~PermissionService() override;

    bool accessibilityGranted() const { return m_accessibilityGranted; }
    bool hasRequestedAccessibilityPermission() const { return m_hasRequestedAccessibilityPermission; }
    QString accessibilityStatusText() const;
    std::optional<QString> accessibilityRecoveryText() const;

    // A fresh trust check; logs only when asked or when the answer changed.
    bool checkAccessibilityPermission(bool logResult);
    void refreshAccessibilityPermission();
    void requestAccessibilityPermission();
    // False where the desktop has no such pane (the caller may check again instead).
    bool openAccessibilitySettings();
    void startAccessibilityPolling(const QString &reason);

    bool isPolling() const;
    int remainingPollingAttempts() const { return m_remainingPollingAttempts; }
    // One second in production; tests shorten it.
    void setPollingInterval(std::chrono::milliseconds interval) { m_pollingInterval = interval; }

signals:
    void accessibilityGrantedChanged(bool granted);
    void hasRequestedAccessibilityPermissionChanged(bool requested);

private:
    void setAccessibilityGranted(bool granted);
    void markRequested();
    void stopAccessibilityPolling();
    void pollAccessibilityPermission();
    void logPermissionCheck();
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    UserDefaults &m_userDefaults;
    AccessibilityTrust &m_trust;
    SystemSettingsOpener &m_settingsOpener;
    Logger m_logger{QStringLiteral("Permissions")};
    bool m_accessibilityGranted = false;
    bool m_hasRequestedAccessibilityPermission = false;
    QTimer *m_pollingTimer = nullptr;
    int m_remainingPollingAttempts = 0;
    std::chrono::milliseconds m_pollingInterval{1000};
};

} // namespace tallowmark
