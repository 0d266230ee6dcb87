#pragma once

#include <QString>
#include <QStringList>

namespace tallowmark {

// Every name of the former product, derived from its display name.
namespace LegacyProductMigration {

QString displayName();
QString lowercaseName();
QString bundleIdentifier();
QString applicationSupportDirectoryName();
QString databaseFileName();
QString backupPackageTypeIdentifier();
QString accessibilityRequestedKey();
QString browserURLAccessAvailableKey();
QString browserURLAccessRequestedKey();
QString hotCornerSettingsKey();
QString globalShortcutKey();
QString onboardingCompletionKey();
QString onboardingCompletionVersionKey();
QString onboardingCompletionScopeKey();
QStringList onboardingCompletedMarkers();
QString settingsThemeKey();
QString settingsCardStyleKey();
QString settingsReduceTransparencyKey();
QString settingsReduceMotionKey();
QString settingsDeveloperModeKey();
QString settingsShowContextInspectorKey();
QString settingsShowLogsKey();
QStringList appNameFragments();

} // namespace LegacyProductMigration

} // namespace tallowmark
