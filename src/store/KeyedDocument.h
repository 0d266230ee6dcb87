#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace tallowmark {

// A record that cannot be read from a keyed document: a required key missing, a value of the
// wrong type, an unknown type word. what() names the key.
class RecordDecodingError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How dates travel in a keyed document; the document's owner chooses the form.
struct KeyedDateCoding {
    std::function<QJsonValue(const QDateTime &)> encode;
    // Absent for a value that is not a date of this form.
    std::function<std::optional<QDateTime>(const QJsonValue &)> decode;

    // The store's own text form, "yyyy-MM-dd HH:mm:ss.SSS" in UTC.
    static KeyedDateCoding databaseText();
};

// Reading and writing the keys of a record's keyed document: required keys must be present with
// a value of their type (a text without lone surrogates); optional keys read as absent when
// missing or null, and are left out when absent.
namespace KeyedDocument {

QString requireText(const QJsonObject &object, const char *key);
std::optional<QString> optionalText(const QJsonObject &object, const char *key);
bool requireBool(const QJsonObject &object, const char *key);
std::optional<qint64> optionalInteger(const QJsonObject &object, const char *key);
QDateTime requireDate(const QJsonObject &object, const char *key, const KeyedDateCoding &dates);
std::optional<QDateTime> optionalDate(const QJsonObject &object, const char *key, const KeyedDateCoding &dates);

void putOptional(QJsonObject &object, const char *key, const std::optional<QString> &value);
void putOptional(QJsonObject &object, const char *key, const std::optional<qint64> &value);
void putOptional(QJsonObject &object, const char *key, const std::optional<QDateTime> &value,
                 const KeyedDateCoding &dates);

} // namespace KeyedDocument

} // namespace tallowmark
