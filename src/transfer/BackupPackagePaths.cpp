#include "transfer/BackupPackagePaths.h"

#include "platform/FileManager.h"

#include <QDir>
#include <QFileInfo>

namespace tallowmark::BackupPackagePaths {

bool isSafeIdentifier(const QString &id)
{
    return FileManager::isPlainFileName(id) && id.toUtf8().size() <= maximumIdentifierBytes;
}

std::optional<QString> resolvedFile(const QString &packageRoot, const std::optional<QString> &relativePath,
                                    const QString &folder)
{
    if (!relativePath)
        return std::nullopt;
    const QString prefix = folder + QLatin1Char('/');
    if (!relativePath->startsWith(prefix))
        return std::nullopt;
    const QString name = relativePath->mid(prefix.size());
    if (!FileManager::isPlainFileName(name))
        return std::nullopt;

    const QFileInfo root(packageRoot);
    const QFileInfo folderInfo(root.absoluteFilePath() + QLatin1Char('/') + folder);
    if (folderInfo.isSymLink() || !folderInfo.isDir())
        return std::nullopt;
    const QFileInfo file(folderInfo.absoluteFilePath() + QLatin1Char('/') + name);
    if (file.isSymLink() || !file.isFile())
        return std::nullopt;

    const QString realRoot = root.canonicalFilePath();
    const QString realFile = file.canonicalFilePath();
    if (realRoot.isEmpty() || !realFile.startsWith(realRoot + QLatin1Char('/')))
        return std::nullopt;
    return file.absoluteFilePath();
}

} // namespace tallowmark::BackupPackagePaths
