#pragma once

#include "platform/FileManager.h"
#include "store/ClipboardImagePayload.h"
#include "store/DataFolderLock.h"
#include "store/StoredMediaFile.h"

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QThreadPool>

#include <initializer_list>
#include <memory>
#include <optional>

namespace tallowmark {

// Stores a pasted image and its PNG thumbnail in the application-support folder:
// "Attachments/<note id>.<extension>" and "Thumbnails/<note id>.png".
class MediaStorageService {
public:
    static MediaStorageService &shared();

    // The file manager must outlive the service; its base folder decides where files go.
    explicit MediaStorageService(FileManager &fileManager);
    virtual ~MediaStorageService();

    MediaStorageService(const MediaStorageService &) = delete;
    MediaStorageService &operator=(const MediaStorageService &) = delete;

    // The file work runs on a worker thread; continue the future on the main thread
    // (QFuture::then with a context object). Fails with FileManagerError or TallowMarkDatabaseError,
    // having removed whatever it had written. Virtual so that tests can finish the work by hand.
    virtual QFuture<StoredMediaFile> storeImage(const ClipboardImagePayload &payload, const QString &noteId);

    // Holds the data folder shared for one save, from its item row until its attachment row is
    // written or the save is undone, so that no leftover sweep (of another program on the folder)
    // runs meanwhile. Throws a busy TallowMarkDatabaseError while a sweep holds it; a folder that
    // cannot be locked holds nothing, and the save's own writes tell what is wrong.
    std::shared_ptr<const DataFolderLock> holdDataFolderForSave() const;

    // Removes a regular file that lies inside "Attachments" or "Thumbnails"; nothing there is no
    // error. Anything else is refused with a log line and FileManagerError.
    void removeFileIfPresent(const QString &path) const;

    // Whether a stored path may be opened, revealed or read as an item's image: an absolute path
    // naming a regular file (not a link) whose real folder lies inside "Attachments". Stored paths
    // come from rows that an import can fill.
    bool isAttachmentFile(const QString &path) const;
    // The image of an attachment file, upright, read and decoded on the worker thread; a null image
    // when the path is no attachment file (isAttachmentFile) or does not decode. With a maximum side
    // it is decoded at most that large (a preview of a 200 MP photo needs no 800 MB of pixels).
    QFuture<QImage> readAttachmentImage(const QString &path, std::optional<int> maximumSide = std::nullopt);

    FileManager &fileManager() const { return m_fileManager; }

    static constexpr const char *attachmentsFolderName = "Attachments";
    static constexpr const char *thumbnailsFolderName = "Thumbnails";
    static constexpr int thumbnailMaxPixelSize = 256;

private:
    struct ImageToStore {
        QByteArray imageData;
        QString mimeType;
        QString fileExtension;
        std::optional<qint64> width;
        std::optional<qint64> height;
    };

    static ImageToStore storedForm(ImageToStore image);
    static StoredMediaFile storeImageSync(const ImageToStore &image, const QString &noteId, FileManager &fileManager);
    static std::optional<QSize> imageMetadata(const QByteArray &imageData);
    static std::optional<QByteArray> thumbnailData(const QByteArray &imageData, int maxPixelSize);
    static std::optional<qint64> fileSize(const QString &path);

    bool liesInsideFolders(const QString &path, std::initializer_list<const char *> folderNames) const;

    FileManager &m_fileManager;
    QThreadPool m_pool;
};

} // namespace tallowmark
