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
QString applicationSupportURL(FileManager &fileManager);
void migrateLegacyAppIconCacheIfNeeded(FileManager &fileManager);
// One of the icon caches ("AppIconCache", "FaviconCache") inside the application-support folder.
// When resolving that folder fails, the same place under the file manager's base, without the
// takeover; nothing when the file manager has no base at all (then nothing is cached).
std::optional<QString> cacheDirectory(FileManager &fileManager, const QString &cacheName);

std::optional<QString> resolvedString(const QString &infoKey);
QString resolvedDisplayName();
QString resolvedShortVersion();
QString resolvedVersionDisplay();

// Written always, whatever developer mode says.
void logMigration(const QString &message);

} // namespace TallowMarkReleaseConfiguration

} // namespace tallowmark
