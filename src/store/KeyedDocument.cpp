#include "store/KeyedDocument.h"

#include "store/DatabaseDateFormat.h"

#include <cmath>

namespace tallowmark {

KeyedDateCoding KeyedDateCoding::databaseText()
{
    return {[](const QDateTime &date) { return QJsonValue(DatabaseDateFormat::text(date)); },
            [](const QJsonValue &value) -> std::optional<QDateTime> {
                if (!value.isString())
                    return std::nullopt;
                return DatabaseDateFormat::parse(value.toString().toUtf8());
            }};
}

namespace KeyedDocument {

namespace {

[[noreturn]] void fail(const char *key, const char *what)
{
    throw RecordDecodingError(std::string("key ") + key + ": " + what);
}

QJsonValue required(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        fail(key, "missing");
    return value;
}

bool present(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}

} // namespace

QString requireText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = required(object, key);
    if (!value.isString())
        fail(key, "not a text");
    // A JSON escape can name half a surrogate pair, which no UTF-8 text can hold.
    QString text = value.toString();
    if (!QStringView(text).isValidUtf16())
        fail(key, "not a valid text");
    return text;
}

std::optional<QString> optionalText(const QJsonObject &object, const char *key)
{
    if (!present(object, key))
        return std::nullopt;
    return requireText(object, key);
}

bool requireBool(const QJsonObject &object, const char *key)
{
    const QJsonValue value = required(object, key);
    if (!value.isBool())
        fail(key, "not a boolean");
    return value.toBool();
}

std::optional<qint64> optionalInteger(const QJsonObject &object, const char *key)
{
    if (!present(object, key))
        return std::nullopt;
    const QJsonValue value = object.value(QLatin1String(key));
    const double number = value.toDouble();
    if (!value.isDouble() || std::trunc(number) != number)
        fail(key, "not an integer");
    return value.toInteger();
}

QDateTime requireDate(const QJsonObject &object, const char *key, const KeyedDateCoding &dates)
{
    const auto date = dates.decode(required(object, key));
    if (!date)
        fail(key, "not a date");
    return *date;
}

std::optional<QDateTime> optionalDate(const QJsonObject &object, const char *key, const KeyedDateCoding &dates)
{
    if (!present(object, key))
        return std::nullopt;
    return requireDate(object, key, dates);
}

void putOptional(QJsonObject &object, const char *key, const std::optional<QString> &value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

void putOptional(QJsonObject &object, const char *key, const std::optional<qint64> &value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

void putOptional(QJsonObject &object, const char *key, const std::optional<QDateTime> &value,
                 const KeyedDateCoding &dates)
{
    if (value)
        object.insert(QLatin1String(key), dates.encode(*value));
}

} // namespace KeyedDocument

} // namespace tallowmark
