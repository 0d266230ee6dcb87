#include "capture/URLDetector.h"

#include "capture/URLNormalizer.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace tallowmark::URLDetector {

namespace {

bool isWordCharacter(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_');
}

// Sentence punctuation and closing brackets that follow a link are not part of it, unless the
// bracket closes one opened inside the link (as in a wiki address). The brackets are counted once,
// so a link followed by a long run of them costs no more than its length.
TextRange withoutTrailingPunctuation(const QString &text, TextRange span)
{
    static const QString punctuation = QStringLiteral(".,;:!?'\"\u2026\u201d\u2019\u00bb");
    static const QString closers = QStringLiteral(")]}>");
    static const QString openers = QStringLiteral("([{<");
    qsizetype opened[4] = {};
    qsizetype closed[4] = {};
    for (const QChar ch : QStringView(text).mid(span.start, span.length)) {
        if (const qsizetype kind = openers.indexOf(ch); kind >= 0)
            ++opened[kind];
        else if (const qsizetype kind = closers.indexOf(ch); kind >= 0)
            ++closed[kind];
    }
    while (span.length > 0) {
        const QChar last = text.at(span.start + span.length - 1);
        if (punctuation.contains(last)) {
            --span.length;
            continue;
        }
        const qsizetype kind = closers.indexOf(last);
        if (kind >= 0 && opened[kind] < closed[kind]) {
            --closed[kind];
            --span.length;
            continue;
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
std::optional<TextRange> firstSchemeOrWwwLink(const QString &text)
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
        const TextRange span = withoutTrailingPunctuation(text, TextRange{i, end - i});
        if (span.length > prefixLength)
            return span;
    }
    return std::nullopt;
}

// Unicode case folding would take the Kelvin sign for a "k": only ASCII letters may differ.
bool differsOnlyInAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

// Steps shared by both finders: a full web address with a dotted host, and the rest of the text.
std::optional<DetectedURL> linkFromSpan(const QString &trimmed, TextRange span)
{
    QString linkText = trimmed.mid(span.start, span.length);
    const QString lowered = linkText.toLower();
    if (!lowered.startsWith(QLatin1String("http://")) && !lowered.startsWith(QLatin1String("https://")))
        linkText.prepend(QStringLiteral("https://"));
    if (URLNormalizer::hasOverlongHost(linkText))
        return std::nullopt;

    const QUrl url(linkText, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString host = URLNormalizer::asciiHost(url);
    if (host.isEmpty() || !host.contains(QLatin1Char('.')))
        return std::nullopt;

    const QString domain = URLNormalizer::normalizeDomain(host);
    if (!URLNormalizer::namesASite(domain))
        return std::nullopt;

    QString remaining = trimmed;
    remaining.remove(span.start, span.length);
    QString absoluteString = url.toString(QUrl::FullyEncoded);
    if (differsOnlyInAsciiCase(absoluteString, linkText))
        absoluteString = linkText;
    return DetectedURL{url, domain, remaining.trimmed(), absoluteString};
}

bool isPartOfEmailAddress(const QString &text, TextRange span)
{
    const bool atBefore = span.start > 0 && text.at(span.start - 1) == QLatin1Char('@');
    const qsizetype end = span.start + span.length;
    const bool atAfter = end < text.size() && text.at(end) == QLatin1Char('@');
    return atBefore || atAfter;
}

// The letters of the bare-domain pattern: a-z in either case, and the two other characters that fold
// to one of them when the pattern ignores case, the Kelvin sign and the long s.
bool isPatternLetter(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\u212A' || c == u'\u017F';
}

bool isPatternLetterOrDigit(QChar ch)
{
    return isPatternLetter(ch) || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'));
}

bool isLabelCharacter(QChar ch)
{
    return isPatternLetterOrDigit(ch) || ch == QLatin1Char('-');
}

bool isDomainCharacter(QChar ch)
{
    return isLabelCharacter(ch) || ch == QLatin1Char('.');
}

// The length of an "http://" or "https://" at the position, in the pattern's case folding; else 0.
qsizetype schemeLengthAt(QStringView text, qsizetype at)
{
    const auto matches = [&](qsizetype offset, char16_t letter) {
        if (at + offset >= text.size())
            return false;
        const char16_t c = text.at(at + offset).unicode();
        return c == letter || c == letter - 0x20 || (letter == u's' && c == u'\u017F');
    };
    if (!matches(0, u'h') || !matches(1, u't') || !matches(2, u't') || !matches(3, u'p'))
        return 0;
    const qsizetype colon = matches(4, u's') ? 5 : 4;
    if (at + colon + 3 > text.size() || text.mid(at + colon, 3) != QLatin1String("://"))
        return 0;
    return colon + 3;
}

// Reads a text forwards and knows, at every position, whether the word it is in (the run without
// white space) is so far an address of another kind than a web link: one that begins with a scheme
// other than http and https ("ftp:", "javascript:"), or holds "://" or "@" ("ftp://host/x.org",
// "git@host:org/repo.git"). A domain name inside such a word is part of that address. Positions are
// asked in ascending order, so the text is read once.
class OtherAddressReader final {
public:
    OtherAddressReader(QStringView text, qsizetype from) : m_text(text), m_at(from), m_wordStart(from) {}

    // Whether the word holding `position` is another address in its characters before `position`.
    bool isOtherAddressAt(qsizetype position)
    {
        for (; m_at < position; ++m_at)
            take(m_at);
        return m_otherAddress;
    }

private:
    enum class Scheme { openingMarks, name, none };

    void take(qsizetype at)
    {
        const QChar ch = m_text.at(at);
        if (ch.isSpace()) {
            m_wordStart = at + 1;
            m_scheme = Scheme::openingMarks;
            m_otherAddress = false;
            return;
        }
        if (ch == QLatin1Char('@'))
            m_otherAddress = true;
        if (ch == QLatin1Char('/') && at - 2 >= m_wordStart && m_text.at(at - 1) == QLatin1Char('/')
            && m_text.at(at - 2) == QLatin1Char(':'))
            m_otherAddress = true;
        const char16_t c = ch.unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        switch (m_scheme) {
        case Scheme::openingMarks:
            if (letter) {
                m_scheme = Scheme::name;
                m_schemeStart = at;
            } else if (!QStringLiteral("([{<\"'").contains(ch)) {
                m_scheme = Scheme::none;
            }
            break;
        case Scheme::name:
            if (ch == QLatin1Char(':')) {
                const QStringView name = m_text.sliced(m_schemeStart, at - m_schemeStart);
                if (name.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
                    && name.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
                    m_otherAddress = true;
                m_scheme = Scheme::none;
            } else if (!letter && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-') {
                m_scheme = Scheme::none;
            }
            break;
        case Scheme::none:
            break;
        }
    }

    QStringView m_text;
    qsizetype m_at;
    qsizetype m_wordStart;
    qsizetype m_schemeStart = 0;
    Scheme m_scheme = Scheme::openingMarks;
    bool m_otherAddress = false;
};

constexpr qsizetype maximumLabelLength = 63;

// Marks, inside one run of label characters and dots, where the bare-domain pattern can begin a
// match: at the start of a dot-separated piece or after a hyphen, with a label of at most 63
// characters that ends in a dot, followed by whole labels that end in dots and then by two letters.
// The pieces are read from the right, so the run is read once.
void markPossibleStarts(QStringView text, qsizetype runStart, qsizetype runEnd, std::vector<bool> &possible)
{
    bool nameFollows = false; // whether labels from the piece right of the current one reach a name
    qsizetype pieceEnd = runEnd;
    while (true) {
        qsizetype pieceStart = pieceEnd;
        while (pieceStart > runStart && text.at(pieceStart - 1) != QLatin1Char('.'))
            --pieceStart;
        const qsizetype length = pieceEnd - pieceStart;
        const bool endsInDot = pieceEnd < runEnd;
        const bool endsLikeLabel = endsInDot && length > 0 && isPatternLetterOrDigit(text.at(pieceEnd - 1));
        if (endsLikeLabel && nameFollows) {
            for (qsizetype start = std::max(pieceStart, pieceEnd - maximumLabelLength); start < pieceEnd; ++start) {
                if (isPatternLetterOrDigit(text.at(start))
                    && (start == pieceStart || text.at(start - 1) == QLatin1Char('-')))
                    possible[static_cast<size_t>(start)] = true;
            }
        }
        const bool isLabel =
            endsLikeLabel && length <= maximumLabelLength && isPatternLetterOrDigit(text.at(pieceStart));
        const bool startsName = length >= 2 && isPatternLetter(text.at(pieceStart)) && isPatternLetter(text.at(pieceStart + 1));
        nameFollows = startsName || (isLabel && nameFollows);
        if (pieceStart == runStart)
            return;
        pieceEnd = pieceStart - 1;
    }
}

std::vector<bool> possibleBareDomainStarts(QStringView text)
{
    std::vector<bool> possible(static_cast<size_t>(text.size()), false);
    qsizetype runStart = 0;
    while (runStart < text.size()) {
        if (!isDomainCharacter(text.at(runStart))) {
            ++runStart;
            continue;
        }
        qsizetype runEnd = runStart;
        while (runEnd < text.size() && isDomainCharacter(text.at(runEnd)))
            ++runEnd;
        markPossibleStarts(text, runStart, runEnd, possible);
        runStart = runEnd;
    }
    // A scheme in front of a run that can begin a match begins one too.
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype schemeLength = schemeLengthAt(text, at);
        if (schemeLength > 0 && at + schemeLength < text.size() && possible[static_cast<size_t>(at + schemeLength)])
            possible[static_cast<size_t>(at)] = true;
    }
    return possible;
}

std::optional<DetectedURL> detectWithBareDomainRegex(const QString &trimmed)
{
    const std::optional<TextRange> range = firstBareDomain(trimmed);
    if (!range)
        return std::nullopt;
    return linkFromSpan(trimmed, withoutTrailingPunctuation(trimmed, *range));
}

} // namespace

std::optional<DetectedURL> detect(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const std::optional<TextRange> span = firstSchemeOrWwwLink(trimmed)) {
        if (auto detected = linkFromSpan(trimmed, *span))
            return detected;
    }
    return detectWithBareDomainRegex(trimmed);
}

const QRegularExpression &bareDomainPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?i)\\b((?:https?://)?(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\.)+[a-z]{2,}(?::\\d+)?"
                       "(?:/[^\\s]*)?)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isInsideAnotherAddress(const QString &text, TextRange range)
{
    qsizetype wordStart = range.start;
    while (wordStart > 0 && !text.at(wordStart - 1).isSpace())
        --wordStart;
    return OtherAddressReader(text, wordStart).isOtherAddressAt(range.start);
}

std::optional<TextRange> firstBareDomain(const QString &text)
{
    // Searching from every position would make the pattern read a long run of labels once per
    // position (quadratic, and then cut off by the engine's limit with no result), so it is tried
    // only where it can match. The text is checked once instead of on every try.
    if (!bareDomainPattern().isValid() || !text.isValidUtf16())
        return std::nullopt;
    const std::vector<bool> possible = possibleBareDomainStarts(text);
    OtherAddressReader otherAddresses(text, 0);
    qsizetype at = 0;
    while (at < text.size()) {
        if (!possible[static_cast<size_t>(at)]) {
            ++at;
            continue;
        }
        const QRegularExpressionMatch match = bareDomainPattern().match(
            text, at, QRegularExpression::NormalMatch,
            QRegularExpression::AnchorAtOffsetMatchOption | QRegularExpression::DontCheckSubjectStringMatchOption);
        if (!match.hasMatch()) {
            ++at;
            continue;
        }
        const TextRange range{match.capturedStart(1), match.capturedLength(1)};
        // The domain half of an e-mail address (or its dotted local part) is not a link, nor is a
        // name inside an address of another kind.
        if (!isPartOfEmailAddress(text, range) && !otherAddresses.isOtherAddressAt(range.start))
            return range;
        at = match.capturedEnd(1);
    }
    return std::nullopt;
}

} // namespace tallowmark::URLDetector
