#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace tallowmark {

// Why the store failed, in the few kinds a user can act on. Anything else is `other`.
enum class StoreProblem {
    other,
    // Another program holds the database locked longer than the store waits.
    busy,
    diskFull,
    // The file or its folder cannot be written: the notes can be read, not changed.
    readOnly,
    // The same, where the folder may be written but the database file itself may not.
    readOnlyFile,
    // The file was written by a newer TallowMark: opened read-only, never written.
    newerVersion,
    // The file is not a TallowMark database: left untouched.
    notADatabase,
    // The file is the store but parts of it cannot be read back: no longer written, a copy kept aside.
    damaged,
    // The database file was moved or deleted while the program ran.
    missingFile,
    // The same for the data folder that held it.
    missingFolder,
    // The database file is a link to another file: never opened through it.
    linkedFile,
};

// The kind of a failure thrown by the store or the file layer below it.
StoreProblem storeProblemOf(const std::exception &error);

// What happened, in the user's words: one sentence per kind, used by every window that tells of a
// failure of the store. Nothing for `other`, whose wording is the caller's.
std::optional<QString> storeProblemSentence(StoreProblem problem);

// A caller's own failure sentence ("Couldn’t save this item. Try again.") with the store's reason in
// place of its advice when the failure is of a kind the user can act on; else the sentence itself.
QString failureSentence(const QString &ownSentence, const std::exception &error);

} // namespace tallowmark
