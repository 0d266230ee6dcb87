#include "views/ContextTitle.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <array>

namespace tallowmark::ContextTitle {

namespace {

// Length of the first grapheme cluster.
qsizetype firstCharacterLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype next = finder.toNextBoundary();
    return next > 0 ? next : text.size();
}

// The subtitles the program stores for a kind of context, and the kind pill's words.
constexpr std::array<const char *, 5> kindWords{
    QT_TRANSLATE_NOOP("QuickCard", "App notes"), QT_TRANSLATE_NOOP("QuickCard", "Project"),
    QT_TRANSLATE_NOOP("QuickCard", "Website"),   QT_TRANSLATE_NOOP("QuickCard", "App"),
    QT_TRANSLATE_NOOP("QuickCard", "Global"),
};

} // namespace

QString shownSubtitle(const QString &subtitle)
{
    const QString trimmed = subtitle.trimmed();
    for (const char *word : kindWords) {
        if (trimmed == QLatin1String(word))
            return QCoreApplication::translate("QuickCard", word);
    }
    return subtitle;
}

std::optional<QString> usefulSubtitle(const QString &subtitle, const QString &pillText)
{
    const QString trimmed = subtitle.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString lowered = trimmed.toLower();
    if (lowered == u"app notes" || lowered == u"website notes" || lowered == u"global notes")
        return std::nullopt;
    const QString pill = pillText.trimmed().toLower();
    // The pill beside the title says it already, in the words both are shown in.
    const QString shown = shownSubtitle(trimmed);
    if (lowered == pill || shown.toLower() == shownSubtitle(pillText.trimmed()).toLower())
        return std::nullopt;
    if (pill == u"project" && lowered.endsWith(u" project"))
        return std::nullopt;
    if (pill == u"website" && lowered.endsWith(u" notes"))
        return std::nullopt;
    return shown;
}

QString initial(const QString &text, const QString &fallback)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    return trimmed.left(firstCharacterLength(trimmed)).toUpper();
}

} // namespace tallowmark::ContextTitle
