#include "store/NoteRecord.h"

#include "store/DatabaseAccessError.h"
#include "store/RecordHashing.h"

namespace tallowmark {

NoteRecord NoteRecord::fromRow(const DatabaseRow &row)
{
    const QString typeWord = row.text(3);
    const auto type = noteTypeFromRawValue(typeWord);
    if (!type)
        throw DatabaseRowDecodingError("could not decode column type: unknown item kind " + typeWord.toStdString());
    return NoteRecord{row.text(0),
                      row.text(1),
                      row.optionalText(2),
                      *type,
                      row.optionalText(4),
                      row.text(5),
                      row.text(6),
                      row.optionalText(7),
                      row.optionalText(8),
                      row.optionalText(9),
                      row.optionalText(10),
                      row.flag(11),
                      row.flag(12),
                      row.optionalDate(13),
                      row.date(14),
                      row.date(15)};
}

DatabaseArguments NoteRecord::databaseArguments() const
{
    return {id,     contextId, projectId,   rawValue(type), title,      content,   format,    url,
            domain, linkTitle, faviconPath, pinned,         completed,  archivedAt, createdAt, updatedAt};
}

QJsonObject NoteRecord::encode(const KeyedDateCoding &dates) const
{
    using namespace KeyedDocument;
    QJsonObject object;
    object.insert(QLatin1String("id"), id);
    object.insert(QLatin1String("context_id"), contextId);
    putOptional(object, "project_id", projectId);
    object.insert(QLatin1String("type"), rawValue(type));
    putOptional(object, "title", title);
    object.insert(QLatin1String("content"), content);
    object.insert(QLatin1String("format"), format);
    putOptional(object, "url", url);
    putOptional(object, "domain", domain);
    putOptional(object, "link_title", linkTitle);
    putOptional(object, "favicon_path", faviconPath);
    object.insert(QLatin1String("pinned"), pinned);
    object.insert(QLatin1String("completed"), completed);
    putOptional(object, "archived_at", archivedAt, dates);
    object.insert(QLatin1String("created_at"), dates.encode(createdAt));
    object.insert(QLatin1String("updated_at"), dates.encode(updatedAt));
    return object;
}

NoteRecord NoteRecord::decode(const QJsonObject &object, const KeyedDateCoding &dates)
{
    using namespace KeyedDocument;
    const auto type = noteTypeFromRawValue(requireText(object, "type"));
    if (!type)
        throw RecordDecodingError("key type: unknown item kind");
    return NoteRecord{requireText(object, "id"),
                      requireText(object, "context_id"),
                      optionalText(object, "project_id"),
                      *type,
                      optionalText(object, "title"),
                      requireText(object, "content"),
                      requireText(object, "format"),
                      optionalText(object, "url"),
                      optionalText(object, "domain"),
                      optionalText(object, "link_title"),
                      optionalText(object, "favicon_path"),
                      requireBool(object, "pinned"),
                      requireBool(object, "completed"),
                      optionalDate(object, "archived_at", dates),
                      requireDate(object, "created_at", dates),
                      requireDate(object, "updated_at", dates)};
}

size_t qHash(const NoteRecord &r, size_t seed)
{
    return RecordHashing::Hasher(seed)
        .add(r.id).add(r.contextId).add(r.projectId).add(r.type).add(r.title).add(r.content).add(r.format)
        .add(r.url).add(r.domain).add(r.linkTitle).add(r.faviconPath).add(r.pinned).add(r.completed)
        .add(r.archivedAt).add(r.createdAt).add(r.updatedAt)
        .result();
}

} // namespace tallowmark
