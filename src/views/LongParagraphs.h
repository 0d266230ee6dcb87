#pragma once

#include <QList>
#include <QStringView>

namespace tallowmark::LongParagraphs {

// A text editor lays out the whole paragraph a keystroke changed, and shaping scripts such as Arabic
// or Devanagari makes that take longer than a frame past a few thousand characters. An editor holds a
// longer paragraph as pieces of about this many characters, each laid out on its own; the text is
// the same, only its lines break at the pieces' ends too.
inline constexpr qsizetype pieceLength = 2000;
// A piece is cut again once it is this long, and joined to the one before while both together are
// shorter than mergedLength, so that pieces neither grow without end nor pile up short.
inline constexpr qsizetype cutLength = 2 * pieceLength;
inline constexpr qsizetype mergedLength = 3 * pieceLength / 2;

// Where to cut `text` into pieces of about pieceLength characters: positions inside the text, in
// order, each after a white space when one is near, else between two whole characters (never inside
// a surrogate pair or before a combining mark). None when the text is shorter than cutLength.
QList<qsizetype> cuts(QStringView text);

} // namespace tallowmark::LongParagraphs
