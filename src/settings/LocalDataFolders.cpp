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

RemovedMediaSummary removedMedia(const QString &path, const std::stop_token &stop)
{
    RemovedMediaSummary summary;
    std::error_code error;
    for (fs::directory_iterator day(FileManager::nativePath(path), error), end; !error && day != end && !stop.stop_requested();
         day.increment(error)) {
        std::error_code dayError;
        if (!day->is_directory(dayError) || day->is_symlink(dayError))
            continue;
        qint64 images = 0;
        fs::recursive_directory_iterator file(day->path(), fs::directory_options::skip_permission_denied, dayError);
        for (; !dayError && file != fs::recursive_directory_iterator() && !stop.stop_requested(); file.increment(dayError)) {
            std::error_code fileError;
            if (!file->is_symlink(fileError) && file->is_regular_file(fileError))
                ++images;
        }
        // The sweep names each day's folder by the day it moved the files.
        const QDate date = QDate::fromString(QString::fromStdString(day->path().filename().string()), Qt::ISODate);
        if (images > 0 && date.isValid() && (!summary.lastMoved || date > *summary.lastMoved))
            summary.lastMoved = date;
        summary.images += images;
    }
    return summary;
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
