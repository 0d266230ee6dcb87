#include "capture/LinkTitleExtractor.h"

#include "capture/DomainDisplayNameFormatter.h"
#include "capture/HtmlEntityDecoder.h"
#include "capture/URLNormalizer.h"
#include "core/OutsideText.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

namespace tallowmark {

namespace {

constexpr auto caseInsensitive = QRegularExpression::CaseInsensitiveOption;

// Patterns are compiled once per thread: pages are read on a worker thread while oEmbed titles are
// cleaned on the main thread, and no compiled pattern is shared between them.

const QRegularExpression &linkTagPattern()
{
    thread_local const QRegularExpression pattern(QStringLiteral("<link\\b[^>]*>"), caseInsensitive);
    return pattern;
}

const QRegularExpression &metaTagPattern()
{
    thread_local const QRegularExpression pattern(QStringLiteral("<meta\\b[^>]*>"), caseInsensitive);
    return pattern;
}

// A script tag's type as minified pages write it too: quoted or not, with blanks around the "=".
const QRegularExpression &scriptTypePattern()
{
    thread_local const QRegularExpression pattern(
        QStringLiteral("\\btype\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"), caseInsensitive);
    return pattern;
}

// Whether one of the tag's type attributes names JSON-LD.
bool isJsonLDScriptTag(QStringView tag)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QRegularExpressionMatchIterator types = scriptTypePattern().globalMatchView(tag);
#else
    QRegularExpressionMatchIterator types = scriptTypePattern().globalMatch(tag);
#endif
    while (types.hasNext()) {
        const QRegularExpressionMatch type = types.next();
        for (int group = 1; group <= 3; ++group) {
            if (type.capturedStart(group) >= 0
                && type.capturedView(group).trimmed().compare(QLatin1String("application/ld+json"), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

const QRegularExpression &titleOpeningPattern()
{
    thread_local const QRegularExpression pattern(QStringLiteral("<title[^>]*>"), caseInsensitive);
    return pattern;
}

const QRegularExpression &whiteSpaceRunPattern()
{
    // Unicode white space, the no-break space of "&nbsp;" included.
    thread_local const QRegularExpression pattern(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QRegularExpression makeAttributePattern(const QString &name)
{
    return QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(name)
                                  + QStringLiteral("\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                              caseInsensitive);
}

const QRegularExpression &attributePattern(const QString &name, QRegularExpression &scratch)
{
    // The names the extractors ask for, compiled once; any other name is compiled per call.
    thread_local const QHash<QString, QRegularExpression> known = [] {
        QHash<QString, QRegularExpression> patterns;
        for (const char *name : {"rel", "type", "href", "property", "name", "content"})
            patterns.insert(QString::fromLatin1(name), makeAttributePattern(QString::fromLatin1(name)));
        return patterns;
    }();
    if (const auto it = known.constFind(name); it != known.constEnd())
        return *it;
    scratch = makeAttributePattern(name);
    return scratch;
}

QStringList genericTitles()
{
    return {QStringLiteral("youtube"), QStringLiteral("x"),     QStringLiteral("twitter"),
            QStringLiteral("github"),  QStringLiteral("apple"), QStringLiteral("google")};
}

// Bytes at the end that begin a UTF-8 sequence the body no longer holds whole.
qsizetype incompleteUtf8Tail(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 4 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte; its lead lies further back
        const qsizetype expected = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return back < expected ? back : 0;
    }
    return 0;
}

} // namespace

namespace LinkTitleExtractor {

PageTitles extractPageTitles(const QString &html, const QUrl &baseURL)
{
    return {extractJSONOEmbedURL(html, baseURL), extractMetaTitle(html), extractJSONLDTitle(html), extractTitle(html)};
}

std::optional<QString> decodePageText(const QByteArray &body, bool truncated)
{
    QByteArray bytes = body;
    if (truncated)
        bytes.chop(incompleteUtf8Tail(bytes));
    // Stateless, so that a sequence left open at the end counts as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

std::optional<QUrl> extractJSONOEmbedURL(const QString &html, const QUrl &baseURL)
{
    auto tags = linkTagPattern().globalMatch(html);
    while (tags.hasNext()) {
        const QString tag = tags.next().captured(0);
        const std::optional<QString> rel = extractAttribute(QStringLiteral("rel"), tag);
        if (!rel || !rel->toLower().contains(QLatin1String("alternate")))
            continue;
        const std::optional<QString> type = extractAttribute(QStringLiteral("type"), tag);
        if (!type || !type->toLower().contains(QLatin1String("application/json+oembed")))
            continue;
        const std::optional<QString> href = extractAttribute(QStringLiteral("href"), tag);
        if (!href)
            continue;
        // An attribute's "&amp;" is a plain "&" in the address it names.
        const QString address = HtmlEntityDecoder::decode(*href).trimmed();
        if (URLNormalizer::hasOverlongHost(address))
            continue;
        const QUrl reference(address, QUrl::StrictMode);
        if (!reference.isValid())
            continue;
        const QUrl resolved = baseURL.resolved(reference);
        if (!resolved.isValid() || resolved.isRelative())
            continue;
        return resolved;
    }
    return std::nullopt;
}

std::optional<QString> extractMetaTitle(const QString &html)
{
    for (const QString &tag : extractMetaTags(html)) {
        std::optional<QString> key = extractAttribute(QStringLiteral("property"), tag);
        if (!key)
            key = extractAttribute(QStringLiteral("name"), tag);
        if (!key)
            continue;
        const QString lowered = key->toLower();
        if (lowered != QLatin1String("og:title") && lowered != QLatin1String("twitter:title"))
            continue;
        if (const std::optional<QString> content = extractAttribute(QStringLiteral("content"), tag))
            if (std::optional<QString> title = cleanTitle(*content))
                return title;
    }
    return std::nullopt;
}

QStringList extractMetaTags(const QString &html)
{
    QStringList tags;
    auto matches = metaTagPattern().globalMatch(html);
    while (matches.hasNext())
        tags.append(matches.next().captured(0));
    return tags;
}

std::optional<QString> extractJSONLDTitle(const QString &html)
{
    static const QString closing = QStringLiteral("</script>");
    static const QString opening = QStringLiteral("<script");
    // Each tag's end is found once and the search goes on after it: a pattern that looks for the
    // type inside a tag would read the rest of the page again from every "<script" without a ">".
    qsizetype from = 0;
    while (true) {
        const qsizetype tagStart = html.indexOf(opening, from, Qt::CaseInsensitive);
        if (tagStart < 0)
            return std::nullopt;
        const qsizetype tagEnd = html.indexOf(QLatin1Char('>'), tagStart + opening.size());
        if (tagEnd < 0)
            return std::nullopt; // no later tag closes either
        from = tagEnd + 1;
        if (!isJsonLDScriptTag(QStringView(html).sliced(tagStart, tagEnd - tagStart)))
            continue;
        const qsizetype contentStart = tagEnd + 1;
        const qsizetype contentEnd = html.indexOf(closing, contentStart, Qt::CaseInsensitive);
        if (contentEnd < 0)
            return std::nullopt;
        // An opening tag written inside the block belongs to that block.
        from = contentEnd + closing.size();

        const QString block = html.mid(contentStart, contentEnd - contentStart).trimmed();
        if (block.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(block.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError)
            continue;
        const QJsonValue root = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        if (const std::optional<QString> value = extractTitleValue(root))
            if (std::optional<QString> title = cleanTitle(*value))
                return title;
    }
}

std::optional<QString> extractTitleValue(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (const QJsonValue headline = object.value(QLatin1String("headline")); headline.isString())
            return headline.toString();
        if (const QJsonValue name = object.value(QLatin1String("name")); name.isString())
            return name.toString();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            if (std::optional<QString> found = extractTitleValue(it.value()))
                return found;
        return std::nullopt;
    }
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &element : array)
            if (std::optional<QString> found = extractTitleValue(element))
                return found;
    }
    return std::nullopt;
}

std::optional<QString> extractTitle(const QString &html)
{
    const QRegularExpressionMatch opening = titleOpeningPattern().match(html);
    if (!opening.hasMatch())
        return std::nullopt;
    const qsizetype contentStart = opening.capturedEnd();
    const qsizetype contentEnd = html.indexOf(QLatin1String("</title>"), contentStart, Qt::CaseInsensitive);
    if (contentEnd < 0)
        return std::nullopt;
    return cleanTitle(html.mid(contentStart, contentEnd - contentStart));
}

std::optional<QString> extractAttribute(const QString &name, const QString &tag)
{
    QRegularExpression scratch;
    const QRegularExpressionMatch match = attributePattern(name, scratch).match(tag);
    if (!match.hasMatch())
        return std::nullopt;
    if (match.capturedStart(1) >= 0)
        return match.captured(1);
    if (match.capturedStart(2) >= 0)
        return match.captured(2);
    return std::nullopt;
}

std::optional<QString> cleanTitle(const QString &text)
{
    // A page names itself as it likes: the characters that would show it in another order go, and
    // a title past any real one's length is cut.
    QString cleaned = OutsideText::withoutBidiControls(HtmlEntityDecoder::decode(text));
    cleaned.replace(whiteSpaceRunPattern(), QStringLiteral(" "));
    cleaned = OutsideText::cappedToLength(cleaned.trimmed(), OutsideText::maximumTitleLength).trimmed();
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

bool isGenericTitle(const QString &title, const QString &domain)
{
    const QString lowered = title.toLower().trimmed();
    if (lowered.isEmpty())
        return true;
    if (genericTitles().contains(lowered))
        return true;
    return lowered == DomainDisplayNameFormatter::displayName(domain).toLower();
}

} // namespace LinkTitleExtractor

} // namespace tallowmark
