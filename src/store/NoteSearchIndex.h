#pragma once

#include "store/DatabaseConnection.h"

#include <QSet>
#include <QString>

#include <optional>
#include <string>

namespace tallowmark::NoteSearchIndex {

// The full-text index of the items' searched texts (title, content, address, domain, page title) and
// of the images' file paths: SQLite's FTS5 with its trigram tokenizer, holding no copy of the texts.
// Triggers keep it in step with every write of those rows, in the write's own transaction; the rows
// stored before it was made are indexed by buildStep, a few at a time. It only narrows: a row it
// names may not match, and the caller's own test decides. Every function runs inside an access.

// Makes the index and its triggers (a migration). Where this SQLite has no FTS5 or no trigram
// tokenizer, makes nothing: every search then walks its list.
void create(DatabaseConnection &db);

// Indexes up to `rows` more of the rows stored before create(); whether any are left. Inside a write.
bool buildStep(DatabaseConnection &db, qint64 rows);
// Whether every row is indexed, so that a search may ask the index.
bool isBuilt(DatabaseConnection &db);

// The characters a lower-cased query piece must not hold: where the index's own case folding of a
// character differs from its lower case, a piece holding that lower case could miss the row. Found
// once per process by asking this SQLite; nothing when it has no trigram tokenizer.
const std::optional<QSet<char32_t>> &unsafeCharacters();

// How many items' searched texts may hold `piece` (of SearchPieces); nothing when more than `most`.
std::optional<qint64> itemsHolding(DatabaseConnection &db, const QString &piece, qint64 most);
// The same for the images' file paths (one image, one item).
std::optional<qint64> imagesHolding(DatabaseConnection &db, const QString &piece, qint64 most);

// A condition on a row of "notes" that holds when its searched texts may hold the piece, given as its
// one argument (matchArgument); and when the file path of its image may.
std::string itemHolds();
std::string imageHolds();
QString matchArgument(const QString &piece);

} // namespace tallowmark::NoteSearchIndex
