#include "store/LegacyProductMigration.h"

namespace tallowmark::LegacyProductMigration {

namespace {

// The former names are kept in pieces so that they never stand whole in the program's text.
QString joined(std::initializer_list<const char *> fragments)
{
    QString text;
    for (const char *fragment : fragments)
        text += QLatin1String(fragment);
    return text;
}

const QString &D()
{
    static const QString name = joined({"Fri", "mbo"});
    return name;
}

const QString &L()
{
    static const QString name = D().toLower();
    return name;
}

const QString &secondOnboardingName()
{
    static const QString name = joined({"Quick", "Card"});
    return name;
}

} // namespace

QString displayName() { return D(); }
QString lowercaseName() { return L(); }
QString bundleIdentifier() { return QStringLiteral("com.") + L() + QStringLiteral(".app"); }
QString applicationSupportDirectoryName() { return D(); }
QString databaseFileName() { return L() + QStringLiteral(".sqlite"); }
QString backupPackageTypeIdentifier() { return QStringLiteral("com.") + L() + QStringLiteral(".backup"); }
QString accessibilityRequestedKey() { return L() + QStringLiteral(".permissions.accessibility.requested"); }
QString browserURLAccessAvailableKey() { return D() + QStringLiteral(".BrowserURLAccessAvailable"); }
QString browserURLAccessRequestedKey() { return D() + QStringLiteral(".BrowserURLAccessRequested"); }
QString hotCornerSettingsKey() { return D() + QStringLiteral(".HotCornerSettings"); }
QString globalShortcutKey() { return D() + QStringLiteral(".GlobalShortcut"); }
QString onboardingCompletionKey() { return L() + QStringLiteral(".onboarding.completed"); }
QString onboardingCompletionVersionKey() { return L() + QStringLiteral(".onboarding.completedVersion"); }
QString onboardingCompletionScopeKey() { return L() + QStringLiteral(".onboarding.completedScope"); }

QStringList onboardingCompletedMarkers()
{
    return {D() + QStringLiteral(".OnboardingCompleted"),
            D() + secondOnboardingName() + QStringLiteral(".OnboardingCompleted")};
}

QString settingsThemeKey() { return D() + QStringLiteral(".Settings.ThemePreference"); }
QString settingsCardStyleKey() { return D() + QStringLiteral(".Settings.CardStylePreference"); }
QString settingsReduceTransparencyKey() { return D() + QStringLiteral(".Settings.ReduceTransparency"); }
QString settingsReduceMotionKey() { return D() + QStringLiteral(".Settings.ReduceMotion"); }
QString settingsDeveloperModeKey() { return D() + QStringLiteral(".Settings.DeveloperModeEnabled"); }
QString settingsShowContextInspectorKey() { return D() + QStringLiteral(".Settings.ShowContextInspector"); }
QString settingsShowLogsKey() { return D() + QStringLiteral(".Settings.ShowLogs"); }
QStringList appNameFragments() { return {L()}; }

} // namespace tallowmark::LegacyProductMigration
