#pragma once

#include "store/DatabasePageFile.h"

#include <QString>

#include <optional>
#include <stop_token>

namespace tallowmark {

// A store file whose start was hit: its header (the page size above all) or its first page, which
// holds the schema. SQLite reads none of such a file, though its other pages are whole. Nothing
// here writes to the damaged file.
namespace StoreFileRepair {

// The table of ours a row read from a page belongs to, judged by its shape (how many values, the
// words of its kind column): "grdb_migrations" for an applied migration's name; nothing for a row
// of no table of ours.
std::optional<QString> tableOfRow(const QList<FieldValue> &fields);

// Whether a file at the store's place that SQLite refuses is the user's store, damaged: its header
// is there, or its schema page, or rows of its tables among its first pages, or a copy of it was
// kept aside as damaged before. Reads at most the file's first megabyte.
bool looksLikeOurDamagedStore(const QString &path);

// When the header of the file at `damagedPath` names a wrong page size or its schema page is lost,
// writes a copy at `copyPath` that SQLite reads: the page size that reads the most rows, a header
// for it, and, when the schema is gone, a schema naming the tables found among the pages (with
// their key indexes). False, with nothing left at `copyPath`, when the file reads as it is or no
// page size reads a row. Time in proportion to the file's size.
bool writeReadableCopy(const QString &damagedPath, const QString &copyPath, const std::stop_token &stop = {});

} // namespace StoreFileRepair

} // namespace tallowmark
