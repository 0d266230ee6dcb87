#include "capture/LinkTitleExtractor.h"
#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

using namespace LinkTitleExtractor;

struct TitleCase {
    const char *intent;
    QString html;
    std::optional<QString> expected;
};

void expectTitles(const TitleCase *begin, const TitleCase *end, std::optional<QString> (*extract)(const QString &))
{
    for (const TitleCase *c = begin; c != end; ++c) {
        SCOPED_TRACE(c->intent);
        EXPECT_EQ(extract(c->html), c->expected);
    }
}

TEST(LinkTitleExtractorTest, MetaTitle)
{
    const TitleCase cases[] = {
        {"og title", QStringLiteral(R"(<meta property="og:title" content="Open Graph">)"), QStringLiteral("Open Graph")},
        {"twitter title before og title wins",
         QStringLiteral(R"(<meta name="twitter:title" content="Tweet"><meta property="og:title" content="OG">)"),
         QStringLiteral("Tweet")},
        {"og title before twitter title wins",
         QStringLiteral(R"(<meta property="og:title" content="OG"><meta name="twitter:title" content="Tweet">)"),
         QStringLiteral("OG")},
        {"tag and attribute names ignore case, single quotes",
         QStringLiteral("<META PROPERTY='OG:Title' CONTENT='Quoted'>"), QStringLiteral("Quoted")},
        {"a present property is used even when name would match",
         QStringLiteral(R"(<meta property="description" name="og:title" content="No"><meta name="og:title" content="Yes">)"),
         QStringLiteral("Yes")},
        {"blank and entity-only contents are skipped",
         QStringLiteral(R"(<meta property="og:title" content="   "><meta property="og:title" content="&nbsp;&#32;">)"
                        R"(<meta name="twitter:title" content="Third">)"),
         QStringLiteral("Third")},
        {"content is cleaned", QStringLiteral("<meta property=\"og:title\" content=\"A &amp;\n  B\">"),
         QStringLiteral("A & B")},
        {"unquoted values are not read", QStringLiteral("<meta property=og:title content=Bare>"), std::nullopt},
        {"other meta tags only", QStringLiteral(R"(<meta name="description" content="Desc">)"), std::nullopt},
    };
    expectTitles(std::begin(cases), std::end(cases), &extractMetaTitle);
}

TEST(LinkTitleExtractorTest, TitleElement)
{
    const TitleCase cases[] = {
        {"entity between words", QStringLiteral("<title>Tom &amp; Jerry</title>"), QStringLiteral("Tom & Jerry")},
        {"lines become one line", QStringLiteral("<TITLE lang=\"en\">\n  First line\n\tsecond   line\n</TITLE>"),
         QStringLiteral("First line second line")},
        {"first element wins", QStringLiteral("<title>One</title><svg><title>Two</title></svg>"), QStringLiteral("One")},
        {"empty element", QStringLiteral("<title> \n </title>"), std::nullopt},
        {"never closed", QStringLiteral("<title>Open"), std::nullopt},
        {"no element", QStringLiteral("<html></html>"), std::nullopt},
    };
    expectTitles(std::begin(cases), std::end(cases), &extractTitle);
}

TEST(LinkTitleExtractorTest, JsonLDTitle)
{
    const QString open = QStringLiteral(R"(<script type="application/ld+json">)");
    const QString close = QStringLiteral("</script>");
    const TitleCase cases[] = {
        {"headline before name", open + QStringLiteral(R"({"name":"Name","headline":"Headline"})") + close,
         QStringLiteral("Headline")},
        {"array: first object that yields text, in order",
         open + QStringLiteral(R"([{"url":1},{"name":"First"},{"headline":"Second"}])") + close,
         QStringLiteral("First")},
        {"nested graph", open + QStringLiteral(R"({"@graph":[{"n":2},{"headline":"Deep"}]})") + close,
         QStringLiteral("Deep")},
        {"invalid block is skipped",
         open + QStringLiteral("{broken") + close + QStringLiteral("<script type='application/ld+json'>")
             + QStringLiteral(R"({"headline":"Valid"})") + close,
         QStringLiteral("Valid")},
        {"empty and blank-title blocks are skipped",
         open + QStringLiteral("  ") + close + open + QStringLiteral(R"({"headline":"  "})") + close + open
             + QStringLiteral(R"({"name":"Next"})") + close,
         QStringLiteral("Next")},
        {"multi-line block, cleaned",
         QStringLiteral("<SCRIPT data-x=1 type='application/ld+json' id=a>\n{\"headline\":\n\"A &amp; B\"}\n</Script>"),
         QStringLiteral("A & B")},
        {"other scripts are ignored",
         QStringLiteral(R"(<script type="text/javascript">{"headline":"No"}</script>)"), std::nullopt},
        {"never closed", open + QStringLiteral(R"({"headline":"Open"})"), std::nullopt},
        {"an opening tag written inside a block belongs to that block",
         open + QStringLiteral(R"(" )") + open + QStringLiteral(R"({"name":"Inner"})") + close + open
             + QStringLiteral(R"({"name":"Outer"})") + close,
         QStringLiteral("Outer")},
        {"type without quotes, as minified pages write it",
         QStringLiteral(R"(<script type=application/ld+json>{"name":"Bare"}</script>)"), QStringLiteral("Bare")},
        {"blanks around the equals sign",
         QStringLiteral(R"(<script type = "application/ld+json" >{"name":"Spaced"}</script>)"), QStringLiteral("Spaced")},
        {"a longer attribute ending in type comes first",
         QStringLiteral(R"(<script data-type="x" type="application/ld+json">{"name":"Second"}</script>)"),
         QStringLiteral("Second")},
        {"a type that only begins like JSON-LD is another type",
         QStringLiteral(R"(<script type=application/ld+jsonx>{"name":"No"}</script>)"), std::nullopt},
        {"an opening tag without its end hides nothing before it",
         open + QStringLiteral(R"({"name":"Before"})") + close + QStringLiteral(R"(<script type="application/ld+json" )").repeated(500),
         QStringLiteral("Before")},
        {"the title in the last of many empty blocks",
         QStringLiteral("<html>") + (open + close).repeated(1000) + open + QStringLiteral(R"({"name":"Last"})") + close,
         QStringLiteral("Last")},
    };
    expectTitles(std::begin(cases), std::end(cases), &extractJSONLDTitle);
}

TEST(LinkTitleExtractorTest, TitleValueSearchesObjectsAndArrays)
{
    EXPECT_EQ(extractTitleValue(QJsonDocument::fromJson(R"({"headline":3,"name":"N"})").object()), QStringLiteral("N"));
    EXPECT_EQ(extractTitleValue(QJsonDocument::fromJson(R"([[1,true],[{"name":"T"}]])").array()), QStringLiteral("T"));
    // Only headline and name give text; other text members are no title.
    EXPECT_EQ(extractTitleValue(QJsonDocument::fromJson(R"([{"@type":"Thing"},"bare"])").array()), std::nullopt);
    EXPECT_EQ(extractTitleValue(QJsonDocument::fromJson(R"({"a":[1,2],"b":{"c":null}})").object()), std::nullopt);
    EXPECT_EQ(extractTitleValue(QJsonValue(QStringLiteral("bare"))), std::nullopt);
}

QString oEmbedLinkTag(const QString &href)
{
    return QStringLiteral(R"(<link rel="alternate" type="application/json+oembed" href=")") + href + QStringLiteral("\">");
}

TEST(LinkTitleExtractorTest, OEmbedLink)
{
    const QUrl base(QStringLiteral("https://example.com/posts/1?x=y"));
    struct Case {
        const char *intent;
        QString html;
        std::optional<QUrl> expected;
    };
    const Case cases[] = {
        {"relative href joins the page's host",
         QStringLiteral(R"(<link rel="alternate" type="application/json+oembed" href="/oembed?url=a&amp;format=json">)"),
         QUrl(QStringLiteral("https://example.com/oembed?url=a&format=json"))},
        {"absolute href is used as it stands",
         QStringLiteral(R"(<LINK TYPE='application/json+oembed' REL='Alternate nofollow' HREF='https://oembed.example.net/o?u=1'>)"),
         QUrl(QStringLiteral("https://oembed.example.net/o?u=1"))},
        {"first qualifying tag wins; others are skipped",
         QStringLiteral(R"(<link rel="stylesheet" type="application/json+oembed" href="/no1">)"
                        R"(<link rel="alternate" type="text/xml+oembed" href="/no2">)"
                        R"(<link rel="alternate" type="application/json+oembed">)"
                        R"(<link rel="alternate" type="application/json+oembed" href="yes">)"
                        R"(<link rel="alternate" type="application/json+oembed" href="/later">)"),
         QUrl(QStringLiteral("https://example.com/posts/yes"))},
        {"no link tags", QStringLiteral("<html><title>T</title></html>"), std::nullopt},
        // No host is longer than 253 characters; a longer one is not parsed at all.
        {"the longest host there is",
         oEmbedLinkTag(QStringLiteral("https://") + QStringLiteral("a.").repeated(125) + QStringLiteral("com/o")),
         QUrl(QStringLiteral("https://") + QStringLiteral("a.").repeated(125) + QStringLiteral("com/o"))},
        {"a longer host", oEmbedLinkTag(QStringLiteral("https://") + QStringLiteral("a.").repeated(126) + QStringLiteral("com/o")),
         std::nullopt},
        {"a longer host without a scheme",
         oEmbedLinkTag(QStringLiteral("//") + QStringLiteral("a.").repeated(126) + QStringLiteral("com/o")), std::nullopt},
        {"a longer host of combining marks, then a good link",
         oEmbedLinkTag(QStringLiteral("https://a") + QStringLiteral("\u0301\u0316").repeated(200) + QStringLiteral(".com/o"))
             + oEmbedLinkTag(QStringLiteral("/oembed")),
         QUrl(QStringLiteral("https://example.com/oembed"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(extractJSONOEmbedURL(c.html, base), c.expected);
    }
}

TEST(LinkTitleExtractorTest, AttributesAreReadAsWritten)
{
    const QString tag = QStringLiteral(R"(<meta data-name="data" content = 'a &amp; b' empty="" bare=x>)");
    EXPECT_EQ(extractAttribute(QStringLiteral("content"), tag), QStringLiteral("a &amp; b"));
    EXPECT_EQ(extractAttribute(QStringLiteral("empty"), tag), QString(""));
    EXPECT_EQ(extractAttribute(QStringLiteral("bare"), tag), std::nullopt);
    EXPECT_EQ(extractAttribute(QStringLiteral("missing"), tag), std::nullopt);
    // The word boundary lets data-name stand for name.
    EXPECT_EQ(extractAttribute(QStringLiteral("name"), tag), QStringLiteral("data"));
    EXPECT_EQ(extractMetaTags(QStringLiteral("<meta a=\"1\"><metadata><meta\nb='2'/>")).size(), 2);
}

TEST(LinkTitleExtractorTest, PageTitlesTakesEverySource)
{
    const QString page = QStringLiteral(
        "<html><head><title>Element</title><meta property=\"og:title\" content=\"Meta\">"
        "<script type=\"application/ld+json\">{\"headline\":\"Data\"}</script></head></html>");
    const PageTitles titles = extractPageTitles(page, QUrl(QStringLiteral("https://example.com/")));
    EXPECT_EQ(titles.metaTitle, QStringLiteral("Meta"));
    EXPECT_EQ(titles.jsonLDTitle, QStringLiteral("Data"));
    EXPECT_EQ(titles.title, QStringLiteral("Element"));
    EXPECT_EQ(titles.oEmbedURL, std::nullopt);
}

TEST(LinkTitleExtractorTest, CleanTitle)
{
    EXPECT_EQ(cleanTitle(QStringLiteral("\n  A \t\r\n B  ")), QStringLiteral("A B"));
    EXPECT_EQ(cleanTitle(QStringLiteral("x&nbsp;&nbsp;y")), QStringLiteral("x y"));
    EXPECT_EQ(cleanTitle(QStringLiteral("&nbsp;")), std::nullopt);
    EXPECT_EQ(cleanTitle(QString()), std::nullopt);
}

TEST(LinkTitleExtractorTest, TitlesShowTheirCharactersInOrderAndAtMostATitlesLength)
{
    const QString longWord = QStringLiteral("w").repeated(400);
    const TitleCase cases[] = {
        {"a right-to-left override and its end are dropped",
         QStringLiteral("<title>invoice \u202Egnp.exe\u202C</title>"), QStringLiteral("invoice gnp.exe")},
        {"every bidirectional control, written as a reference too",
         QStringLiteral("<title>a\u200E\u200F\u061C\u202A\u202B\u202D\u2066\u2067\u2068\u2069b &#x202E;c</title>"),
         QStringLiteral("ab c")},
        {"a title of only controls is none", QStringLiteral("<title>\u202E \u2066</title>"), std::nullopt},
        {"a huge title is cut to 300 characters",
         QStringLiteral("<title>") + QStringLiteral("word ").repeated(300'000) + QStringLiteral("</title>"),
         QStringLiteral("word ").repeated(60).trimmed()},
        {"the cut never splits a character of two code units",
         QStringLiteral("<title>") + QStringLiteral("a").repeated(299) + QStringLiteral("\U0001F600 tail</title>"),
         QStringLiteral("a").repeated(299)},
        {"the cut keeps a combining accent with its letter",
         QStringLiteral("<title>") + QStringLiteral("a").repeated(299) + QStringLiteral("e\u0301 tail</title>"),
         QStringLiteral("a").repeated(299)},
        {"a title of one long word", QStringLiteral("<title>") + longWord + QStringLiteral("</title>"), longWord.left(300)},
    };
    expectTitles(std::begin(cases), std::end(cases), &extractTitle);
}

TEST(LinkTitleExtractorTest, GenericTitles)
{
    struct Case {
        QString title;
        QString domain;
        bool generic;
    };
    const Case cases[] = {
        {QStringLiteral("YouTube"), QStringLiteral("youtube.com"), true},
        {QStringLiteral("  GitHub \n"), QStringLiteral("example.com"), true},
        {QStringLiteral("X"), QStringLiteral("x.com"), true},
        {QStringLiteral(""), QStringLiteral("example.com"), true},
        {QStringLiteral("EXAMPLE"), QStringLiteral("www.example.com"), true}, // the display name
        {QStringLiteral("Stack Overflow"), QStringLiteral("stackoverflow.com"), true},
        {QStringLiteral("Example Domain"), QStringLiteral("example.com"), false},
        {QStringLiteral("GitHub Docs"), QStringLiteral("github.com"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " @ " + c.domain.toStdString());
        EXPECT_EQ(isGenericTitle(c.title, c.domain), c.generic);
    }
}

TEST(LinkTitleExtractorTest, PageTextIsUtf8ElseLatin1)
{
    EXPECT_EQ(decodePageText(QByteArray("caf\xc3\xa9"), false), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(decodePageText(QByteArray("caf\xe9"), false), QStringLiteral("caf\u00e9"));
    // Cut off inside a two-byte character: still UTF-8, without the broken tail.
    EXPECT_EQ(decodePageText(QByteArray("caf\xc3\xa9 \xc3"), true), QStringLiteral("caf\u00e9 "));
    // Cut off inside a four-byte character.
    EXPECT_EQ(decodePageText(QByteArray("ok \xf0\x9f\x98"), true), QStringLiteral("ok "));
    // The same tail in a whole body is broken UTF-8.
    EXPECT_EQ(decodePageText(QByteArray("caf\xc3\xa9 \xc3"), false), QString::fromLatin1("caf\xc3\xa9 \xc3"));
}

} // namespace
} // namespace tallowmark
