#include "store/TallowMarkReleaseConfiguration.h"

#include "platform/BuildInfo.h"
#include "platform/InfoDictionary.h"
#include "store/LegacyProductMigration.h"
#include "store/TallowMarkDatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <QRecursiveMutex>

namespace tallowmark::TallowMarkReleaseConfiguration {

namespace {

// Resolutions run on the main thread and on workers; two first resolutions at once must not
// copy into the same folder together.
QRecursiveMutex &resolutionMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

QString childPath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name);
}

[[noreturn]] void failLegacyCopy(const QString &current, const QString &former, const std::exception &error)
{
    const QString message = QStringLiteral("Could not copy pre-rename data into ") + current
        + QStringLiteral(". The source folder was left untouched at ") + former + QStringLiteral(". ")
        + QString::fromUtf8(error.what());
    logMigration(message);
    throw TallowMarkDatabaseError::unavailable(message);
}

void migrateLegacyApplicationSupportDataIfNeeded(const QString &baseURL, FileManager &fileManager)
{
    const QString current = childPath(baseURL, QString::fromLatin1(applicationSupportFolderName));
    QString former = childPath(baseURL, legacyApplicationSupportDirectoryName());
    // Only a folder is taken over: anything else at the former name, a dangling link included,
    // counts as no former folder. A former folder that is itself a link is copied from where it
    // points, so that the new folder never becomes a link into the former product's data.
    const QFileInfo info(former);
    if (!fileManager.exists(former) || !info.isDir())
        return;
    if (info.isSymLink())
        former = info.canonicalFilePath();

    if (!fileManager.exists(current)) {
        try {
            fileManager.copyItem(former, current);
        } catch (const std::exception &error) {
            failLegacyCopy(current, former, error);
        }
        logMigration(QStringLiteral("Copied existing pre-rename data into ") + current + QStringLiteral("."));
        return;
    }

    int copied = 0;
    try {
        for (const QString &name : fileManager.contentsOfDirectory(former)) {
            const QString destination = childPath(current, name);
            if (fileManager.exists(destination))
                continue;
            fileManager.copyItem(childPath(former, name), destination);
            ++copied;
        }
    } catch (const std::exception &error) {
        failLegacyCopy(current, former, error);
    }
    if (copied > 0) {
        logMigration(QStringLiteral("Merged %1 pre-rename support item(s) into %2.").arg(copied).arg(current));
    }
}

void migrateLegacyDatabaseFileIfNeeded(const QString &folder, FileManager &fileManager)
{
    const QString current = childPath(folder, QString::fromLatin1(databaseFileName));
    const QString former = childPath(folder, legacyDatabaseFileName());
    if (fileManager.exists(current) || !fileManager.exists(former))
        return;

    // The journal files hold committed data too; they move first, under the new name, and
    // return to the former name when the database file itself cannot move.
    QStringList movedSuffixes;
    const auto moveBackCompanions = [&] {
        for (const QString &suffix : std::as_const(movedSuffixes)) {
            try {
                fileManager.moveItem(current + suffix, former + suffix);
            } catch (const FileManagerError &) {
            }
        }
    };
    try {
        for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
            if (fileManager.exists(former + suffix) && !fileManager.exists(current + suffix)) {
                fileManager.moveItem(former + suffix, current + suffix);
                movedSuffixes.append(suffix);
            }
        }
        fileManager.moveItem(former, current);
    } catch (const FileManagerError &) {
        moveBackCompanions();
        throw;
    }
    logMigration(QStringLiteral("Renamed the local database file to tallowmark.sqlite."));
}

} // namespace

QString legacyApplicationSupportDirectoryName()
{
    return LegacyProductMigration::applicationSupportDirectoryName();
}

QString legacyDatabaseFileName()
{
    return LegacyProductMigration::databaseFileName();
}

QUrl websiteURL()
{
    static const QUrl url(QString::fromUtf8(buildinfo::websiteUrl));
    return url;
}

const Logger &migrationLogger()
{
    static const Logger logger(QString::fromUtf8(buildinfo::bundleIdentifier), QStringLiteral("DataMigration"));
    return logger;
}

QString applicationSupportURL(FileManager &fileManager)
{
    QMutexLocker locker(&resolutionMutex());
    const std::optional<QString> base = fileManager.applicationSupportDirectory();
    if (!base)
        throw TallowMarkDatabaseError::unavailable(QStringLiteral("Application Support could not be resolved."));
    migrateLegacyApplicationSupportDataIfNeeded(*base, fileManager);
    const QString folder = childPath(*base, QString::fromLatin1(applicationSupportFolderName));
    migrateLegacyDatabaseFileIfNeeded(folder, fileManager);
    return folder;
}

void migrateLegacyAppIconCacheIfNeeded(FileManager &fileManager)
{
    QMutexLocker locker(&resolutionMutex());
    const QString root = applicationSupportURL(fileManager);
    const QString former = childPath(root, QStringLiteral("IconCache"));
    const QString current = childPath(root, QStringLiteral("AppIconCache"));
    if (fileManager.exists(former) && !fileManager.exists(current))
        fileManager.moveItem(former, current);
}

std::optional<QString> cacheDirectory(FileManager &fileManager, const QString &cacheName)
{
    try {
        return childPath(applicationSupportURL(fileManager), cacheName);
    } catch (const std::exception &) {
        const std::optional<QString> base = fileManager.applicationSupportDirectory();
        if (!base)
            return std::nullopt;
        return childPath(childPath(*base, QString::fromLatin1(applicationSupportFolderName)), cacheName);
    }
}

std::optional<QString> resolvedString(const QString &infoKey)
{
    const QVariant value = InfoDictionary::main().value(infoKey);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString resolvedDisplayName()
{
    return resolvedString(QStringLiteral("CFBundleDisplayName"))
        .or_else([] { return resolvedString(QStringLiteral("CFBundleName")); })
        .value_or(QStringLiteral("TallowMark"));
}

QString resolvedShortVersion()
{
    return resolvedString(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("0.1.0"));
}

QString resolvedVersionDisplay()
{
    return resolvedDisplayName() + QLatin1Char(' ') + resolvedShortVersion() + QStringLiteral(" (")
        + resolvedString(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("1")) + QLatin1Char(')');
}

void logMigration(const QString &message)
{
    SystemLog::shared().writeStandardOutput(QStringLiteral("[TallowMarkMigration] ") + message);
    migrationLogger().write(SystemLog::Type::Default, message);
}

} // namespace tallowmark::TallowMarkReleaseConfiguration
