#include "core/ContextTitle.h"

#include <QStringList>
#include <QStringView>
#include <QTextBoundaryFinder>

namespace tallowmark {

namespace {

bool holdsUpperCaseLetter(const QString &text)
{
    for (const char32_t scalar : QStringView(text).toUcs4()) {
        const auto category = QChar::category(scalar);
        if (category == QChar::Letter_Uppercase || category == QChar::Letter_Titlecase)
            return true;
    }
    return false;
}

// Length of the first user-perceived character, so "e" with a combining accent moves as one.
qsizetype firstGraphemeLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? end : text.size();
}

// First character upper-cased by the full mapping ("ß" becomes "SS"), the rest unchanged.
QString withCapitalFirstCharacter(const QString &part)
{
    const qsizetype head = firstGraphemeLength(part);
    return part.left(head).toUpper() + part.mid(head);
}

// Every blank-delimited word with a capital first character and the rest in lower case; the blanks
// stay as they are.
QString capitalizedWords(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype index = 0;
    while (index < text.size()) {
        if (text.at(index).isSpace()) {
            result.append(text.at(index++));
            continue;
        }
        qsizetype end = index;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(index, end - index);
        const qsizetype head = firstGraphemeLength(word);
        result += word.left(head).toUpper() + word.mid(head).toLower();
        index = end;
    }
    return result;
}

} // namespace

QString polishedContextTitle(const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return title;
    if (holdsUpperCaseLetter(trimmed))
        return trimmed;

    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= trimmed.size(); ++i) {
        if (i == trimmed.size() || trimmed.at(i) == u'-' || trimmed.at(i) == u'_' || trimmed.at(i) == u' ') {
            if (i > start)
                parts.append(trimmed.mid(start, i - start));
            start = i + 1;
        }
    }
    if (parts.isEmpty() || parts.size() > 4)
        return capitalizedWords(trimmed);
    for (QString &part : parts)
        part = withCapitalFirstCharacter(part);
    return parts.join(u' ');
}

} // namespace tallowmark
