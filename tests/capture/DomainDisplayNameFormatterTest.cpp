#include "capture/DomainDisplayNameFormatter.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

TEST(DomainDisplayNameFormatterTest, DisplayName)
{
    struct Case {
        const char *intent;
        QString domain;
        QString expected;
    };
    const Case cases[] = {
        {"known site with www and capitals", QStringLiteral(" WWW.GitHub.com "), QStringLiteral("GitHub")},
        {"known subdomain has its own name", QStringLiteral("developer.apple.com"), QStringLiteral("Apple Developer")},
        {"known parent domain", QStringLiteral("apple.com"), QStringLiteral("Apple")},
        {"unknown subdomain of a known site uses the main label", QStringLiteral("gist.github.com"),
         QStringLiteral("Github")},
        {"two-part suffix", QStringLiteral("example.co.uk"), QStringLiteral("Example")},
        {"two-part suffix with subdomain", QStringLiteral("news.example.co.uk"), QStringLiteral("Example")},
        {"japanese two-part suffix", QStringLiteral("example.co.jp"), QStringLiteral("Example")},
        {"australian two-part suffix", QStringLiteral("example.com.au"), QStringLiteral("Example")},
        {"suffix alone has a two-letter label", QStringLiteral("co.uk"), QStringLiteral("co.uk")},
        {"short label under a two-part suffix", QStringLiteral("x.com.au"), QStringLiteral("x.com.au")},
        {"subdomain is skipped", QStringLiteral("sub.example.org"), QStringLiteral("Example")},
        {"dashes and underscores split words", QStringLiteral("my-cool_site.net"), QStringLiteral("My Cool Site")},
        {"two letters give the domain", QStringLiteral("ab.com"), QStringLiteral("ab.com")},
        {"three letters are title-cased", QStringLiteral("abc.com"), QStringLiteral("Abc")},
        {"single label", QStringLiteral("localhost"), QStringLiteral("Localhost")},
        {"empty", QString(), QString()},
        {"dots only come back unchanged", QStringLiteral("..."), QStringLiteral("...")},
        {"blanks only come back unchanged", QStringLiteral("   "), QStringLiteral("   ")},
        {"hyphens only give an empty name", QStringLiteral("---.com"), QString()},
        {"decomposed accent counts as one character", QStringLiteral("e\u0301e.com"), QStringLiteral("e\u0301e.com")},
        {"decomposed accent is capitalised whole", QStringLiteral("e\u0301cole.fr"), QStringLiteral("E\u0301cole")},
        {"punycode label is shown in its own script", QStringLiteral("xn--mnchen-3ya.de"), QStringLiteral("M\u00fcnchen")},
        {"a Cyrillic word under a Cyrillic domain", QStringLiteral("xn--e1afmkfd.xn--p1ai"),
         QStringLiteral("\u041f\u0440\u0438\u043c\u0435\u0440")},
        {"a Cyrillic word with letters unlike Latin ones", QStringLiteral("xn--e1afmkfd.org"),
         QStringLiteral("\u041f\u0440\u0438\u043c\u0435\u0440")},
        {"a Chinese name", QStringLiteral("xn--fiq228c5hs.com"), QStringLiteral("\u4e2d\u6587\u7f51")},
        {"a Cyrillic word of Latin-looking letters under a Cyrillic domain", QStringLiteral("xn--j1ahahd.xn--p1ai"),
         QStringLiteral("\u0421\u043e\u0440\u043e\u043a")},
        {"the longest host there is", QStringLiteral("a.").repeated(118) + QStringLiteral("xn--mnchen-3ya.de"),
         QStringLiteral("M\u00fcnchen")},
        // No host is longer: nothing of it is decoded or title-cased.
        {"longer than any host", QStringLiteral(" WWW.") + QStringLiteral("a.").repeated(119) + QStringLiteral("xn--mnchen-3ya.de"),
         QStringLiteral("a.").repeated(119) + QStringLiteral("xn--mnchen-3ya.de")},
        {"longer than any host, one label", QStringLiteral("Example").repeated(40),
         QStringLiteral("example").repeated(40)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(DomainDisplayNameFormatter::displayName(c.domain), c.expected);
    }
}

// Names that could pass for another site's are shown as the ASCII form the browser was given.
TEST(DomainDisplayNameFormatterTest, LookAlikeNamesStayInTheirAsciiForm)
{
    struct Case {
        const char *intent;
        QString domain;
        QString expected;
    };
    const Case cases[] = {
        {"Cyrillic letters that all look Latin", QStringLiteral("www.xn--80ak6aa92e.com"),
         QStringLiteral("xn--80ak6aa92e.com")},
        {"Latin and Cyrillic mixed in one label", QStringLiteral("login.xn--pypal-4ve.com"),
         QStringLiteral("login.xn--pypal-4ve.com")},
        {"Greek letters that all look Latin", QStringLiteral("xn--mxapdnk.net"), QStringLiteral("xn--mxapdnk.net")},
        {"a top-level domain that Qt does not show decoded", QStringLiteral("xn--mnchen-3ya.ru"),
         QStringLiteral("xn--mnchen-3ya.ru")},
        {"a label that is no valid punycode", QStringLiteral("xn--zz.com"), QStringLiteral("xn--zz.com")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(DomainDisplayNameFormatter::displayName(c.domain), c.expected);
    }
}

} // namespace
} // namespace tallowmark
