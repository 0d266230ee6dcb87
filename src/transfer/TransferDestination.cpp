#include "transfer/TransferDestination.h"

#include "transfer/BackupPackagePaths.h"
#include "transfer/TransferFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <filesystem>

namespace tallowmark {

TallowMarkDestinationError TallowMarkDestinationError::notOurFolder(const QString &path)
{
    return TallowMarkDestinationError(
        QStringLiteral("“%1” is a folder that is not a TallowMark backup or Markdown export, so it was not replaced. "
                       "Choose another name.")
            .arg(TransferFileNames::lastPathComponent(path))
            .toStdString());
}

namespace TransferDestination {

namespace {

QString siblingPath(const QString &destination, const QString &name)
{
    return QFileInfo(destination).absolutePath() + QLatin1Char('/') + name;
}

QStringList childNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool isBackupPackage(const QString &folder, const QStringList &children)
{
    static const QSet<QString> allowed{QString::fromLatin1(BackupPackagePaths::documentName),
                                       QString::fromLatin1(BackupPackagePaths::attachmentsFolder),
                                       QString::fromLatin1(BackupPackagePaths::thumbnailsFolder)};
    const QFileInfo document(folder + QLatin1Char('/') + QLatin1String(BackupPackagePaths::documentName));
    if (!document.isFile() || document.isSymLink())
        return false;
    for (const QString &child : children) {
        if (!allowed.contains(child))
            return false;
    }
    return true;
}

bool isMarkdownExport(const QString &folder, const QStringList &children)
{
    static const QSet<QString> allowed{QStringLiteral("Projects"), QStringLiteral("Websites"), QStringLiteral("Apps"),
                                       QStringLiteral("Media")};
    const QFileInfo media(folder + QStringLiteral("/Media"));
    if (!media.isDir() || media.isSymLink())
        return false;
    for (const QString &child : children) {
        if (!allowed.contains(child))
            return false;
    }
    return true;
}

} // namespace

QString createStagingFolder(const QString &destination, const QString &prefix, const FileManager &fileManager)
{
    const QString staging = siblingPath(destination, QLatin1Char('.') + prefix + TransferFileNames::newUUIDString());
    fileManager.createDirectory(staging);
    return staging;
}

bool isReplaceable(const QString &destination)
{
    const QFileInfo info(destination);
    if (!info.exists() || info.isSymLink() || !info.isDir())
        return true;
    const QStringList children = childNames(destination);
    return children.isEmpty() || isBackupPackage(destination, children) || isMarkdownExport(destination, children);
}

void checkReplaceable(const QString &destination)
{
    if (!isReplaceable(destination))
        throw TallowMarkDestinationError::notOurFolder(destination);
}

void replaceItem(const QString &destination, const QString &stagingFolder, const FileManager &fileManager)
{
    if (!fileManager.exists(destination)) {
        fileManager.moveItem(stagingFolder, destination);
        return;
    }
    checkReplaceable(destination);
    const QString aside =
        siblingPath(destination, QStringLiteral(".TallowMarkReplaced-") + TransferFileNames::newUUIDString());
    fileManager.moveItem(destination, aside);
    try {
        fileManager.moveItem(stagingFolder, destination);
    } catch (...) {
        try {
            fileManager.moveItem(aside, destination);
        } catch (...) {
            // The former item stays beside the destination under its hidden name; the first
            // error is the one to report.
        }
        throw;
    }
    removeItemQuietly(aside);
}

void removeItemQuietly(const QString &path)
{
    std::error_code error;
    std::filesystem::remove_all(FileManager::nativePath(path), error);
}

void removeItem(const QString &path)
{
    std::error_code error;
    std::filesystem::remove_all(FileManager::nativePath(path), error);
    if (error) {
        throw FileManagerError(QStringLiteral("Couldn't remove “%1”: %2")
                                   .arg(path, QString::fromLocal8Bit(error.message()))
                                   .toStdString());
    }
}

void copyItemIfPresent(const QString &fromPath, const QString &to, const FileManager &fileManager)
{
    if (fileManager.exists(to))
        removeItem(to);
    // A stored file that is a link is copied as the file it names, never as a link.
    const QFileInfo source(fromPath);
    fileManager.copyItem(source.isSymLink() ? source.canonicalFilePath() : fromPath, to);
}

void writeFileAtomically(const QString &path, const QByteArrayList &pieces)
{
    // No fsync: the file lies in a staging folder that appears at its destination only by a later rename.
    FileManager::writeAtomically(path, pieces, false);
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace TransferDestination

} // namespace tallowmark
