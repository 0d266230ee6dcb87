#include "core/OutsideText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace tallowmark::OutsideText {

namespace {

bool isBidiControl(char16_t c)
{
    return c == u'\u061C' || c == u'\u200E' || c == u'\u200F' || (c >= u'\u202A' && c <= u'\u202E')
        || (c >= u'\u2066' && c <= u'\u2069');
}

} // namespace

QString withoutBidiControls(const QString &text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return isBidiControl(c.unicode()); });
    if (first == text.cend())
        return text;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!isBidiControl(c.unicode()))
            result.append(c);
    }
    return result;
}

QString cappedToLength(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // The characters around the cut decide where it may fall; the rest of a long text need not be read.
    const QString head = text.left(length + 8);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    graphemes.setPosition(length);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    return text.left(std::max<qsizetype>(graphemes.position(), 0));
}

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Format; });
}

} // namespace tallowmark::OutsideText
