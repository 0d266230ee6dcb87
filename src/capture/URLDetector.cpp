#include "capture/URLDetector.h"

#include "capture/URLNormalizer.h"

#include <QRegularExpression>

namespace tallowmark::URLDetector {

namespace {

struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
};

bool isWordCharacter(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_');
}

// Sentence punctuation and closing brackets that follow a link are not part of it, unless the
// bracket closes one opened inside the link (as in a wiki address).
Span withoutTrailingPunctuation(const QString &text, Span span)
{
    static const QString punctuation = QStringLiteral(".,;:!?'\"\u2026\u201d\u2019\u00bb");
    static const QString closers = QStringLiteral(")]}>");
    static const QString openers = QStringLiteral("([{<");
    while (span.length > 0) {
        const QChar last = text.at(span.start + span.length - 1);
        if (punctuation.contains(last)) {
            --span.length;
            continue;
        }
        const qsizetype closerIndex = closers.indexOf(last);
        if (closerIndex >= 0) {
            const QStringView link = QStringView(text).mid(span.start, span.length);
            if (link.count(openers.at(closerIndex)) < link.count(last)) {
                --span.length;
                continue;
            }
        }
        break;
    }
    return span;
}

bool startsWithAt(const QString &text, qsizetype at, QLatin1String prefix)
{
    return QStringView(text).mid(at).startsWith(prefix, Qt::CaseInsensitive);
}

// Our stand-in for a platform link detector: the first "http://", "https://" or "www." link that
// starts a word, up to the next white space.
std::optional<Span> firstSchemeOrWwwLink(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar before = i > 0 ? text.at(i - 1) : QChar();
        qsizetype prefixLength = 0;
        if (startsWithAt(text, i, QLatin1String("https://")))
            prefixLength = 8;
        else if (startsWithAt(text, i, QLatin1String("http://")))
            prefixLength = 7;
        else if (startsWithAt(text, i, QLatin1String("www.")))
            prefixLength = 4;
        if (prefixLength == 0)
            continue;
        if (i > 0 && isWordCharacter(before))
            continue;
        // "www." inside an e-mail address, a host or a path is not the start of a link.
        if (prefixLength == 4 && i > 0 && QStringLiteral("@.-/:").contains(before))
            continue;
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const Span span = withoutTrailingPunctuation(text, Span{i, end - i});
        if (span.length > prefixLength)
            return span;
    }
    return std::nullopt;
}

// Steps shared by both finders: a full web address with a dotted host, and the rest of the text.
std::optional<DetectedURL> linkFromSpan(const QString &trimmed, Span span)
{
    QString linkText = trimmed.mid(span.start, span.length);
    const QString lowered = linkText.toLower();
    if (!lowered.startsWith(QLatin1String("http://")) && !lowered.startsWith(QLatin1String("https://")))
        linkText.prepend(QStringLiteral("https://"));

    const QUrl url(linkText, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString host = URLNormalizer::asciiHost(url);
    if (host.isEmpty() || !host.contains(QLatin1Char('.')))
        return std::nullopt;

    QString remaining = trimmed;
    remaining.remove(span.start, span.length);
    return DetectedURL{url, URLNormalizer::normalizeDomain(host), remaining.trimmed()};
}

bool isPartOfEmailAddress(const QString &text, Span span)
{
    const bool atBefore = span.start > 0 && text.at(span.start - 1) == QLatin1Char('@');
    const qsizetype end = span.start + span.length;
    const bool atAfter = end < text.size() && text.at(end) == QLatin1Char('@');
    return atBefore || atAfter;
}

std::optional<DetectedURL> detectWithBareDomainRegex(const QString &trimmed)
{
    static const QRegularExpression bareDomain(
        QStringLiteral("(?i)\\b((?:https?://)?(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\.)+[a-z]{2,}(?::\\d+)?"
                       "(?:/[^\\s]*)?)"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (!bareDomain.isValid())
        return std::nullopt;
    QRegularExpressionMatchIterator matches = bareDomain.globalMatch(trimmed);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const Span span{match.capturedStart(1), match.capturedLength(1)};
        if (span.start < 0)
            return std::nullopt;
        // The domain half of an e-mail address (or its dotted local part) is not a link.
        if (isPartOfEmailAddress(trimmed, span))
            continue;
        return linkFromSpan(trimmed, withoutTrailingPunctuation(trimmed, span));
    }
    return std::nullopt;
}

} // namespace

std::optional<DetectedURL> detect(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const std::optional<Span> span = firstSchemeOrWwwLink(trimmed)) {
        if (auto detected = linkFromSpan(trimmed, *span))
            return detected;
    }
    return detectWithBareDomainRegex(trimmed);
}

} // namespace tallowmark::URLDetector
