#include "views/LongParagraphs.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tallowmark::LongParagraphs {

namespace {

// How far back from the wanted place a white space is looked for.
constexpr qsizetype spaceReach = 200;

// The cut nearest before `wanted`, after `after`.
qsizetype cutNear(QStringView text, qsizetype after, qsizetype wanted)
{
    for (qsizetype i = wanted - 1; i > std::max(after, wanted - spaceReach); --i) {
        if (text.at(i).isSpace())
            return i + 1;
    }
    // Only the characters around the place decide whether it is between two whole characters.
    const qsizetype from = std::max(after, wanted - 32);
    const QString around = text.mid(from, wanted + 32 - from).toString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, around);
    graphemes.setPosition(wanted - from);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    qsizetype cut = from + std::max<qsizetype>(graphemes.position(), 0);
    // One character of hundreds of marks has no boundary near: it is cut about where it stands, but
    // never inside a surrogate pair.
    if (cut <= after)
        cut = wanted;
    if (text.at(cut - 1).isHighSurrogate())
        ++cut;
    return cut;
}

} // namespace

QList<qsizetype> cuts(QStringView text)
{
    QList<qsizetype> result;
    qsizetype start = 0;
    while (text.size() - start >= cutLength) {
        start = cutNear(text, start, start + pieceLength);
        result.append(start);
    }
    return result;
}

} // namespace tallowmark::LongParagraphs
