#pragma once

#include "core/EnumText.h"
#include "platform/Logger.h"
#include "store/TallowMarkDiagnostics.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tallowmark {

class UserDefaults;

// Whether the user has finished the first-run onboarding, counted per kind of installation (an
// installed copy under /usr or /opt, or a development copy anywhere else), and which step the
// onboarding window shows while it is open. Takes over the former product's completion.
class OnboardingStateService final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding NOTIFY hasCompletedOnboardingChanged)
    Q_PROPERTY(std::optional<QString> completedVersion READ completedVersion NOTIFY completedVersionChanged)

public:
    enum class Step { welcome, howItWorks, localPrivacy, permissions, triggerSetup, ready };

    // bundlePath is the running executable's path.
    OnboardingStateService(UserDefaults &userDefaults, QString bundleIdentifier, QString currentVersion,
                           const QString &bundlePath, QObject *parent = nullptr);

    void markCompleted();
    void resetCompletion();
    void logStepCompleted(Step step);

    bool hasCompletedOnboarding() const { return m_hasCompletedOnboarding; }
    // For display only; never compared.
    const std::optional<QString> &completedVersion() const { return m_completedVersion; }
    const QString &installScope() const { return m_installScope; }
    const QString &bundleIdentifier() const { return m_bundleIdentifier; }
    const QString &currentVersion() const { return m_currentVersion; }

    // Written by the onboarding window while it shows; kept in memory only.
    const std::optional<Step> &currentVisibleStep() const { return m_currentVisibleStep; }
    void setCurrentVisibleStep(std::optional<Step> step);

    // The bundle identifier followed by ".applications" for an installed copy, else ".development".
    static QString installationScope(const QString &bundleIdentifier, const QString &bundlePath);
    // The scope a former completion is recorded with: this installation's when it was recorded in the
    // same kind of installation (or names none), its own otherwise.
    static QString migratedScope(const std::optional<QString> &legacyScope, const QString &expectedScope);

signals:
    void hasCompletedOnboardingChanged();
    void completedVersionChanged();
    void currentVisibleStepChanged();

private:
    static void migrateLegacyCompletion(UserDefaults &userDefaults, const QString &expectedScope);
    static bool loadCompletion(const UserDefaults &userDefaults, const QString &expectedScope);
    void clearLegacyCompletionKeys();
    void setCompleted(bool completed, std::optional<QString> version);
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    UserDefaults &m_userDefaults;
    QString m_bundleIdentifier;
    QString m_installScope;
    QString m_currentVersion;
    Logger m_logger{QStringLiteral("Onboarding")};

    bool m_hasCompletedOnboarding = false;
    std::optional<Step> m_currentVisibleStep;
    std::optional<QString> m_completedVersion;
};

inline constexpr EnumText<OnboardingStateService::Step, 6> onboardingStepText{{{
    {OnboardingStateService::Step::welcome, "welcome"},
    {OnboardingStateService::Step::howItWorks, "howItWorks"},
    {OnboardingStateService::Step::localPrivacy, "localPrivacy"},
    {OnboardingStateService::Step::permissions, "permissions"},
    {OnboardingStateService::Step::triggerSetup, "triggerSetup"},
    {OnboardingStateService::Step::ready, "ready"},
}}};

inline constexpr std::array<OnboardingStateService::Step, 6> allOnboardingSteps = onboardingStepText.values();

inline QString rawValue(OnboardingStateService::Step value) { return onboardingStepText.word(value); }

} // namespace tallowmark
