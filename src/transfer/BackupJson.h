#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tallowmark {

// The text form of a backup document. QJsonDocument neither escapes "/" nor lets us fix the
// layout, and packages written elsewhere use this form, so we write it ourselves:
// pretty-printed, keys of every object in ascending order, "/" written as "\/", non-ASCII text
// as UTF-8. Reading goes through QJsonDocument, which unescapes "\/" like any JSON reader.
namespace BackupJson {

QByteArray write(const QJsonObject &document);

// The text of one value as it appears at the given nesting depth, for pieces of a document that
// are written apart (on other threads) and joined by writeObject.
QByteArray writeValue(const QJsonValue &value, int depth);

// An object whose member values are finished texts (from writeValue at depth + 1, each in one or
// more pieces), as the pieces that, joined, are its text: large member texts are not copied again.
QByteArrayList writeObject(std::vector<std::pair<QString, QByteArrayList>> members, int depth);

// Pieces for writers that stream a document without building QJsonObjects first; they give
// exactly what write() gives for the same values.
void appendString(QByteArray &out, const QString &text);
void appendNewline(QByteArray &out, int depth);
void appendDate(QByteArray &out, const QDateTime &date); // quoted

// "2025-03-01T09:15:00Z": UTC, whole seconds (milliseconds dropped, never rounded up).
QString formatDate(const QDateTime &date);

// Exactly the form formatDate writes: UTC with "Z", whole seconds, years 0001-9999. Anything
// else, a zone offset included, is nothing.
std::optional<QDateTime> parseDate(const QString &text);

} // namespace BackupJson

} // namespace tallowmark
