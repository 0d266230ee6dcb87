#include "store/AttachmentFileLocation.h"

#include "platform/FileManager.h"
#include "store/DatabaseQueue.h"
#include "store/DatabaseRow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include <sys/stat.h>

namespace tallowmark {

namespace {

// What is at `path`, looked at without following a link.
bool isEntryOfMode(const QString &path, mode_t type)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

} // namespace

std::optional<QString> AttachmentFileLocation::located(const QString &storedPath, const QString &dataFolder,
                                                       const char *folderName)
{
    if (storedPath.isEmpty())
        return std::nullopt;
    if (QFileInfo(storedPath).isFile())
        return storedPath;
    const QString name = storedPath.mid(storedPath.lastIndexOf(QLatin1Char('/')) + 1);
    if (!FileManager::isPlainFileName(name))
        return std::nullopt;
    const QString folder = dataFolder + QLatin1Char('/') + QLatin1String(folderName);
    const QString candidate = folder + QLatin1Char('/') + name;
    if (!isEntryOfMode(folder, S_IFDIR) || !isEntryOfMode(candidate, S_IFREG))
        return std::nullopt;
    return candidate;
}

qint64 AttachmentFileLocation::rebaseMovedPaths(DatabaseQueue &queue, const QString &dataFolder)
{
    struct Row {
        QString id;
        QString filePath;
        std::optional<QString> thumbnailPath;
    };
    std::vector<Row> rows = queue.read([](DatabaseConnection &db) {
        std::vector<Row> read;
        db.forEachRow("SELECT id, file_path, thumbnail_path FROM attachments", {}, [&](const DatabaseRow &row) {
            read.push_back({row.text(0), row.text(1), row.optionalText(2)});
            return true;
        });
        return read;
    });
    std::vector<Row> moved;
    for (Row &row : rows) {
        const std::optional<QString> file = located(row.filePath, dataFolder, "Attachments");
        const std::optional<QString> thumbnail =
            row.thumbnailPath ? located(*row.thumbnailPath, dataFolder, "Thumbnails") : std::nullopt;
        const bool fileMoved = file && *file != row.filePath;
        const bool thumbnailMoved = thumbnail && *thumbnail != *row.thumbnailPath;
        if (!fileMoved && !thumbnailMoved)
            continue;
        moved.push_back({row.id, fileMoved ? *file : row.filePath, thumbnailMoved ? thumbnail : row.thumbnailPath});
    }
    if (moved.empty())
        return 0;
    return queue.write([&](DatabaseConnection &db) {
        qint64 changed = 0;
        for (const Row &row : moved) {
            changed += db.execute("UPDATE attachments SET file_path = ?, thumbnail_path = ? WHERE id = ?",
                                  {row.filePath, row.thumbnailPath, row.id});
        }
        return changed;
    });
}

bool AttachmentFileLocation::newestLooksMoved(DatabaseQueue &queue, const QString &dataFolder)
{
    const std::optional<QString> newest = queue.read([](DatabaseConnection &db) {
        return db.fetchText("SELECT file_path FROM attachments ORDER BY rowid DESC LIMIT 1");
    });
    // A file missing from this data folder's own images is lost, not moved: looking at every row
    // would find nothing to write, at every start.
    const QString ownFolder = QDir::cleanPath(dataFolder + QLatin1String("/Attachments"));
    return newest && !QFileInfo(*newest).isFile() && QDir::cleanPath(QFileInfo(*newest).path()) != ownFolder;
}

} // namespace tallowmark
