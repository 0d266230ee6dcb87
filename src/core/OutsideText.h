#pragma once

#include <QString>

namespace tallowmark {

// Text that comes from outside (page titles, window titles, application names) before it is shown
// or stored.
namespace OutsideText {

// Stored titles of pages and links are cut to this many characters; no real title comes near it.
inline constexpr qsizetype maximumTitleLength = 300;

// Without the characters that reorder the text around them on screen (the bidirectional embeddings,
// overrides, isolates and marks), so that a title shows the characters in the order they were sent.
QString withoutBidiControls(const QString &text);

// At most `length` characters, cut between two whole characters (never inside a surrogate pair or
// before a combining mark).
QString cappedToLength(const QString &text, qsizetype length);

// Nothing a reader would see: only white space and invisible format characters (zero-width spaces and
// joiners, word joiners, byte-order marks, direction marks, soft hyphens). Such a text is empty.
bool isBlank(QStringView text);

} // namespace OutsideText

} // namespace tallowmark
