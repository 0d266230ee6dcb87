#pragma once

#include "platform/UserDefaults.h"

#include <QString>

#include <utility>
#include <vector>

namespace tallowmark {

// Takes over the former product's settings; never deletes or changes them.
namespace TallowMarkDefaultsMigration {

inline constexpr const char *legacyDomainMigratedKey = "tallowmark.defaults.legacyDomainMigrated";

QString legacyBundleIdentifier();

// Copies the former domain's keys that this domain lacks, once per installation.
void migrateLegacyAppDomainIfNeeded(UserDefaults &defaults);
// Copies the former key's value to the current key while the current key holds nothing.
void migrateValue(const QString &legacyKey, const QString &currentKey, UserDefaults &defaults);
void migrateValues(const std::vector<std::pair<QString, QString>> &pairs, UserDefaults &defaults);

} // namespace TallowMarkDefaultsMigration

} // namespace tallowmark
