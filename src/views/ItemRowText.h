#pragma once

#include "store/NoteRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallowmark {

// What an item row writes about its item. Pure functions.
namespace ItemRowText {

// A note's or task's text; a link's title, else domain, else address, else text (present but empty
// values count); an image's caption, else "Image".
QString primaryText(const NoteRecord &item);

// The user's comment on a link: its trimmed text unless that is empty or only repeats the address.
std::optional<QString> linkComment(const NoteRecord &item);
// Whether a link's text is its address. A listed row holds only the start of a long text: its
// whole length and that start stand for the text.
bool contentIsAddress(const NoteRecord &item);

// "Link • 3 min. ago • example.com", "Note • 2 hr. ago"; an image with a caption shows its age alone.
QString metadataText(const NoteRecord &item, const QDateTime &now);

// The states an item's row or card paints, as words for a screen reader: "Completed" (a done task),
// "Pinned", "Shortened" (only the start of a long text is listed).
QStringList paintedStates(const NoteRecord &item);
// What a screen reader is told beside the row's text: the facts the row writes and every state it
// paints. "Task • 3 min. ago • Completed • Pinned", "Link • 2 hr. ago • example.com • Shortened";
// an image says "No image" while none is drawn (its file missing or unreadable).
QString readerFacts(const NoteRecord &item, bool showsImage, const QDateTime &now);

// The kind's stored word with a capital: Note, Task, Link, Media.
QString kindWord(NoteType type);
// The question asked before archiving an item, the same in every window ("Archive this task?").
QString archiveQuestion(NoteType type);
// The same before deleting it ("Delete this task?").
QString deleteQuestion(NoteType type);

// How many lines the main text may take.
int primaryMaxLines(NoteType type);

} // namespace ItemRowText

} // namespace tallowmark
