#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace tallowmark {

class DatabaseQueue;

// Reading back what a damaged database file still holds. Nothing here writes to the damaged file.
namespace StoreRecovery {

// What SQLite's own check says of the file, read on a connection of its own (so the store's queue
// stays free meanwhile): nothing when the file is whole, else the first lines of what is wrong.
// Throws SQLite::Exception when the file cannot be checked at all (locked, unreadable) or when
// `stopped` said yes while it ran (asked every few thousand steps).
std::optional<QString> damageFound(const QString &path, const std::function<bool()> &stopped = {});

// Whether a file SQLite refuses as no database is still a database whose start was damaged
// (its pages are there, its header is not) rather than some other kind of file.
bool looksLikeADamagedDatabase(const QString &path);

// When the file at `damagedPath` lacks SQLite's header, writes a copy of it at `copyPath` with the
// header rebuilt, so its pages can be read; false (nothing written) when the header is there or no
// rebuilt header makes the pages readable.
bool copyWithRebuiltHeader(const QString &damagedPath, const QString &copyPath);

// What came back of one table: `recovered` rows are in the new store; `lost` rows were known to be
// there (by a read, or by the table's key index) but could not be read whole or were refused.
struct TableOutcome {
    QString table;
    qint64 recovered = 0;
    qint64 lost = 0;
};

struct Outcome {
    qint64 recovered = 0;
    // Stand-in rows made for rows that were lost but are still referred to (an image's item).
    qint64 standIns = 0;
    QList<TableOutcome> tables;
};

// Copies every row of the store's tables that can still be read from `damagedPath` into `target`,
// an empty store with the current schema: whole scans in both directions, each row the table's key
// index names, and the rows of leaf pages that no path through the damaged tree reaches any more
// (taken only where the key index vouches for them). A row whose parent row was lost comes back
// with a stand-in parent; a row the target refuses is left out and counted as lost.
Outcome copyReadableRows(const QString &damagedPath, DatabaseQueue &target);

} // namespace StoreRecovery

} // namespace tallowmark
