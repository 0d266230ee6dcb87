#pragma once

#include "platform/FileManager.h"
#include "store/AttachmentRecord.h"
#include "store/ContextRecord.h"
#include "store/NoteRecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tallowmark {

// The files of one Markdown export, gathered while one read of the store passes its rows: each
// context's lines are kept as the file's own UTF-8 text, section by section, and an image item as
// the images still to find and copy. No record is held, so an export of many items holds little
// more than the text it writes.
class MarkdownExportDocuments final {
public:
    // Images copied, and images (or media items without any) found nowhere.
    struct MediaCounts {
        qint64 copied = 0;
        qint64 missing = 0;
    };

    // The rows, each kind in creation order: contexts first, then attachments, then items.
    void addContext(const ContextRecord &context);
    // False when the image's context was not read (it is left out).
    bool addAttachment(const AttachmentRecord &attachment);
    // False when the item's context was not read (it is left out, with its images).
    bool addItem(const NoteRecord &item);
    // Once every item is read: forgets the images no item read claimed and gives their number.
    qint64 dropUnclaimedImages();

    // The images that items in the files show, each looked for in turn by locateImages().
    qint64 imagesToLocate() const { return m_imagesToLocate; }
    // Where each image's file lies now: where its row says, else by its name in the data folder's
    // "Attachments". `located` is called after each.
    void locateImages(const QString &dataFolder, const std::function<void()> &located);

    // Contexts with at least one item: the files to write.
    qint64 documentCount() const { return m_documentCount; }

    // Each file in the order of its context, its text given to `write` once its images are copied
    // into `mediaDirectory` (a failed copy throws); its text is let go after.
    void forEachDocument(const QString &mediaDirectory, const FileManager &fileManager, MediaCounts &counts,
                         const std::function<void(const ContextRecord &, const QByteArray &)> &write);

private:
    struct Image {
        QString attachmentId;
        QString filePath;
        QString mimeType;
        std::optional<QString> located;
    };
    // An image item whose lines wait for its images to be found; they go at `offset` of the media text.
    struct PendingMedia {
        qsizetype offset = 0;
        QString content;
        std::vector<Image> images;
    };
    struct Document {
        ContextRecord context;
        bool hasItems = false;
        QByteArray notes, tasks, links, media;
        std::vector<PendingMedia> pending;
    };

    QByteArray text(Document &document, const QString &mediaDirectory, const FileManager &fileManager,
                    MediaCounts &counts) const;

    std::vector<Document> m_documents;
    QHash<QString, qsizetype> m_documentByContext;
    QHash<QString, std::vector<Image>> m_imagesByItem;
    qint64 m_imagesToLocate = 0;
    qint64 m_documentCount = 0;
    qint64 m_missingWithoutImage = 0;
};

} // namespace tallowmark
