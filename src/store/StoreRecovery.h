#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tallowmark {

class DatabaseQueue;

// Reading back what a damaged database file still holds. Nothing here writes to the damaged file.
namespace StoreRecovery {

// What SQLite's own check says of the file, read on a connection of its own (so the store's queue
// stays free meanwhile): nothing when the file is whole, else the first lines of what is wrong.
// Throws SQLite::Exception when the file cannot be checked at all (locked, unreadable).
std::optional<QString> damageFound(const QString &path);

// Whether a file SQLite refuses as no database is still a database whose start was damaged
// (its pages are there, its header is not) rather than some other kind of file.
bool looksLikeADamagedDatabase(const QString &path);

// When the file at `damagedPath` lacks SQLite's header, writes a copy of it at `copyPath` with the
// header rebuilt, so its pages can be read; false (nothing written) when the header is there or no
// rebuilt header makes the pages readable.
bool copyWithRebuiltHeader(const QString &damagedPath, const QString &copyPath);

// Copies every row of the store's tables that can still be read from `damagedPath` into `target`,
// an empty store with the current schema, row by row: a row or a stretch of rows that fails to read
// is passed over and the reading goes on after it; a row the target refuses (its context lost, say)
// is left out. Returns how many rows were copied.
qint64 copyReadableRows(const QString &damagedPath, DatabaseQueue &target);

} // namespace StoreRecovery

} // namespace tallowmark
