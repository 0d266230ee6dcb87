#pragma once

#include "store/DatabaseConnection.h"
#include "store/NoteRecord.h"

#include <string_view>
#include <vector>

namespace tallowmark::ListedNotes {

// The rows of `selectAll`, a statement "SELECT * FROM notes ...", as a list shows them: each content
// longer than NoteRecord::listedContentLength is shortened to it, its whole size kept beside it
// (NoteRecord::wholeContentBytes), and only that start is read from the store. Same rows, same order.
// Runs within the caller's read.
std::vector<NoteRecord> read(DatabaseConnection &db, std::string_view selectAll, const DatabaseArguments &arguments);

} // namespace tallowmark::ListedNotes
