#include "transfer/TallowMarkContextProjectLinkRecord.h"

#include "store/RecordHashing.h"

namespace tallowmark {

TallowMarkContextProjectLinkRecord TallowMarkContextProjectLinkRecord::fromRow(const DatabaseRow &row)
{
    return {row.text(0), row.text(1), row.text(2), row.date(3)};
}

DatabaseArguments TallowMarkContextProjectLinkRecord::databaseArguments() const
{
    return {id, contextId, projectId, createdAt};
}

QJsonObject TallowMarkContextProjectLinkRecord::encode(const KeyedDateCoding &dates) const
{
    QJsonObject object;
    object.insert(QLatin1String("id"), id);
    object.insert(QLatin1String("context_id"), contextId);
    object.insert(QLatin1String("project_id"), projectId);
    object.insert(QLatin1String("created_at"), dates.encode(createdAt));
    return object;
}

TallowMarkContextProjectLinkRecord TallowMarkContextProjectLinkRecord::decode(const QJsonObject &object,
                                                                              const KeyedDateCoding &dates)
{
    using namespace KeyedDocument;
    return {requireText(object, "id"), requireText(object, "context_id"), requireText(object, "project_id"),
            requireDate(object, "created_at", dates)};
}

size_t qHash(const TallowMarkContextProjectLinkRecord &record, size_t seed)
{
    return RecordHashing::Hasher(seed)
        .add(record.id)
        .add(record.contextId)
        .add(record.projectId)
        .add(record.createdAt)
        .result();
}

} // namespace tallowmark
