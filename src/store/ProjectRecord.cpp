#include "store/ProjectRecord.h"

#include "store/RecordHashing.h"

namespace tallowmark {

ProjectRecord ProjectRecord::fromRow(const DatabaseRow &row)
{
    return ProjectRecord{row.text(0),         row.text(1), row.text(2), row.optionalText(3),
                         row.optionalText(4), row.date(5), row.date(6)};
}

DatabaseArguments ProjectRecord::databaseArguments() const
{
    return {id, name, normalizedName, color, icon, createdAt, updatedAt};
}

QJsonObject ProjectRecord::encode(const KeyedDateCoding &dates) const
{
    using namespace KeyedDocument;
    QJsonObject object;
    object.insert(QLatin1String("id"), id);
    object.insert(QLatin1String("name"), name);
    object.insert(QLatin1String("normalized_name"), normalizedName);
    putOptional(object, "color", color);
    putOptional(object, "icon", icon);
    object.insert(QLatin1String("created_at"), dates.encode(createdAt));
    object.insert(QLatin1String("updated_at"), dates.encode(updatedAt));
    return object;
}

ProjectRecord ProjectRecord::decode(const QJsonObject &object, const KeyedDateCoding &dates)
{
    using namespace KeyedDocument;
    return ProjectRecord{requireText(object, "id"),
                         requireText(object, "name"),
                         requireText(object, "normalized_name"),
                         optionalText(object, "color"),
                         optionalText(object, "icon"),
                         requireDate(object, "created_at", dates),
                         requireDate(object, "updated_at", dates)};
}

size_t qHash(const ProjectRecord &r, size_t seed)
{
    return RecordHashing::Hasher(seed)
        .add(r.id).add(r.name).add(r.normalizedName).add(r.color).add(r.icon).add(r.createdAt).add(r.updatedAt)
        .result();
}

} // namespace tallowmark
