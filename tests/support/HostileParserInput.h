#pragma once

#include "capture/DomainDisplayNameFormatter.h"
#include "capture/LinkTitleExtractor.h"
#include "capture/ProjectContextResolver.h"
#include "capture/URLDetector.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

// Hostile text for the parsers that read outside input on a user's behalf: typed or pasted text for
// the link detector, fetched pages for the link-title reader, window titles for the project
// detection and the project keys made from them, domains for the website names. Shared by bench/parser_bench (times each shape at 1 MiB and 4 MiB) and the growth test
// (which fails when a shape grows faster than linearly).
namespace tallowmark::hostile {

enum class Reader { linkDetector, pageTitles, windowTitle, projectKey, siteName };

struct Shape {
    const char *name;
    Reader reader;
    // The text at (about) this many characters.
    std::function<QString(qsizetype)> build;
    // What read() gives for it.
    QString expected;
};

// The piece repeated until the text is `size` characters long, with the head in front and the tail
// after it.
inline QString repeated(const QString &head, const QString &piece, qsizetype size, const QString &tail = QString())
{
    QString text = head;
    text.reserve(size + tail.size());
    while (text.size() + piece.size() <= size)
        text += piece;
    return text + tail;
}

// Combining marks of two classes, alternating, as canonical reordering has to sort them.
inline const QString &alternatingCombiningMarks()
{
    static const QString marks = QStringLiteral("\u0301\u0316");
    return marks;
}

// Reads the text as the program does and says what came out: the link's domain, the page's meta,
// JSON-LD and title element titles joined by "|", the project's name, the project key made of the
// text, or the last two dot-separated parts of the website name made of it; "-" for nothing.
inline QString read(Reader reader, const QString &text)
{
    const auto orDash = [](const std::optional<QString> &value) { return value.value_or(QStringLiteral("-")); };
    switch (reader) {
    case Reader::linkDetector: {
        const auto detected = URLDetector::detect(text);
        return detected ? detected->domain : QStringLiteral("-");
    }
    case Reader::pageTitles: {
        const QByteArray body = text.toUtf8();
        const auto decoded = LinkTitleExtractor::decodePageText(body, false);
        const auto titles =
            LinkTitleExtractor::extractPageTitles(decoded.value_or(QString()), QUrl(QStringLiteral("https://example.com/")));
        return QStringList{orDash(titles.metaTitle), orDash(titles.jsonLDTitle), orDash(titles.title)}.join(u'|');
    }
    case Reader::windowTitle: {
        // A resolver of its own, so that the change-only log line is written as for every new title.
        ProjectContextResolver resolver;
        return orDash(resolver.detectProject(text, QStringLiteral("Visual Studio Code"), QStringLiteral("vscode")).projectName);
    }
    case Reader::projectKey:
        return ProjectContextResolver::projectSlug(text);
    case Reader::siteName:
        return DomainDisplayNameFormatter::displayName(text).section(QLatin1Char('.'), -2);
    }
    return {};
}

inline const std::vector<Shape> &shapes()
{
    static const std::vector<Shape> all{
        // A link followed by closing brackets: each one is sentence punctuation to drop.
        {"LinkThenClosingBrackets", Reader::linkDetector,
         [](qsizetype size) { return repeated(QStringLiteral("https://example.com/a"), QStringLiteral(")"), size); },
         QStringLiteral("example.com")},
        // One run of "1." with no name label to end it, then a real bare link.
        {"DottedDigitsThenBareLink", Reader::linkDetector,
         [](qsizetype size) { return repeated(QString(), QStringLiteral("1."), size, QStringLiteral(" see example.org/x")); },
         QStringLiteral("example.org")},
        // Many shorter runs of "1." apart, each as long as a real link can be, then a real bare link.
        {"DottedDigitPiecesThenBareLink", Reader::linkDetector,
         [](qsizetype size) {
             return repeated(QString(), QStringLiteral("1.").repeated(1024) + QLatin1Char(' '), size, QStringLiteral("example.org"));
         },
         QStringLiteral("example.org")},
        // E-mail addresses, whose domains the fallback passes over, then a real bare link.
        {"EmailAddressesThenBareLink", Reader::linkDetector,
         [](qsizetype size) { return repeated(QString(), QStringLiteral("ann@mail.example.com "), size, QStringLiteral("example.org")); },
         QStringLiteral("example.org")},
        // Scheme prefixes that never become a link, each on its own.
        {"EmptySchemesThenLink", Reader::linkDetector,
         [](qsizetype size) { return repeated(QString(), QStringLiteral("https://) "), size, QStringLiteral("www.example.net")); },
         QStringLiteral("example.net")},
        // One word that is an address of another kind, full of domain names, then a real bare link.
        {"AddressOfAnotherKindThenBareLink", Reader::linkDetector,
         [](qsizetype size) { return repeated(QStringLiteral("git@"), QStringLiteral("a.co@b.co:"), size, QStringLiteral(" example.org")); },
         QStringLiteral("example.org")},
        // A page made of empty JSON-LD blocks, the title in the last one.
        {"PageOfEmptyJsonLdBlocks", Reader::pageTitles,
         [](qsizetype size) {
             return repeated(QStringLiteral("<html><head>"), QStringLiteral("<script type=\"application/ld+json\"></script>"), size,
                             QStringLiteral("<script type=\"application/ld+json\">{\"name\":\"Last\"}</script>"));
         },
         QStringLiteral("-|Last|-")},
        // Opening script tags that never close their tag.
        {"PageOfUnclosedScriptTags", Reader::pageTitles,
         [](qsizetype size) { return repeated(QStringLiteral("<html>"), QStringLiteral("<script "), size, QStringLiteral(">")); },
         QStringLiteral("-|-|-")},
        // JSON-LD opening tags without their ">".
        {"PageOfOpenJsonLdScriptTags", Reader::pageTitles,
         [](qsizetype size) {
             return repeated(QStringLiteral("<html>"), QStringLiteral("<script type=\"application/ld+json\" "), size);
         },
         QStringLiteral("-|-|-")},
        // Title, meta and link tags without their ">".
        {"PageOfOpenTitleTags", Reader::pageTitles,
         [](qsizetype size) { return repeated(QStringLiteral("<html>"), QStringLiteral("<title "), size); },
         QStringLiteral("-|-|-")},
        {"PageOfOpenMetaTags", Reader::pageTitles,
         [](qsizetype size) { return repeated(QStringLiteral("<html>"), QStringLiteral("<meta property=\"og:title\" "), size); },
         QStringLiteral("-|-|-")},
        {"PageOfOpenLinkTags", Reader::pageTitles,
         [](qsizetype size) { return repeated(QStringLiteral("<html>"), QStringLiteral("<link rel=\"alternate\" "), size); },
         QStringLiteral("-|-|-")},
        // One tag whose attribute values are never closed.
        {"PageOfUnclosedAttributeValues", Reader::pageTitles,
         [](qsizetype size) {
             return repeated(QStringLiteral("<html><meta property='og:title' "), QStringLiteral("content='"), size,
                             QStringLiteral("><link rel='alternate' ") + QStringLiteral("href='").repeated(8) + QLatin1Char('>'));
         },
         // The first value runs to the next quote, as attributes are read.
         QStringLiteral("content=|-|-")},
        // A folder opened remotely, or as a workspace, with its tag repeated.
        {"WindowTitleOfRemoteTags", Reader::windowTitle,
         [](qsizetype size) { return repeated(QStringLiteral("my-app"), QStringLiteral(" [SSH]"), size); },
         QStringLiteral("My App")},
        {"WindowTitleOfWorkspaceTags", Reader::windowTitle,
         [](qsizetype size) { return repeated(QStringLiteral("my-app"), QStringLiteral(" (Workspace)"), size); },
         QStringLiteral("My App")},
        // One endless word before the project, as the log line's address search reads it.
        {"WindowTitleOfOneLongWord", Reader::windowTitle,
         [](qsizetype size) { return repeated(QString(), QStringLiteral("a"), size, QStringLiteral(" \u2014 my-app")); },
         QStringLiteral("My App")},
        // A host of combining marks, whose international name would be prepared before the address is
        // known to be too long: in a typed link, a page's oEmbed link and an address in a window title.
        {"CombiningMarksInLinkHost", Reader::linkDetector,
         [](qsizetype size) {
             return repeated(QStringLiteral("https://a"), alternatingCombiningMarks(), size, QStringLiteral(".com/ see example.org"));
         },
         QStringLiteral("example.org")},
        {"CombiningMarksInOEmbedHost", Reader::pageTitles,
         [](qsizetype size) {
             return repeated(QStringLiteral("<html><head><title>Page</title><link rel=\"alternate\" "
                                            "type=\"application/json+oembed\" href=\"https://a"),
                             alternatingCombiningMarks(), size, QStringLiteral(".com/oembed\">"));
         },
         QStringLiteral("-|-|Page")},
        {"CombiningMarksInTitleAddress", Reader::windowTitle,
         [](qsizetype size) {
             return repeated(QStringLiteral("https://a"), alternatingCombiningMarks(), size, QStringLiteral(".com/ - my-app"));
         },
         QStringLiteral("My App")},
        // A label of marks beside a punycode one, whose international name would be prepared whole.
        {"CombiningMarksBesideAceLabel", Reader::siteName,
         [](qsizetype size) { return repeated(QStringLiteral("a"), alternatingCombiningMarks(), size, QStringLiteral(".xn--mnchen-3ya.de")); },
         QStringLiteral("xn--mnchen-3ya.de")},
        // A name that is one letter and a run of marks, folded into a key.
        {"CombiningMarksInProjectName", Reader::projectKey,
         [](qsizetype size) { return repeated(QStringLiteral("my-app "), alternatingCombiningMarks(), size); },
         QStringLiteral("my-app")},
    };
    return all;
}

} // namespace tallowmark::hostile
