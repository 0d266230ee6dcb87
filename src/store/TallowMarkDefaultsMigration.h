#pragma once

#include "platform/UserDefaults.h"

#include <QString>

namespace tallowmark {

// Takes over the former product's settings; never deletes or changes them.
namespace TallowMarkDefaultsMigration {

inline constexpr const char *legacyDomainMigratedKey = "tallowmark.defaults.legacyDomainMigrated";

QString legacyBundleIdentifier();

// Copies the former domain's keys that this domain lacks, once per installation.
void migrateLegacyAppDomainIfNeeded(UserDefaults &defaults);
// Copies the former key's value to the current key while the current key holds nothing. Settings
// declared as a SettingsKey do this through SettingsKey::takeOverLegacyValue.
void migrateValue(const QString &legacyKey, const QString &currentKey, UserDefaults &defaults);

} // namespace TallowMarkDefaultsMigration

} // namespace tallowmark
