#include "store/ContextRecord.h"

#include "store/RecordHashing.h"

namespace tallowmark {

ContextRecord ContextRecord::fromRow(const DatabaseRow &row)
{
    return ContextRecord{row.text(0),         row.text(1),         row.text(2),         row.text(3),
                         row.optionalText(4), row.optionalText(5), row.optionalText(6), row.optionalText(7),
                         row.date(8),         row.date(9),         row.optionalDate(10)};
}

DatabaseArguments ContextRecord::databaseArguments() const
{
    return {id, type, key, title, subtitle, iconPath, sourceAppBundleId, sourceAppName, createdAt, updatedAt, lastSeenAt};
}

QJsonObject ContextRecord::encode(const KeyedDateCoding &dates) const
{
    using namespace KeyedDocument;
    QJsonObject object;
    object.insert(QLatin1String("id"), id);
    object.insert(QLatin1String("type"), type);
    object.insert(QLatin1String("key"), key);
    object.insert(QLatin1String("title"), title);
    putOptional(object, "subtitle", subtitle);
    putOptional(object, "icon_path", iconPath);
    putOptional(object, "source_app_bundle_id", sourceAppBundleId);
    putOptional(object, "source_app_name", sourceAppName);
    object.insert(QLatin1String("created_at"), dates.encode(createdAt));
    object.insert(QLatin1String("updated_at"), dates.encode(updatedAt));
    putOptional(object, "last_seen_at", lastSeenAt, dates);
    return object;
}

ContextRecord ContextRecord::decode(const QJsonObject &object, const KeyedDateCoding &dates)
{
    using namespace KeyedDocument;
    return ContextRecord{requireText(object, "id"),
                         requireText(object, "type"),
                         requireText(object, "key"),
                         requireText(object, "title"),
                         optionalText(object, "subtitle"),
                         optionalText(object, "icon_path"),
                         optionalText(object, "source_app_bundle_id"),
                         optionalText(object, "source_app_name"),
                         requireDate(object, "created_at", dates),
                         requireDate(object, "updated_at", dates),
                         optionalDate(object, "last_seen_at", dates)};
}

size_t qHash(const ContextRecord &r, size_t seed)
{
    return RecordHashing::Hasher(seed)
        .add(r.id).add(r.type).add(r.key).add(r.title).add(r.subtitle).add(r.iconPath).add(r.sourceAppBundleId)
        .add(r.sourceAppName).add(r.createdAt).add(r.updatedAt).add(r.lastSeenAt)
        .result();
}

} // namespace tallowmark
