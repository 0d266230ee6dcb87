#pragma once

#include "store/DatabaseConnection.h"

#include <QSet>
#include <QString>

#include <optional>
#include <string>

namespace tallowmark::NoteSearchIndex {

// The full-text index of the items' searched texts (title, content, address, domain, page title) and
// of the images' file paths: SQLite's FTS5 with its trigram tokenizer, holding no copy of the texts.
// It only narrows: a row it names may not match, and the caller's own test decides.
//
// It never misses a row. Rows are taken in by steps (foldStep), many at a time, off the path of a save:
// a step costs its flush of the index once for all of them. Until their step, the rows written since
// the last one are named as they are: those added after the index's last row (the tail, by rowid),
// and those changed or removed among its rows, which triggers note in the same transaction as the
// write, with the text the index holds for them. A store made before the index is one long tail.
// Every function runs inside an access.

// Makes the index, its triggers and its notes of changes (a migration). Where this SQLite has no FTS5
// or no trigram tokenizer, makes nothing: every search then walks its list.
void create(DatabaseConnection &db);

// Takes up to `rows` of the rows waiting into the index; whether any are left. Inside a write.
bool foldStep(DatabaseConnection &db, qint64 rows);
// How many rows wait for a step, counted up to `upTo`.
qint64 waiting(DatabaseConnection &db, qint64 upTo);

// The characters a lower-cased query piece must not hold: where the index's own case folding of a
// character differs from its lower case, a piece holding that lower case could miss the row. Found
// once per process by asking this SQLite; nothing when it has no trigram tokenizer.
const std::optional<QSet<char32_t>> &unsafeCharacters();

// The rowids of the items that may hold a piece (of SearchPieces), as a query of one column, "item"
// (those the index names, and those waiting for a step), and how many rows it gives at most.
struct Holding {
    std::string rowids;
    DatabaseArguments arguments;
    qint64 rows = 0;
};
// The items whose searched texts may hold `piece`; nothing when more than `most` may (or there is no
// index).
std::optional<Holding> itemsHolding(DatabaseConnection &db, const QString &piece, qint64 most);
// The items whose image's file path may hold it.
std::optional<Holding> imageItemsHolding(DatabaseConnection &db, const QString &piece, qint64 most);

} // namespace tallowmark::NoteSearchIndex
