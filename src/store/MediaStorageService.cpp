#include "store/MediaStorageService.h"

#include "platform/Logger.h"
#include "platform/ProcessWide.h"
#include "platform/RegularFile.h"
#include "store/ClipboardImageService.h"
#include "store/ImageDecoding.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkDiagnostics.h"
#include "store/TallowMarkReleaseConfiguration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>


namespace tallowmark {

namespace fs = std::filesystem;

namespace {

const QString mediaStorageLogPrefix = QStringLiteral("[TallowMarkMediaStorage]");

const Logger &logger()
{
    static const Logger logger(QStringLiteral("MediaStorage"));
    return logger;
}

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw FileManagerError(QStringLiteral("%1 “%2”: %3").arg(what, path, reason).toStdString());
}

// Far above any pasted image (a 250 MP PNG of a noisy photo comes near 750 MB); a larger file is
// not read back.
constexpr qint64 maximumReadImageBytes = 1024LL * 1024 * 1024;

void removeQuietly(const QString &path)
{
    std::error_code error;
    fs::remove(FileManager::nativePath(path), error);
}

QSize thumbnailSize(const QSize &stored, int maxPixelSize)
{
    const int longer = std::max(stored.width(), stored.height());
    if (longer <= maxPixelSize)
        return stored;
    const double scale = double(maxPixelSize) / longer;
    return {std::max(1, int(std::lround(stored.width() * scale))), std::max(1, int(std::lround(stored.height() * scale)))};
}

} // namespace

MediaStorageService &MediaStorageService::shared()
{
    return processWide<MediaStorageService>([] { return new MediaStorageService(FileManager::defaultManager()); });
}

MediaStorageService::MediaStorageService(FileManager &fileManager)
    : m_fileManager(fileManager)
{
    // Image storing is background work the user does not wait on.
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
}

MediaStorageService::~MediaStorageService()
{
    m_pool.waitForDone();
}

QFuture<StoredMediaFile> MediaStorageService::storeImage(const ClipboardImagePayload &payload, const QString &noteId)
{
    ImageToStore image{payload.imageData, payload.mimeType, payload.fileExtension, payload.width, payload.height};
    return QtConcurrent::run(&m_pool, [image = std::move(image), noteId, &fileManager = m_fileManager](
                                          QPromise<StoredMediaFile> &promise) {
        try {
            promise.addResult(storeImageSync(storedForm(image), noteId, fileManager));
        } catch (...) {
            promise.setException(std::current_exception());
        }
    });
}

QFuture<QImage> MediaStorageService::readAttachmentImage(const QString &path, std::optional<int> maximumSide)
{
    return QtConcurrent::run(&m_pool, [this, path, maximumSide] {
        if (!isAttachmentFile(path))
            return QImage();
        QByteArray bytes;
        try {
            // Read without following a link or blocking: the name may have changed since the check.
            bytes = RegularFile::read(path, maximumReadImageBytes);
        } catch (const FileManagerError &) {
            return QImage();
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return ImageDecoding::readScaled(buffer, maximumSide.value_or(std::numeric_limits<int>::max()));
    });
}

MediaStorageService::ImageToStore MediaStorageService::storedForm(ImageToStore image)
{
    // BMP is uncompressed: kept as PNG, as a clipboard's decoded image is. Decoded here, on the worker.
    if (image.mimeType != QLatin1String("image/bmp"))
        return image;
    QBuffer buffer(&image.imageData);
    buffer.open(QIODevice::ReadOnly);
    std::optional<QByteArray> png;
    if (const QImage decoded = ImageDecoding::readScaled(buffer, std::numeric_limits<int>::max()); !decoded.isNull())
        png = ClipboardImageService::pngData(decoded);
    if (!png)
        throw FileManagerError("The pasted BMP image could not be read.");
    return ImageToStore{std::move(*png), QStringLiteral("image/png"), QStringLiteral("png"), image.width, image.height};
}

StoredMediaFile MediaStorageService::storeImageSync(const ImageToStore &image, const QString &noteId,
                                                    FileManager &fileManager)
{
    // The note id and the extension become one file name; neither may lead out of its folder.
    if (!FileManager::isPlainFileName(noteId) || !FileManager::isPlainFileName(image.fileExtension))
        throw FileManagerError(QStringLiteral("Invalid media file name “%1.%2”.")
                                   .arg(noteId, image.fileExtension)
                                   .toStdString());

    const QString attachments =
        QDir(TallowMarkReleaseConfiguration::applicationSupportURL(fileManager)).filePath(QLatin1String(attachmentsFolderName));
    const QString thumbnails =
        QDir(TallowMarkReleaseConfiguration::applicationSupportURL(fileManager)).filePath(QLatin1String(thumbnailsFolderName));
    fileManager.createDirectory(attachments);
    fileManager.createDirectory(thumbnails);

    const QString filePath = QDir(attachments).filePath(noteId + QLatin1Char('.') + image.fileExtension);
    FileManager::writeAtomically(filePath, {image.imageData}, true);

    // From here on a failure must not leave the image file behind.
    try {
        const std::optional<QSize> pixelSize = imageMetadata(image.imageData);
        std::optional<QString> thumbnailPath;
        if (const std::optional<QByteArray> thumbnail = thumbnailData(image.imageData, thumbnailMaxPixelSize)) {
            const QString path = QDir(thumbnails).filePath(noteId + QStringLiteral(".png"));
            FileManager::writeAtomically(path, {*thumbnail}, true);
            thumbnailPath = path;
        }
        return StoredMediaFile{
            .filePath = filePath,
            .thumbnailPath = thumbnailPath,
            .mimeType = image.mimeType,
            .width = pixelSize ? std::optional<qint64>(pixelSize->width()) : image.width,
            .height = pixelSize ? std::optional<qint64>(pixelSize->height()) : image.height,
            .fileSize = fileSize(filePath),
        };
    } catch (...) {
        removeQuietly(filePath);
        throw;
    }
}

// The stored pixel size, before any orientation is applied.
std::optional<QSize> MediaStorageService::imageMetadata(const QByteArray &imageData)
{
    QBuffer buffer;
    buffer.setData(imageData);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (const QSize size = reader.size(); size.isValid() && !size.isEmpty())
        return size;
    // A format that cannot tell its size without decoding.
    ImageDecoding::allowImagesUpToTheMaximum();
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return std::nullopt;
    return decoded.size();
}

// Decoded straight at the thumbnail size where the format can (JPEG, PNG), never at full size first
// when it can be helped; the orientation is applied afterwards.
std::optional<QByteArray> MediaStorageService::thumbnailData(const QByteArray &imageData, int maxPixelSize)
{
    QBuffer input;
    input.setData(imageData);
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    ImageDecoding::allowImagesUpToTheMaximum();
    QImageReader reader(&input);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty())
        reader.setScaledSize(thumbnailSize(stored, maxPixelSize));
    QImage thumbnail = reader.read();
    if (thumbnail.isNull())
        return std::nullopt;
    if (std::max(thumbnail.width(), thumbnail.height()) > maxPixelSize)
        thumbnail = thumbnail.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QByteArray png;
    QBuffer output(&png);
    if (!output.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&output, "png");
    if (!writer.write(thumbnail) || png.isEmpty())
        return std::nullopt;
    return png;
}

std::optional<qint64> MediaStorageService::fileSize(const QString &path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(FileManager::nativePath(path), error);
    if (error)
        return std::nullopt;
    return qint64(size);
}

std::shared_ptr<const DataFolderLock> MediaStorageService::holdDataFolderForSave() const
{
    QString folder;
    try {
        folder = TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager);
    } catch (const std::exception &) {
        return nullptr;
    }
    auto lock = std::make_shared<const DataFolderLock>(folder, DataFolderLock::Mode::shared);
    if (lock->state() == DataFolderLock::State::busy)
        throw TallowMarkDatabaseError::unavailable(std::nullopt, StoreProblem::busy);
    return lock;
}

void MediaStorageService::removeFileIfPresent(const QString &path) const
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(FileManager::nativePath(path), error);
    if (status.type() == fs::file_type::not_found)
        return;
    if (error)
        fail(QStringLiteral("Couldn't remove"), path, QString::fromLocal8Bit(error.message()));

    // The paths come from database rows that an import can fill.
    if (status.type() != fs::file_type::regular
        || !liesInsideFolders(path, {attachmentsFolderName, thumbnailsFolderName})) {
        TallowMarkDiagnostics::log(QStringLiteral("refused to remove a path that is not a media file path=") + path,
                                   mediaStorageLogPrefix, logger(), TallowMarkDiagnosticsLevel::warning);
        fail(QStringLiteral("Refused to remove"), path,
             QStringLiteral("only files inside Attachments or Thumbnails are removed"));
    }

    fs::remove(FileManager::nativePath(path), error);
    if (error)
        fail(QStringLiteral("Couldn't remove"), path, QString::fromLocal8Bit(error.message()));
}

bool MediaStorageService::isAttachmentFile(const QString &path) const
{
    if (!QDir::isAbsolutePath(path))
        return false;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(FileManager::nativePath(path), error);
    if (error || status.type() != fs::file_type::regular)
        return false;
    try {
        return liesInsideFolders(path, {attachmentsFolderName});
    } catch (const std::exception &) {
        return false; // no application-support folder: nothing of ours to open
    }
}

bool MediaStorageService::liesInsideFolders(const QString &path, std::initializer_list<const char *> folderNames) const
{
    const QString realFolder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (realFolder.isEmpty())
        return false;
    const QDir root(TallowMarkReleaseConfiguration::applicationSupportURL(m_fileManager));
    for (const char *name : folderNames) {
        const QString mediaFolder = QFileInfo(root.filePath(QLatin1String(name))).canonicalFilePath();
        if (!mediaFolder.isEmpty()
            && (realFolder == mediaFolder || realFolder.startsWith(mediaFolder + QLatin1Char('/'))))
            return true;
    }
    return false;
}

} // namespace tallowmark
