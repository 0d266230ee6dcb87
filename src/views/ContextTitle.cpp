#include "views/ContextTitle.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace tallowmark::ContextTitle {

namespace {

bool holdsCapital(const QString &text)
{
    for (const char32_t scalar : QStringView(text).toUcs4()) {
        const QChar::Category category = QChar::category(scalar);
        if (category == QChar::Letter_Uppercase || category == QChar::Letter_Titlecase)
            return true;
    }
    return false;
}

// Length of the first grapheme cluster.
qsizetype firstCharacterLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype next = finder.toNextBoundary();
    return next > 0 ? next : text.size();
}

QString capitalisedFirst(const QString &part)
{
    const qsizetype length = firstCharacterLength(part);
    return part.left(length).toUpper() + part.mid(length);
}

// Every blank-delimited word with an upper-case first character and lower-case rest.
QString capitalisedWords(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype index = 0;
    while (index < text.size()) {
        if (text.at(index).isSpace()) {
            result.append(text.at(index));
            ++index;
            continue;
        }
        qsizetype end = index;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(index, end - index);
        const qsizetype length = firstCharacterLength(word);
        result.append(word.left(length).toUpper() + word.mid(length).toLower());
        index = end;
    }
    return result;
}

} // namespace

QString polished(const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return title;
    if (holdsCapital(trimmed))
        return trimmed;
    static const QRegularExpression separators(QStringLiteral("[-_ ]"));
    const QStringList parts = trimmed.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 4)
        return capitalisedWords(trimmed);
    QStringList result;
    result.reserve(parts.size());
    for (const QString &part : parts)
        result.append(capitalisedFirst(part));
    return result.join(QLatin1Char(' '));
}

std::optional<QString> usefulSubtitle(const QString &subtitle, const QString &pillText)
{
    const QString trimmed = subtitle.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString lowered = trimmed.toLower();
    if (lowered == u"app notes" || lowered == u"website notes" || lowered == u"global notes")
        return std::nullopt;
    const QString pill = pillText.toLower();
    if (pill == u"project" && lowered.endsWith(u" project"))
        return std::nullopt;
    if (pill == u"website" && lowered.endsWith(u" notes"))
        return std::nullopt;
    return trimmed;
}

QString initial(const QString &text, const QString &fallback)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    return trimmed.left(firstCharacterLength(trimmed)).toUpper();
}

} // namespace tallowmark::ContextTitle
