#include "store/MediaLeftoverSweep.h"

#include "platform/Logger.h"
#include "store/AttachmentRecord.h"
#include "store/MediaStorageService.h"
#include "store/RowId.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <array>
#include <filesystem>

namespace tallowmark::MediaLeftoverSweep {

namespace {

namespace fs = std::filesystem;

struct ImageKind {
    const char *extension;
    const char *mimeType;
};
// The three kinds a pasted image is stored as.
constexpr std::array<ImageKind, 3> imageKinds{{{"png", "image/png"}, {"jpg", "image/jpeg"}, {"tiff", "image/tiff"}}};

bool isRegularFile(const QString &path)
{
    std::error_code error;
    return fs::symlink_status(FileManager::nativePath(path), error).type() == fs::file_type::regular && !error;
}

struct Orphan {
    QString id;
    QString contextId;
    static constexpr std::array<const char *, 2> databaseColumns{"id", "context_id"};
    static Orphan fromRow(const DatabaseRow &row) { return {row.text(0), row.text(1)}; }
};

std::optional<AttachmentRecord> recoveredAttachment(const Orphan &item, const QString &attachments,
                                                    const QString &thumbnails, const QDateTime &now)
{
    for (const ImageKind &kind : imageKinds) {
        const QString file = QDir(attachments).filePath(item.id + QLatin1Char('.') + QLatin1String(kind.extension));
        if (!isRegularFile(file))
            continue;
        const QString thumbnail = QDir(thumbnails).filePath(item.id + QStringLiteral(".png"));
        QImageReader reader(file);
        const QSize size = reader.size();
        return AttachmentRecord{newRowId(),
                                item.id,
                                item.contextId,
                                file,
                                isRegularFile(thumbnail) ? std::optional(thumbnail) : std::nullopt,
                                QString::fromLatin1(kind.mimeType),
                                size.isValid() ? std::optional<qint64>(size.width()) : std::nullopt,
                                size.isValid() ? std::optional<qint64>(size.height()) : std::nullopt,
                                QFileInfo(file).size(),
                                now,
                                now};
    }
    return std::nullopt;
}

} // namespace

Result sweep(DatabaseQueue &queue, FileManager &fileManager, const Clock &clock)
{
    Result result;
    const QString support = TallowMarkReleaseConfiguration::applicationSupportURL(fileManager);
    const QString attachments = QDir(support).filePath(QLatin1String(MediaStorageService::attachmentsFolderName));
    const QString thumbnails = QDir(support).filePath(QLatin1String(MediaStorageService::thumbnailsFolderName));
    const QDateTime now = clock.now();

    const QSet<QString> named = queue.write([&](DatabaseConnection &db) {
        const std::vector<Orphan> orphans = db.fetchAll<Orphan>(
            "SELECT id, context_id FROM notes WHERE type = 'media' AND NOT EXISTS "
            "(SELECT 1 FROM attachments WHERE attachments.note_id = notes.id)");
        for (const Orphan &item : orphans) {
            if (const std::optional<AttachmentRecord> attachment = recoveredAttachment(item, attachments, thumbnails, now)) {
                db.insert(*attachment);
                ++result.itemsRecovered;
            } else {
                db.execute("DELETE FROM notes WHERE id = ?", {item.id});
                ++result.itemsDropped;
            }
        }
        QSet<QString> names;
        db.forEachRow("SELECT file_path, thumbnail_path FROM attachments", {}, [&](const DatabaseRow &row) {
            for (int column : {0, 1}) {
                if (!row.isNull(column))
                    names.insert(QFileInfo(row.text(column)).fileName());
            }
            return true;
        });
        return names;
    });

    for (const QString &folder : {attachments, thumbnails}) {
        std::error_code error;
        for (fs::directory_iterator entry(FileManager::nativePath(folder), error), end; !error && entry != end;
             entry.increment(error)) {
            std::error_code statusError;
            if (entry->symlink_status(statusError).type() != fs::file_type::regular)
                continue;
            const QString name = QString::fromStdString(entry->path().filename().string());
            const bool temporary = name.startsWith(QLatin1String(".tmp-"));
            if (!temporary && named.contains(name))
                continue;
            std::error_code removeError;
            if (fs::remove(entry->path(), removeError))
                ++(temporary ? result.temporaryFilesRemoved : result.unnamedFilesRemoved);
        }
    }

    static const Logger logger(QStringLiteral("MediaStorage"));
    if (result != Result{})
        TallowMarkDiagnostics::log(QStringLiteral("start-up sweep temporaryFilesRemoved=%1 unnamedFilesRemoved=%2 "
                                                  "itemsRecovered=%3 itemsDropped=%4")
                                       .arg(result.temporaryFilesRemoved)
                                       .arg(result.unnamedFilesRemoved)
                                       .arg(result.itemsRecovered)
                                       .arg(result.itemsDropped),
                                   QStringLiteral("[TallowMarkMediaStorage]"), logger,
                                   TallowMarkDiagnosticsLevel::warning);
    return result;
}

} // namespace tallowmark::MediaLeftoverSweep
