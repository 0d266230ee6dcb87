#include "views/ContextTitle.h"

#include <QTextBoundaryFinder>

namespace tallowmark::ContextTitle {

namespace {

// Length of the first grapheme cluster.
qsizetype firstCharacterLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype next = finder.toNextBoundary();
    return next > 0 ? next : text.size();
}

} // namespace

std::optional<QString> usefulSubtitle(const QString &subtitle, const QString &pillText)
{
    const QString trimmed = subtitle.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString lowered = trimmed.toLower();
    if (lowered == u"app notes" || lowered == u"website notes" || lowered == u"global notes")
        return std::nullopt;
    const QString pill = pillText.toLower();
    // The pill beside the title says it already.
    if (lowered == pill)
        return std::nullopt;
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
