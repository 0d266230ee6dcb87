#include "settings/LocalDataFolders.h"

#include "platform/FileManager.h"
#include "store/MediaStorageService.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace tallowmark::LocalDataFolders {

namespace fs = std::filesystem;

namespace {

qint64 fileSize(const std::optional<QString> &path)
{
    if (!path)
        return 0;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(FileManager::nativePath(*path), error);
    return error ? 0 : static_cast<qint64>(size);
}

bool isHidden(const fs::path &path)
{
    return path.filename().native().starts_with('.');
}

} // namespace

QString name(Folder folder)
{
    switch (folder) {
    case Folder::attachments: return QString::fromLatin1(MediaStorageService::attachmentsFolderName);
    case Folder::thumbnails: return QString::fromLatin1(MediaStorageService::thumbnailsFolderName);
    case Folder::favicons: return QStringLiteral("FaviconCache");
    case Folder::appIcons: return QStringLiteral("AppIconCache");
    }
    return {};
}

qint64 directorySize(const QString &path, const std::stop_token &stop)
{
    std::error_code error;
    fs::recursive_directory_iterator it(FileManager::nativePath(path), fs::directory_options::skip_permission_denied,
                                        error);
    if (error)
        return 0;
    qint64 total = 0;
    for (; it != fs::recursive_directory_iterator() && !stop.stop_requested(); it.increment(error)) {
        if (error)
            break;
        if (isHidden(it->path())) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code entryError;
        if (!it->is_symlink(entryError) && it->is_regular_file(entryError)) {
            const std::uintmax_t size = it->file_size(entryError);
            if (!entryError)
                total += static_cast<qint64>(size);
        }
    }
    return total;
}

StorageSummary measure(const Locations &locations, const std::stop_token &stop)
{
    std::array<qint64, allFolders.size()> sizes{};
    for (size_t i = 0; i < allFolders.size(); ++i)
        sizes[i] = locations.folders[i] ? directorySize(*locations.folders[i], stop) : 0;
    return {fileSize(locations.databaseFile), sizes[0], sizes[1], sizes[2], sizes[3]};
}

void emptyFolder(const QString &path, const FileManager &fileManager)
{
    if (!fileManager.exists(path))
        return;
    if (QFileInfo(path).isSymLink()) {
        throw FileManagerError(
            QStringLiteral("Couldn't empty “%1”: it is a link to another place, which is left as it is").arg(path).toStdString());
    }
    const QDir folder(path);
    for (const QString &entry : fileManager.contentsOfDirectory(path))
        fileManager.removeItem(folder.filePath(entry));
}

} // namespace tallowmark::LocalDataFolders
