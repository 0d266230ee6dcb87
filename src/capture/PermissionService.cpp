#include "capture/PermissionService.h"

#include "store/TallowMarkDiagnostics.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace tallowmark {

PermissionService::PermissionService(UserDefaults &userDefaults, AccessibilityTrust &trust,
                                     SystemSettingsOpener &settingsOpener, QObject *parent)
    : QObject(parent)
    , m_userDefaults(userDefaults)
    , m_trust(trust)
    , m_settingsOpener(settingsOpener)
{
    accessibilityRequestedKey.takeOverLegacyValue(m_userDefaults);
    m_accessibilityGranted = m_trust.isProcessTrusted();
    // What the pages show follows the desktop's own switch, without a Check Again.
    m_trust.onTrustChanged = [service = QPointer<PermissionService>(this)] {
        if (service)
            service->checkAccessibilityPermission(false);
    };
    m_hasRequestedAccessibilityPermission = accessibilityRequestedKey.read(m_userDefaults);
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Each opening of the card makes the program active: a trust that tells of its changes is
        // not asked again then.
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && !m_trust.tellsEveryChange())
                QTimer::singleShot(0, this, &PermissionService::refreshAccessibilityPermission);
        });
    }
    logPermissionCheck();
}

PermissionService::~PermissionService()
{
    m_trust.onTrustChanged = nullptr;
}

QString PermissionService::accessibilityStatusText() const
{
    if (m_accessibilityGranted)
        return QStringLiteral("Enabled");
    if (m_hasRequestedAccessibilityPermission)
        return QStringLiteral("Finish in System Settings");
    return QStringLiteral("Not enabled");
}

std::optional<QString> PermissionService::accessibilityRecoveryText() const
{
    if (!m_accessibilityGranted && m_hasRequestedAccessibilityPermission)
        return QStringLiteral("If this still says disabled, remove TallowMark from Accessibility and add it again.");
    return std::nullopt;
}

void PermissionService::setAccessibilityGranted(bool granted)
{
    // Assigned on every check, so observers hear of every check.
    m_accessibilityGranted = granted;
    emit accessibilityGrantedChanged(granted);
}

void PermissionService::markRequested()
{
    m_hasRequestedAccessibilityPermission = true;
    accessibilityRequestedKey.write(m_userDefaults, true);
    emit hasRequestedAccessibilityPermissionChanged(true);
}

bool PermissionService::checkAccessibilityPermission(bool logResult)
{
    const bool trusted = m_trust.isProcessTrusted();
    const bool previous = m_accessibilityGranted;
    setAccessibilityGranted(trusted);
    if (trusted) {
        if (!m_hasRequestedAccessibilityPermission)
            markRequested();
        stopAccessibilityPolling();
    }
    if (logResult || trusted != previous)
        logPermissionCheck();
    return trusted;
}

void PermissionService::refreshAccessibilityPermission()
{
    if (!checkAccessibilityPermission(false) && m_hasRequestedAccessibilityPermission)
        startAccessibilityPolling(QStringLiteral("ui-refresh"));
}

void PermissionService::requestAccessibilityPermission()
{
    markRequested();
    setAccessibilityGranted(m_trust.isProcessTrustedWithPrompt());
    if (m_accessibilityGranted)
        stopAccessibilityPolling();
    else
        startAccessibilityPolling(QStringLiteral("prompt"));
    log(QStringLiteral("permission prompt requested; accessibility=") + accessibilityStatusText());
}

bool PermissionService::openAccessibilitySettings()
{
    const QStringList addresses{
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"),
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security"),
    };
    for (const QString &address : addresses) {
        const QUrl url(address);
        if (!url.isValid() || !m_settingsOpener.open(url))
            continue;
        markRequested();
        startAccessibilityPolling(QStringLiteral("system-settings"));
        log(QStringLiteral("settings opened; target=Accessibility"));
        return true;
    }
    log(QStringLiteral("settings open failed; target=Accessibility"), TallowMarkDiagnosticsLevel::error);
    return false;
}

bool PermissionService::isPolling() const
{
    return m_pollingTimer != nullptr;
}

void PermissionService::startAccessibilityPolling(const QString &reason)
{
    m_remainingPollingAttempts = pollingAttempts;
    delete m_pollingTimer;
    m_pollingTimer = new QTimer(this);
    m_pollingTimer->setInterval(m_pollingInterval);
    connect(m_pollingTimer, &QTimer::timeout, this, &PermissionService::pollAccessibilityPermission);
    m_pollingTimer->start();
    log(QStringLiteral("permission polling started; reason=") + reason);
}

void PermissionService::stopAccessibilityPolling()
{
    if (m_pollingTimer) {
        m_pollingTimer->stop();
        m_pollingTimer->deleteLater();
        m_pollingTimer = nullptr;
    }
    m_remainingPollingAttempts = 0;
}

void PermissionService::pollAccessibilityPermission()
{
    if (m_remainingPollingAttempts <= 0) {
        stopAccessibilityPolling();
        return;
    }
    --m_remainingPollingAttempts;
    if (checkAccessibilityPermission(false)) {
        log(QStringLiteral("permission polling resolved; accessibility=") + accessibilityStatusText());
        stopAccessibilityPolling();
    } else if (m_remainingPollingAttempts == 0) {
        log(QStringLiteral("permission polling finished; accessibility=") + accessibilityStatusText());
        stopAccessibilityPolling();
    }
}

void PermissionService::logPermissionCheck()
{
    log(QStringLiteral("permission checked; accessibility=") + accessibilityStatusText());
}

void PermissionService::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkPermissions]"), m_logger, level);
}

} // namespace tallowmark

#include "moc_PermissionService.cpp"
