#include "store/AttachmentRecord.h"

#include "store/RecordHashing.h"

namespace tallowmark {

AttachmentRecord AttachmentRecord::fromRow(const DatabaseRow &row)
{
    return AttachmentRecord{row.text(0),
                            row.text(1),
                            row.text(2),
                            row.text(3),
                            row.optionalText(4),
                            row.text(5),
                            row.optionalInteger(6),
                            row.optionalInteger(7),
                            row.optionalInteger(8),
                            row.date(9),
                            row.date(10)};
}

DatabaseArguments AttachmentRecord::databaseArguments() const
{
    return {id, noteId, contextId, filePath, thumbnailPath, mimeType, width, height, fileSize, createdAt, updatedAt};
}

QJsonObject AttachmentRecord::encode(const KeyedDateCoding &dates) const
{
    using namespace KeyedDocument;
    QJsonObject object;
    object.insert(QLatin1String("id"), id);
    object.insert(QLatin1String("note_id"), noteId);
    object.insert(QLatin1String("context_id"), contextId);
    object.insert(QLatin1String("file_path"), filePath);
    putOptional(object, "thumbnail_path", thumbnailPath);
    object.insert(QLatin1String("mime_type"), mimeType);
    putOptional(object, "width", width);
    putOptional(object, "height", height);
    putOptional(object, "file_size", fileSize);
    object.insert(QLatin1String("created_at"), dates.encode(createdAt));
    object.insert(QLatin1String("updated_at"), dates.encode(updatedAt));
    return object;
}

AttachmentRecord AttachmentRecord::decode(const QJsonObject &object, const KeyedDateCoding &dates)
{
    using namespace KeyedDocument;
    return AttachmentRecord{requireText(object, "id"),
                            requireText(object, "note_id"),
                            requireText(object, "context_id"),
                            requireText(object, "file_path"),
                            optionalText(object, "thumbnail_path"),
                            requireText(object, "mime_type"),
                            optionalInteger(object, "width"),
                            optionalInteger(object, "height"),
                            optionalInteger(object, "file_size"),
                            requireDate(object, "created_at", dates),
                            requireDate(object, "updated_at", dates)};
}

size_t qHash(const AttachmentRecord &r, size_t seed)
{
    return RecordHashing::Hasher(seed)
        .add(r.id).add(r.noteId).add(r.contextId).add(r.filePath).add(r.thumbnailPath).add(r.mimeType)
        .add(r.width).add(r.height).add(r.fileSize).add(r.createdAt).add(r.updatedAt)
        .result();
}

} // namespace tallowmark
