#include "store/MediaLeftoverSweep.h"

#include "platform/Logger.h"
#include "store/AttachmentRecord.h"
#include "store/DataFolderLock.h"
#include "store/MediaStorageService.h"
#include "store/RowId.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>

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

// A free name for `name` in `folder`: "a.png", then "a 2.png", "a 3.png"; a leading dot goes, so
// that what is moved is seen.
QString freeName(const QString &folder, QString name)
{
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = name;
    std::error_code error;
    for (int number = 2; fs::exists(fs::symlink_status(FileManager::nativePath(QDir(folder).filePath(candidate)), error));
         ++number)
        candidate = base + QLatin1Char(' ') + QString::number(number) + suffix;
    return candidate;
}

// Moves a file into `folder` under a free name, never over another file.
bool moveAside(const fs::path &file, const QString &folder, const FileManager &fileManager)
{
    try {
        fileManager.createDirectory(folder);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString target = QDir(folder).filePath(freeName(folder, QString::fromStdString(file.filename().string())));
            if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0)
                return true;
            if (errno != EEXIST)
                return false;
        }
    } catch (const FileManagerError &) {
    }
    return false;
}

} // namespace

QString movedAsideTitle()
{
    return QCoreApplication::translate("Store", "Images moved to Removed Media");
}

QString movedAsideSentence(int images)
{
    return QCoreApplication::translate("Store", "%n images no item named were moved to Removed Media in the data folder, not "
                                                "deleted. Settings, Data shows them.",
                                       nullptr, images);
}

std::optional<QString> reasonToLeaveAlone(const QString &dataFolder)
{
    const QStringList otherStores =
        QDir(dataFolder).entryList({QStringLiteral("*.sqlite.damaged-*"), QStringLiteral("*.sqlite.recovering*")},
                                   QDir::Files | QDir::System | QDir::Hidden);
    if (!otherStores.isEmpty())
        return QStringLiteral("another store file may name images file=") + otherStores.front();
    return std::nullopt;
}

std::optional<Result> sweep(DatabaseQueue &queue, FileManager &fileManager, const Clock &clock)
{
    static const Logger logger(QStringLiteral("MediaStorage"));
    const QString support = TallowMarkReleaseConfiguration::applicationSupportURL(fileManager);
    const auto leftAlone = [&](const QString &reason) {
        TallowMarkDiagnostics::log(QStringLiteral("start-up sweep left out reason=") + reason,
                                   QStringLiteral("[TallowMarkMediaStorage]"), logger);
        return std::nullopt;
    };
    if (const std::optional<QString> reason = reasonToLeaveAlone(support))
        return leftAlone(*reason);
    const DataFolderLock lock(support, DataFolderLock::Mode::exclusive);
    if (!lock.isHeld())
        return leftAlone(lock.state() == DataFolderLock::State::busy ? QStringLiteral("a save holds the data folder")
                                                                     : QStringLiteral("the data folder cannot be locked"));

    Result result;
    const QString attachments = QDir(support).filePath(QLatin1String(MediaStorageService::attachmentsFolderName));
    const QString thumbnails = QDir(support).filePath(QLatin1String(MediaStorageService::thumbnailsFolderName));
    const QDateTime now = clock.now();
    const QString removed = QDir(support).filePath(QLatin1String(removedMediaFolderName) + QLatin1Char('/')
                                                   + now.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")));

    const QSet<QString> named = queue.write([&](DatabaseConnection &db) {
        const std::vector<Orphan> orphans = db.fetchAll<Orphan>(
            "SELECT id, context_id FROM notes WHERE type = 'media' AND NOT EXISTS "
            "(SELECT 1 FROM attachments WHERE attachments.note_id = notes.id)");
        for (const Orphan &item : orphans) {
            if (const std::optional<AttachmentRecord> attachment = recoveredAttachment(item, attachments, thumbnails, now)) {
                db.insert(*attachment);
                ++result.itemsRecovered;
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

    for (const char *folderName : {MediaStorageService::attachmentsFolderName, MediaStorageService::thumbnailsFolderName}) {
        const QString folder = QDir(support).filePath(QLatin1String(folderName));
        const QString target = QDir(removed).filePath(QLatin1String(folderName));
        std::vector<fs::path> leftovers;
        std::error_code error;
        for (fs::directory_iterator entry(FileManager::nativePath(folder), error), end; !error && entry != end;
             entry.increment(error)) {
            std::error_code statusError;
            if (entry->symlink_status(statusError).type() != fs::file_type::regular)
                continue;
            const QString name = QString::fromStdString(entry->path().filename().string());
            if (name.startsWith(QLatin1String(".tmp-")) || !named.contains(name))
                leftovers.push_back(entry->path());
        }
        for (const fs::path &file : leftovers) {
            const bool temporary = file.filename().string().starts_with(".tmp-");
            if (moveAside(file, target, fileManager))
                ++(temporary ? result.temporaryFilesMoved : result.unnamedFilesMoved);
        }
    }

    if (result == Result{})
        TallowMarkDiagnostics::log(QStringLiteral("start-up sweep found nothing to move"),
                                   QStringLiteral("[TallowMarkMediaStorage]"), logger);
    else
        TallowMarkDiagnostics::log(QStringLiteral("start-up sweep temporaryFilesMoved=%1 unnamedFilesMoved=%2 "
                                                  "itemsRecovered=%3 movedTo=%4")
                                       .arg(result.temporaryFilesMoved)
                                       .arg(result.unnamedFilesMoved)
                                       .arg(result.itemsRecovered)
                                       .arg(removed),
                                   QStringLiteral("[TallowMarkMediaStorage]"), logger,
                                   TallowMarkDiagnosticsLevel::warning);
    return result;
}

} // namespace tallowmark::MediaLeftoverSweep
