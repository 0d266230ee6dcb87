#pragma once

#include "platform/UserDefaults.h"
#include "store/TallowMarkDefaultsMigration.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace tallowmark {

// The settings this folder keeps as JSON documents in data values, read strictly.
namespace StoredJson {

// The document's top-level object; nothing for anything else.
std::optional<QJsonObject> object(const QByteArray &json);
// A JSON number that is a whole number within 64 bits.
std::optional<qint64> wholeNumber(const QJsonValue &value);

// The value stored under key (taking over formerKey's first while key holds nothing), decoded;
// the fallback when there is none, it is not data or it does not decode.
template <typename T, typename Decode>
T load(UserDefaults &userDefaults, const QString &key, const QString &formerKey, Decode decode, T fallback)
{
    TallowMarkDefaultsMigration::migrateValue(formerKey, key, userDefaults);
    const QVariant stored = userDefaults.object(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return fallback;
    return decode(stored.toByteArray()).value_or(std::move(fallback));
}

} // namespace StoredJson

} // namespace tallowmark
