#include "capture/URLNormalizer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

TEST(URLNormalizerTest, NormalizeDomain)
{
    struct Case {
        const char *intent;
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {"trimmed, lower-cased, www dropped", QStringLiteral(" WWW.Example.COM "), QStringLiteral("example.com")},
        {"only one www is dropped", QStringLiteral("www.www.example.com"), QStringLiteral("www.example.com")},
        {"www alone leaves nothing", QStringLiteral("www."), QString()},
        {"blanks only", QStringLiteral("  \t\n"), QString()},
        {"www inside the name stays", QStringLiteral("mywww.example.com"), QStringLiteral("mywww.example.com")},
        {"capital I folds without locale", QStringLiteral("IMAGES.Example.com"), QStringLiteral("images.example.com")},
        {"Unicode letters are lower-cased", QStringLiteral("\u00dcBER.de"), QStringLiteral("\u00fcber.de")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(URLNormalizer::normalizeDomain(c.input), c.expected);
    }
}

TEST(URLNormalizerTest, AcceptedBrowserAddresses)
{
    struct Case {
        const char *intent;
        QString address;
        QString expectedUrl;
        QString expectedDomain;
    };
    const Case cases[] = {
        {"no scheme gets https", QStringLiteral("example.com/page"), QStringLiteral("https://example.com/page"),
         QStringLiteral("example.com")},
        {"scheme in capitals is accepted", QStringLiteral("HTTP://Example.com/a"), QStringLiteral("http://example.com/a"),
         QStringLiteral("example.com")},
        {"blanks around are trimmed", QStringLiteral("  https://www.example.com/x?q=1  "),
         QStringLiteral("https://www.example.com/x?q=1"), QStringLiteral("example.com")},
        {"second www stays in the domain", QStringLiteral("https://www.www.example.com/"),
         QStringLiteral("https://www.www.example.com/"), QStringLiteral("www.example.com")},
        {"IP address host has dots", QStringLiteral("http://192.168.1.10:8080/admin"),
         QStringLiteral("http://192.168.1.10:8080/admin"), QStringLiteral("192.168.1.10")},
        {"international name kept as punycode", QStringLiteral("https://M\u00fcnchen.de/"),
         QStringLiteral("https://m\u00fcnchen.de/"), QStringLiteral("xn--mnchen-3ya.de")},
        {"punycode typed stays punycode", QStringLiteral("https://xn--mnchen-3ya.de/"),
         QStringLiteral("https://m\u00fcnchen.de/"), QStringLiteral("xn--mnchen-3ya.de")},
        {"other Chrome pages on google.com are websites", QStringLiteral("https://chrome.google.com/intl/"),
         QStringLiteral("https://chrome.google.com/intl/"), QStringLiteral("chrome.google.com")},
        {"a site whose name only ends like the web store's", QStringLiteral("https://notchromewebstore.google.com/"),
         QStringLiteral("https://notchromewebstore.google.com/"), QStringLiteral("notchromewebstore.google.com")},
        {"the root's dot after a host is not part of the domain", QStringLiteral("https://www.Example.com./a"),
         QStringLiteral("https://www.example.com./a"), QStringLiteral("example.com")},
        {"a host with a port and no scheme", QStringLiteral("example.com:8080/a"),
         QStringLiteral("https://example.com:8080/a"), QStringLiteral("example.com")},
        {"the longest host there is", QStringLiteral("https://") + QStringLiteral("a.").repeated(125) + QStringLiteral("com/"),
         QStringLiteral("https://") + QStringLiteral("a.").repeated(125) + QStringLiteral("com/"),
         QStringLiteral("a.").repeated(125) + QStringLiteral("com")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        const auto result = URLNormalizer::normalizeBrowserURL(c.address);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->url, QUrl(c.expectedUrl));
        EXPECT_EQ(result->domain, c.expectedDomain);
    }
}

TEST(URLNormalizerTest, RefusedBrowserAddresses)
{
    struct Case {
        const char *intent;
        QString address;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"blanks only", QStringLiteral("   ")},
        {"browser settings page", QStringLiteral("chrome://settings")},
        {"new tab page", QStringLiteral("about:blank")},
        {"arc internal page", QStringLiteral("arc://newtab")},
        {"brave internal page", QStringLiteral("BRAVE://rewards")},
        {"edge internal page", QStringLiteral("edge://favorites")},
        {"chrome extension page", QStringLiteral("chrome-extension://abcdef.ghi/popup.html")},
        {"firefox extension page", QStringLiteral("moz-extension://1234.5678/options.html")},
        {"safari extension page", QStringLiteral("safari-extension://com.example.ext/page.html")},
        {"local file", QStringLiteral("file:///home/user/page.html")},
        {"other scheme", QStringLiteral("ftp://files.example.com/")},
        {"view-source page", QStringLiteral("view-source:https://example.com/")},
        {"dotless host", QStringLiteral("http://localhost/")},
        {"dotless host with port", QStringLiteral("localhost:3000/page")},
        {"www then extensions", QStringLiteral("https://www.extensions.example.com/")},
        {"extensions host", QStringLiteral("https://extensions.example.com/")},
        {"web store page", QStringLiteral("https://chrome.google.com/webstore/detail/abc")},
        {"web store with www", QStringLiteral("https://www.chrome.google.com/webstore")},
        {"the web store's current address", QStringLiteral("https://chromewebstore.google.com/detail/abc/xyz")},
        {"the web store's current host alone", QStringLiteral("chromewebstore.google.com")},
        {"the web store's current host in capitals", QStringLiteral("HTTPS://ChromeWebStore.Google.com/category/extensions")},
        {"IPv6 host has no dot", QStringLiteral("http://[::1]:8080/")},
        {"a dotless host with the root's dot", QStringLiteral("https://localhost./")},
        {"an empty label before the root's dot", QStringLiteral("https://example.com../")},
        // Addresses of other kinds are no web pages, whether or not "//" follows their scheme.
        {"mail address", QStringLiteral("mailto:someone@example.com")},
        {"mail address in capitals", QStringLiteral("MAILTO:someone@example.com?subject=hi")},
        {"call address", QStringLiteral("sip:alice@example.com")},
        {"chat address", QStringLiteral("xmpp:alice@example.com")},
        {"a host longer than any host", QStringLiteral("https://") + QStringLiteral("a.").repeated(126) + QStringLiteral("com/")},
        // A doubled address leaves a scheme's name where the site's name should be.
        {"a doubled www address", QStringLiteral("https://www.https://www.")},
        {"a doubled address after www", QStringLiteral("www.http://example.com/")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(URLNormalizer::normalizeBrowserURL(c.address), std::nullopt);
    }
}

} // namespace
} // namespace tallowmark
