#pragma once

#include "store/KeyedDocument.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tallowmark {

// A backup's entry for one stored image: the store's attachment with its absolute paths replaced
// by paths inside the package. Keys in the document are the field names.
struct TallowMarkBackupAttachmentRecord {
    QString id;
    QString noteId;
    QString contextId;
    QString mimeType;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<qint64> fileSize;
    std::optional<QString> originalFilename;
    // "attachments/<name>"; absent when the image was missing at export.
    std::optional<QString> bundleFilePath;
    // "thumbnails/<name>"; absent without a thumbnail file at export.
    std::optional<QString> bundleThumbnailPath;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool operator==(const TallowMarkBackupAttachmentRecord &) const = default;

    QJsonObject encode(const KeyedDateCoding &dates) const;
    // Throws RecordDecodingError.
    static TallowMarkBackupAttachmentRecord decode(const QJsonObject &object, const KeyedDateCoding &dates);
};

size_t qHash(const TallowMarkBackupAttachmentRecord &record, size_t seed = 0);

} // namespace tallowmark
