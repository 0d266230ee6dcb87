#pragma once

#include "platform/FileManager.h"
#include "platform/Logger.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tallowmark {

// The application-support folder (taking over the former product's files on every resolution),
// the Info strings and the product's web address.
namespace TallowMarkReleaseConfiguration {

inline constexpr const char *applicationSupportFolderName = "TallowMark";
inline constexpr const char *databaseFileName = "tallowmark.sqlite";

QString legacyApplicationSupportDirectoryName();
QString legacyDatabaseFileName();
QUrl websiteURL();
const Logger &migrationLogger();

// Throws TallowMarkDatabaseError (no base folder, failed copy of the former folder) or
// FileManagerError (failed rename of the former database file). Serialised process-wide.
QString applicationSupportURL(FileManager &fileManager = FileManager::defaultManager());
void migrateLegacyAppIconCacheIfNeeded(FileManager &fileManager = FileManager::defaultManager());

std::optional<QString> resolvedString(const QString &infoKey);
QString resolvedDisplayName();
QString resolvedShortVersion();
QString resolvedVersionDisplay();

// Written always, whatever developer mode says.
void logMigration(const QString &message);

} // namespace TallowMarkReleaseConfiguration

} // namespace tallowmark
