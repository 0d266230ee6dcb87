#include "overlay/OnboardingStateService.h"

#include "platform/UserDefaults.h"
#include "store/LegacyProductMigration.h"
#include "store/SettingsKey.h"
#include "store/TallowMarkDiagnostics.h"

#include <QDir>
#include <QFileInfo>

namespace tallowmark {

namespace {

// The completion as stored: finished (false stored after a reset), the version and the scope.
const SettingsKey<bool> completedKey{"tallowmark.onboarding.completed", false,
                                     &LegacyProductMigration::onboardingCompletionKey};
const SettingsKey<QString> completedVersionKey{"tallowmark.onboarding.completedVersion", QString(),
                                               &LegacyProductMigration::onboardingCompletionVersionKey};
const SettingsKey<QString> completedScopeKey{"tallowmark.onboarding.completedScope", QString(),
                                             &LegacyProductMigration::onboardingCompletionScopeKey};

const QLatin1String installedSuffix(".applications");
const QLatin1String developmentSuffix(".development");

enum class ScopeKind { installed, development };

std::optional<ScopeKind> kindOf(const QString &scope)
{
    if (scope.endsWith(installedSuffix))
        return ScopeKind::installed;
    if (scope.endsWith(developmentSuffix))
        return ScopeKind::development;
    return std::nullopt;
}

std::optional<QString> stringValue(const UserDefaults &userDefaults, const QString &key)
{
    const QVariant value = userDefaults.object(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

OnboardingStateService::OnboardingStateService(UserDefaults &userDefaults, QString bundleIdentifier,
                                               QString currentVersion, const QString &bundlePath, QObject *parent)
    : QObject(parent)
    , m_userDefaults(userDefaults)
    , m_bundleIdentifier(std::move(bundleIdentifier))
    , m_installScope(installationScope(m_bundleIdentifier, bundlePath))
    , m_currentVersion(std::move(currentVersion))
{
    migrateLegacyCompletion(m_userDefaults, m_installScope);
    m_completedVersion = stringValue(m_userDefaults, completedVersionKey.name());
    m_hasCompletedOnboarding = loadCompletion(m_userDefaults, m_installScope);
}

QString OnboardingStateService::installationScope(const QString &bundleIdentifier, const QString &bundlePath)
{
    const QString path = QDir::cleanPath(QFileInfo(bundlePath).absoluteFilePath());
    const bool installed = path.startsWith(QLatin1String("/usr/")) || path.startsWith(QLatin1String("/opt/"));
    return bundleIdentifier + (installed ? installedSuffix : developmentSuffix);
}

QString OnboardingStateService::migratedScope(const std::optional<QString> &legacyScope, const QString &expectedScope)
{
    if (!legacyScope)
        return expectedScope;
    const std::optional<ScopeKind> legacyKind = kindOf(*legacyScope);
    const std::optional<ScopeKind> expectedKind = kindOf(expectedScope);
    if (!legacyKind || !expectedKind || *legacyKind == *expectedKind)
        return expectedScope;
    return *legacyScope;
}

void OnboardingStateService::migrateLegacyCompletion(UserDefaults &userDefaults, const QString &expectedScope)
{
    if (!completedVersionKey.isSet(userDefaults)) {
        if (std::optional<QString> version = stringValue(userDefaults, *completedVersionKey.legacyName()))
            completedVersionKey.write(userDefaults, *version);
    }
    if (completedKey.isSet(userDefaults))
        return;
    if (userDefaults.hasValue(*completedKey.legacyName())) {
        const bool completed = completedKey.readLegacy(userDefaults);
        completedKey.write(userDefaults, completed);
        if (completed) {
            const std::optional<QString> legacyScope = stringValue(userDefaults, *completedScopeKey.legacyName());
            completedScopeKey.write(userDefaults, migratedScope(legacyScope, expectedScope));
        }
        return;
    }
    const QStringList markers = LegacyProductMigration::onboardingCompletedMarkers();
    for (const QString &marker : markers) {
        if (userDefaults.boolValue(marker)) {
            completedKey.write(userDefaults, true);
            completedScopeKey.write(userDefaults, expectedScope);
            return;
        }
    }
}

bool OnboardingStateService::loadCompletion(const UserDefaults &userDefaults, const QString &expectedScope)
{
    if (!completedKey.isSet(userDefaults))
        return false;
    if (stringValue(userDefaults, completedScopeKey.name()) != expectedScope)
        return false;
    return completedKey.read(userDefaults);
}

void OnboardingStateService::markCompleted()
{
    setCompleted(true, m_currentVersion);
    completedKey.write(m_userDefaults, true);
    completedVersionKey.write(m_userDefaults, m_currentVersion);
    completedScopeKey.write(m_userDefaults, m_installScope);
    clearLegacyCompletionKeys();
    log(QStringLiteral("onboarding completed"));
}

void OnboardingStateService::resetCompletion()
{
    setCompleted(false, std::nullopt);
    setCurrentVisibleStep(std::nullopt);
    // Stored, not removed, so that no former completion is taken over again at the next launch.
    completedKey.write(m_userDefaults, false);
    completedVersionKey.remove(m_userDefaults);
    completedScopeKey.remove(m_userDefaults);
    clearLegacyCompletionKeys();
    log(QStringLiteral("onboarding reset"));
}

void OnboardingStateService::logStepCompleted(Step step)
{
    log(QStringLiteral("step completed; step=") + rawValue(step));
}

void OnboardingStateService::setCurrentVisibleStep(std::optional<Step> step)
{
    if (m_currentVisibleStep == step)
        return;
    m_currentVisibleStep = step;
    emit currentVisibleStepChanged();
}

void OnboardingStateService::clearLegacyCompletionKeys()
{
    const QStringList markers = LegacyProductMigration::onboardingCompletedMarkers();
    for (const QString &marker : markers)
        m_userDefaults.removeObject(marker);
}

void OnboardingStateService::setCompleted(bool completed, std::optional<QString> version)
{
    if (m_hasCompletedOnboarding != completed) {
        m_hasCompletedOnboarding = completed;
        emit hasCompletedOnboardingChanged();
    }
    if (m_completedVersion != version) {
        m_completedVersion = std::move(version);
        emit completedVersionChanged();
    }
}

void OnboardingStateService::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkOnboarding]"), m_logger, level);
}

} // namespace tallowmark

#include "moc_OnboardingStateService.cpp"
