#pragma once

#include "store/DatabaseArgument.h"
#include "store/DatabaseRow.h"
#include "store/KeyedDocument.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace tallowmark {

// The stored image of a media item: a row of "attachments". An item may have several; where one
// is wanted, the newest by createdAt counts. Equality and hash cover every field.
struct AttachmentRecord {
    QString id;
    QString noteId;
    QString contextId;
    QString filePath;
    std::optional<QString> thumbnailPath;
    QString mimeType;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<qint64> fileSize;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool operator==(const AttachmentRecord &) const = default;

    static constexpr const char *databaseTableName = "attachments";
    static constexpr std::array<const char *, 11> databaseColumns{
        "id",    "note_id", "context_id", "file_path", "thumbnail_path", "mime_type",
        "width", "height",  "file_size",  "created_at", "updated_at"};

    static AttachmentRecord fromRow(const DatabaseRow &row);
    DatabaseArguments databaseArguments() const;

    QJsonObject encode(const KeyedDateCoding &dates) const;
    static AttachmentRecord decode(const QJsonObject &object, const KeyedDateCoding &dates);
};

size_t qHash(const AttachmentRecord &record, size_t seed = 0);

} // namespace tallowmark
