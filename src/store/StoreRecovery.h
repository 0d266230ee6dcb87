#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>

namespace tallowmark {

class DatabaseQueue;

// Reading back what a damaged database file still holds. Nothing here writes to the damaged file.
namespace StoreRecovery {

// What SQLite's own check says of the file, read on a connection of its own (so the store's queue
// stays free meanwhile): nothing when the file is whole, else the first lines of what is wrong.
// Throws SQLite::Exception when the file cannot be checked at all (locked, unreadable) or when
// `stopped` said yes while it ran (asked every few thousand steps).
std::optional<QString> damageFound(const QString &path, const std::function<bool()> &stopped = {});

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

// How far a copy has come: the table being read (its place among all) and the rows brought back so
// far; then, with no table, the damaged file's pages looked through.
struct Progress {
    QString table;
    int tableNumber = 0;
    int tableCount = 0;
    qint64 rows = 0;
    qint64 pagesRead = 0;
    qint64 pageCount = 0;

    bool operator==(const Progress &) const = default;
};

// A copy stopped from outside (the program quits): nothing of it was kept.
struct Stopped : std::runtime_error {
    Stopped()
        : std::runtime_error("recovery stopped")
    {
    }
};

// Copies every row of the store's tables that can still be read from `damagedPath` into `target`,
// an empty store with the current schema: whole scans in both directions, each row the table's key
// index names, and the rows of leaf pages that no path through the damaged tree reaches any more
// (taken only where the key index vouches for them). A row whose parent row was lost comes back
// with a stand-in parent; a row the target refuses is left out and counted as lost. `progressed`
// hears of each step now and then (on this thread); a stop asked throws Stopped, and a target that
// cannot take a row (a full disk) throws what SQLite said: either way the target's transaction
// rolls back.
Outcome copyReadableRows(const QString &damagedPath, DatabaseQueue &target,
                         const std::function<void(const Progress &)> &progressed = {}, const std::stop_token &stop = {});

} // namespace StoreRecovery

} // namespace tallowmark
