#pragma once

#include "store/DatabaseConnection.h"
#include "store/NoteRecord.h"

#include <string_view>
#include <vector>

namespace tallowmark::ListedNotes {

// Which texts a list reads only the start of. A page title is only ever shown (never edited, never
// written back from a row), but a list that searches its rows' page titles itself needs them whole.
enum class Texts { content, contentAndLinkTitle };

// The rows of `selectAll`, a statement "SELECT * FROM notes ...", as a list shows them: each content
// longer than NoteRecord::listedContentLength is shortened to it, its whole size kept beside it
// (NoteRecord::wholeContentBytes), and only that start is read from the store; the same for a page
// title (without its size) when asked. Same rows, same order. Runs within the caller's read.
std::vector<NoteRecord> read(DatabaseConnection &db, std::string_view selectAll, const DatabaseArguments &arguments,
                             Texts texts = Texts::contentAndLinkTitle);

} // namespace tallowmark::ListedNotes
