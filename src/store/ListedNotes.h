#pragma once

#include "store/DatabaseConnection.h"
#include "store/NoteRecord.h"

#include <string_view>
#include <vector>

namespace tallowmark::ListedNotes {

// Which texts a list reads only the start of: the content, and also an item's title, site and page
// title, which a card only ever shows (never edits, never writes back from a row). A list that searches
// those in its rows itself needs them whole.
enum class Texts { content, contentAndShownTexts };

// The rows of `selectAll`, a statement "SELECT * FROM notes ...", as a list shows them: each content
// longer than NoteRecord::listedContentLength is shortened to it, its whole size kept beside it
// (NoteRecord::wholeContentBytes), and only that start is read from the store; the same for the shown
// texts (without their sizes) when asked. Same rows, same order. Runs within the caller's read.
std::vector<NoteRecord> read(DatabaseConnection &db, std::string_view selectAll, const DatabaseArguments &arguments,
                             Texts texts = Texts::contentAndShownTexts);

} // namespace tallowmark::ListedNotes
