#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tallowmark {

// The store's one date form, "yyyy-MM-dd HH:mm:ss.SSS" in UTC with ASCII digits. The fixed width
// makes ordering the texts ordering by time.
namespace DatabaseDateFormat {

// Only dates of the years 0001 to 9999 in UTC have this form; any other date, and an invalid
// one, throws DatabaseAccessError, so that a write never stores a date no read can take back.
QString text(const QDateTime &date);
QByteArray utf8Text(const QDateTime &date);

// Also accepts the shorter forms SQLite itself knows ("yyyy-MM-dd", "yyyy-MM-dd HH:mm",
// "yyyy-MM-dd HH:mm:ss", a "T" in place of the blank, more fraction digits), read as UTC and cut
// to the millisecond.
std::optional<QDateTime> parse(QByteArrayView text);

} // namespace DatabaseDateFormat

} // namespace tallowmark
