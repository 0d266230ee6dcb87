#include "overlay/StoredJson.h"

#include <QJsonDocument>

#include <limits>

namespace tallowmark::StoredJson {

std::optional<QJsonObject> object(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    constexpr qint64 notWhole = std::numeric_limits<qint64>::min();
    const qint64 whole = value.toInteger(notWhole);
    if (whole == notWhole && value.toDouble() != double(notWhole))
        return std::nullopt;
    return whole;
}

} // namespace tallowmark::StoredJson
