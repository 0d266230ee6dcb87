#pragma once

#include <string>
#include <vector>

namespace tallowmark {

// The layout of "tallowmark.sqlite": the five table statements and the twelve indexes, as the
// first migration writes them. Their texts are part of the file format.
namespace DatabaseSchema {

std::string contextsTable();
std::string projectsTable();
// The notes statement under another name serves the rebuild of an older notes table.
std::string notesTable(const char *name = "notes", bool ifNotExists = true);
std::string attachmentsTable();
std::string contextProjectLinksTable();

// Every index in its order of creation.
const std::vector<std::string> &indexes();
// The seven indexes of the notes table, in the same order.
std::vector<std::string> notesIndexes();
// The two indexes of the attachments table.
std::vector<std::string> attachmentsIndexes();

} // namespace DatabaseSchema

} // namespace tallowmark
