#include "capture/URLDetector.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

TEST(URLDetectorTest, FindsTheFirstLink)
{
    struct Case {
        const char *intent;
        QString text;
        QString url;
        QString domain;
        QString remainingText;
    };
    const Case cases[] = {
        {"scheme in capitals is kept, no https added", QStringLiteral("HTTPS://Example.com"),
         QStringLiteral("https://example.com"), QStringLiteral("example.com"), QString()},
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
        {"international host kept as punycode in the domain", QStringLiteral("https://b\u00fccher.de/x"),
         QStringLiteral("https://b\u00fccher.de/x"), QStringLiteral("xn--bcher-kva.de"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        const auto detected = URLDetector::detect(c.text);
        ASSERT_TRUE(detected.has_value());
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(URLDetector::detect(c.text), std::nullopt);
    }
}

} // namespace
} // namespace tallowmark
