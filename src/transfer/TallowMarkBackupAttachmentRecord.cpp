#include "transfer/TallowMarkBackupAttachmentRecord.h"

#include "store/RecordHashing.h"

namespace tallowmark {

QJsonObject TallowMarkBackupAttachmentRecord::encode(const KeyedDateCoding &dates) const
{
    using namespace KeyedDocument;
    QJsonObject object;
    object.insert(QLatin1String("id"), id);
    object.insert(QLatin1String("noteId"), noteId);
    object.insert(QLatin1String("contextId"), contextId);
    object.insert(QLatin1String("mimeType"), mimeType);
    putOptional(object, "width", width);
    putOptional(object, "height", height);
    putOptional(object, "fileSize", fileSize);
    putOptional(object, "originalFilename", originalFilename);
    putOptional(object, "bundleFilePath", bundleFilePath);
    putOptional(object, "bundleThumbnailPath", bundleThumbnailPath);
    object.insert(QLatin1String("createdAt"), dates.encode(createdAt));
    object.insert(QLatin1String("updatedAt"), dates.encode(updatedAt));
    return object;
}

TallowMarkBackupAttachmentRecord TallowMarkBackupAttachmentRecord::decode(const QJsonObject &object,
                                                                          const KeyedDateCoding &dates)
{
    using namespace KeyedDocument;
    return {requireText(object, "id"),
            requireText(object, "noteId"),
            requireText(object, "contextId"),
            requireText(object, "mimeType"),
            optionalInteger(object, "width"),
            optionalInteger(object, "height"),
            optionalInteger(object, "fileSize"),
            optionalText(object, "originalFilename"),
            optionalText(object, "bundleFilePath"),
            optionalText(object, "bundleThumbnailPath"),
            requireDate(object, "createdAt", dates),
            requireDate(object, "updatedAt", dates)};
}

size_t qHash(const TallowMarkBackupAttachmentRecord &r, size_t seed)
{
    return RecordHashing::Hasher(seed)
        .add(r.id).add(r.noteId).add(r.contextId).add(r.mimeType).add(r.width).add(r.height).add(r.fileSize)
        .add(r.originalFilename).add(r.bundleFilePath).add(r.bundleThumbnailPath).add(r.createdAt).add(r.updatedAt)
        .result();
}

} // namespace tallowmark
