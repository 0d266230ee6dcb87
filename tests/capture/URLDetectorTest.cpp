#include "capture/URLDetector.h"

#include "support/PlainBareDomainSearch.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

TEST(URLDetectorTest, FindsTheFirstLink)
{
    struct Case {
        const char *intent;
        QString text;
        QString url; // as stored
        QString domain;
        QString remainingText;
    };
    const Case cases[] = {
        {"scheme in capitals is kept, no https added", QStringLiteral("HTTPS://Example.com"),
         QStringLiteral("HTTPS://Example.com"), QStringLiteral("example.com"), QString()},
        {"host in capitals is kept as typed, the domain is lower-cased", QStringLiteral("see WWW.Example.COM/Docs"),
         QStringLiteral("https://WWW.Example.COM/Docs"), QStringLiteral("example.com"), QStringLiteral("see")},
        {"bare domain in capitals is kept as typed", QStringLiteral("Example.ORG/A?b=C"),
         QStringLiteral("https://Example.ORG/A?b=C"), QStringLiteral("example.org"), QString()},
        {"user info and port in capitals are kept as typed", QStringLiteral("Http://Ann:Secret@Example.com:8080/"),
         QStringLiteral("Http://Ann:Secret@Example.com:8080/"), QStringLiteral("example.com"), QString()},
        // Beyond letter case the stored link is QUrl's fully encoded text, as before.
        {"a Kelvin sign is no capital K", QStringLiteral("https://\u212Aiwi.example.com"),
         QStringLiteral("https://kiwi.example.com"), QStringLiteral("kiwi.example.com"), QString()},
        {"www host gets https, domain drops www", QStringLiteral("www.example.com/docs"),
         QStringLiteral("https://www.example.com/docs"), QStringLiteral("example.com"), QString()},
        {"words around the link keep both blanks", QStringLiteral("  read https://example.com/a later "),
         QStringLiteral("https://example.com/a"), QStringLiteral("example.com"), QStringLiteral("read  later")},
        {"only the first of two links", QStringLiteral("https://one.example.com and https://two.example.org"),
         QStringLiteral("https://one.example.com"), QStringLiteral("one.example.com"),
         QStringLiteral("and https://two.example.org")},
        {"trailing period is not part of the link", QStringLiteral("See https://example.com/docs."),
         QStringLiteral("https://example.com/docs"), QStringLiteral("example.com"), QStringLiteral("See .")},
        {"unbalanced closing bracket is dropped", QStringLiteral("(see https://example.com/x)"),
         QStringLiteral("https://example.com/x"), QStringLiteral("example.com"), QStringLiteral("(see )")},
        {"balanced brackets stay in the link", QStringLiteral("https://en.wikipedia.org/wiki/Foo_(bar)"),
         QStringLiteral("https://en.wikipedia.org/wiki/Foo_(bar)"), QStringLiteral("en.wikipedia.org"), QString()},
        {"IP host with a port", QStringLiteral("http://192.168.1.10:8080/admin"),
         QStringLiteral("http://192.168.1.10:8080/admin"), QStringLiteral("192.168.1.10"), QString()},
        {"bare domain through the fallback", QStringLiteral("notes on example.org/path today"),
         QStringLiteral("https://example.org/path"), QStringLiteral("example.org"), QStringLiteral("notes on  today")},
        {"bare domain before a period", QStringLiteral("Visit example.org."), QStringLiteral("https://example.org"),
         QStringLiteral("example.org"), QStringLiteral("Visit .")},
        {"dotless scheme link falls to a later bare domain", QStringLiteral("http://localhost:3000 see example.com"),
         QStringLiteral("https://example.com"), QStringLiteral("example.com"),
         QStringLiteral("http://localhost:3000 see")},
        {"web address inside view-source", QStringLiteral("view-source:https://example.com/"),
         QStringLiteral("https://example.com/"), QStringLiteral("example.com"), QStringLiteral("view-source:")},
        {"e-mail skipped, later link found", QStringLiteral("mail ann@example.com about www.example.net"),
         QStringLiteral("https://www.example.net"), QStringLiteral("example.net"),
         QStringLiteral("mail ann@example.com about")},
        {"international host kept as punycode in the domain", QStringLiteral("https://B\u00fccher.de/x"),
         QStringLiteral("https://xn--bcher-kva.de/x"), QStringLiteral("xn--bcher-kva.de"), QString()},
        {"the root's dot after a host is not part of the domain", QStringLiteral("https://example.com./x"),
         QStringLiteral("https://example.com./x"), QStringLiteral("example.com"), QString()},
        {"a long run of closing brackets after a link is dropped",
         QStringLiteral("(see https://en.wikipedia.org/wiki/Foo_(bar)") + QStringLiteral(")").repeated(3000),
         QStringLiteral("https://en.wikipedia.org/wiki/Foo_(bar)"), QStringLiteral("en.wikipedia.org"),
         QStringLiteral("(see ") + QStringLiteral(")").repeated(3000)},
        {"an address of another scheme is passed over for a later web link",
         QStringLiteral("get ftp://files.example.com/a.zip or see (javascript:go(docs.example.com)) then example.org"),
         QStringLiteral("https://example.org"), QStringLiteral("example.org"),
         QStringLiteral("get ftp://files.example.com/a.zip or see (javascript:go(docs.example.com)) then")},
        {"a label before a colon is no scheme when a blank follows it", QStringLiteral("Docs: example.org"),
         QStringLiteral("https://example.org"), QStringLiteral("example.org"), QStringLiteral("Docs:")},
        {"a port after a bare domain is no scheme", QStringLiteral("example.com:8080/x"),
         QStringLiteral("https://example.com:8080/x"), QStringLiteral("example.com"), QString()},
        {"a long run of numbered labels does not hide a later bare link",
         QStringLiteral("1.").repeated(40'000) + QStringLiteral(" see example.org/x"),
         QStringLiteral("https://example.org/x"), QStringLiteral("example.org"),
         QStringLiteral("1.").repeated(40'000) + QStringLiteral(" see")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        const auto detected = URLDetector::detect(c.text);
        ASSERT_TRUE(detected.has_value());
        EXPECT_EQ(detected->absoluteString, c.url);
        EXPECT_EQ(detected->url, QUrl(c.url));
        EXPECT_EQ(detected->domain, c.domain);
        EXPECT_EQ(detected->remainingText, c.remainingText);
    }
}

TEST(URLDetectorTest, TextWithoutLinks)
{
    struct Case {
        const char *intent;
        QString text;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"blanks only", QStringLiteral("  \n\t ")},
        {"plain words", QStringLiteral("buy milk tomorrow")},
        {"dotless host", QStringLiteral("http://intranet/wiki")},
        {"dotless host with port", QStringLiteral("localhost:8080")},
        {"about page", QStringLiteral("about:blank")},
        {"e-mail address", QStringLiteral("write to ann.lee@example.com")},
        {"mailto link", QStringLiteral("mailto:ann@example.com")},
        {"bare IP address has no name label", QStringLiteral("ping 192.168.1.10")},
        {"version number", QStringLiteral("update to 1.2.3")},
        {"scheme alone", QStringLiteral("https://")},
        // Addresses of another kind are never rewritten into web links.
        {"script address", QStringLiteral("javascript:alert(document.cookie)")},
        {"script address with slashes", QStringLiteral("javascript://example.com/%0Aalert(1)")},
        {"file transfer address", QStringLiteral("ftp://files.example.com/pub")},
        {"scp-like git address", QStringLiteral("git@github.com:org/repo.git")},
        {"secure shell address", QStringLiteral("ssh://git@example.com/repo.git")},
        {"data address", QStringLiteral("data:text/html,example.com")},
        {"scheme in capitals", QStringLiteral("JavaScript:open(example.com)")},
        // A doubled address leaves a scheme's name where the site's name should be.
        {"a doubled www address", QStringLiteral("https://www.https://www.")},
        {"a doubled address after www", QStringLiteral("www.http://example.com")},
        {"a doubled address in capitals", QStringLiteral("see WWW.HTTPS://www.example.com")},
        {"a scheme's name as the host after www", QStringLiteral("http://www.http/x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(URLDetector::detect(c.text), std::nullopt);
    }
}

// No host is longer than 253 characters: a longer one is refused before it is parsed, since the
// preparation of an international name takes time that grows with the square of its marks.
TEST(URLDetectorTest, HostsLongerThanAnyHostAreNoLinks)
{
    const QString longestHost = QStringLiteral("a.").repeated(125) + QStringLiteral("com");
    const QString longerHost = QStringLiteral("a.").repeated(126) + QStringLiteral("com");
    ASSERT_EQ(longestHost.size(), 253);

    const auto longest = URLDetector::detect(QStringLiteral("see https://") + longestHost + QStringLiteral("/x"));
    ASSERT_TRUE(longest.has_value());
    EXPECT_EQ(longest->domain, longestHost);
    const auto withPortAndUser =
        URLDetector::detect(QStringLiteral("https://ann@") + longestHost + QStringLiteral(":8443/x"));
    ASSERT_TRUE(withPortAndUser.has_value());
    EXPECT_EQ(withPortAndUser->domain, longestHost);

    EXPECT_EQ(URLDetector::detect(QStringLiteral("see https://") + longerHost + QStringLiteral("/x")), std::nullopt);
    EXPECT_EQ(URLDetector::detect(QStringLiteral("see www.") + longerHost), std::nullopt);
    EXPECT_EQ(URLDetector::detect(longerHost), std::nullopt);
    // A refused address does not hide a real link after it.
    const QString marks = QStringLiteral("\u0301\u0316").repeated(200);
    const auto after = URLDetector::detect(QStringLiteral("https://a") + marks + QStringLiteral(".com/ see example.org"));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->domain, QStringLiteral("example.org"));
}

TEST(URLDetectorTest, BareDomainIsWhereASearchFromTheStartFindsIt)
{
    const QString label63 = QStringLiteral("a").repeated(63);
    const QString texts[] = {
        QStringLiteral("example.com"),
        QStringLiteral("1.1.1.ab"),
        QStringLiteral("1.1.-x.ab then b.cd"),
        QStringLiteral("a-b.com -a.com a--b.com a-.com"),
        QStringLiteral("x") + label63 + QStringLiteral(".com ") + label63 + QStringLiteral(".com"),
        QStringLiteral("-") + label63 + QStringLiteral("-b.org"),
        QStringLiteral("a.b.c1.de2"),
        QStringLiteral("example.com.123 example.c"),
        QStringLiteral("ann@example.com bob.lee@mail.example.org b.cd@"),
        QStringLiteral("x@a.bc.de.1.1 then c.de"),
        QStringLiteral("HTTPS://Example.COM:8080/a/b?c#d http://.x.com https:///y.com"),
        QStringLiteral("http\u017F://kelvin\u212A.com and \u212Aa.\u017Fb"),
        QStringLiteral("_a.com \u00e9a.com \u0663a.com a_b.com"),
        QStringLiteral("example.com:\u0663\u0664/path example.co:/"),
        QStringLiteral("..a..b.cd. .com x.y"),
        QStringLiteral("1.2.3 v1.2.beta"),
        QStringLiteral("git@a.co:b.co/c.de ftp://x.co/y.org (javascript:z(q.io)) :// a.b://c.de r.st"),
        QStringLiteral("h1:a.co 1h:b.co -x:c.co \"ftp:d.co ok.co"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(URLDetector::firstBareDomain(text), plainBareDomainSearch(text));
    }
}

} // namespace
} // namespace tallowmark
