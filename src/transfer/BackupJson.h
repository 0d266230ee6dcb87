#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tallowmark {

// The text form of a backup document. QJsonDocument neither escapes "/" nor lets us fix the
// layout, and packages written elsewhere use this form, so we write it ourselves:
// pretty-printed, keys of every object in ascending order, "/" written as "\/", non-ASCII text
// as UTF-8. Reading goes through QJsonDocument, which unescapes "\/" like any JSON reader.
namespace BackupJson {

QByteArray write(const QJsonObject &document);

// "2025-03-01T09:15:00Z": UTC, whole seconds (milliseconds dropped, never rounded up).
QString formatDate(const QDateTime &date);

// The internet date-time form with a zone ("Z" or "+hh:mm"/"-hh:mm") and whole seconds;
// anything else is nothing. The result is in UTC.
std::optional<QDateTime> parseDate(const QString &text);

} // namespace BackupJson

} // namespace tallowmark
