#include "capture/HtmlEntityDecoder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

TEST(HtmlEntityDecoderTest, DecodesNamedAndNumericReferences)
{
    struct Case {
        const char *intent;
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {"ampersand between words", QStringLiteral("Tom &amp; Jerry"), QStringLiteral("Tom & Jerry")},
        {"markup characters", QStringLiteral("&lt;b&gt; &quot;q&quot; &apos;a&apos;"), QStringLiteral("<b> \"q\" 'a'")},
        {"names are case-sensitive", QStringLiteral("&Eacute;&eacute;&EACUTE;"), QStringLiteral("\u00c9\u00e9&EACUTE;")},
        {"decimal and hexadecimal", QStringLiteral("&#39;&#x27;&#X41;&#8212;"), QStringLiteral("''A\u2014")},
        {"astral code point", QStringLiteral("&#128512;"), QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"number without semicolon", QStringLiteral("&#65B"), QStringLiteral("AB")},
        {"C1 numbers are Windows-1252", QStringLiteral("&#150;&#x80;"), QStringLiteral("\u2013\u20ac")},
        {"no break space", QStringLiteral("a&nbsp;b"), QStringLiteral("a\u00a0b")},
        {"null, surrogate and out of range", QStringLiteral("&#0;&#xD800;&#x110000;&#99999999999999999999999;"),
         QStringLiteral("\ufffd\ufffd\ufffd\ufffd")},
        {"decoded once only", QStringLiteral("&amp;lt;"), QStringLiteral("&lt;")},
        {"bare ampersands stay", QStringLiteral("AT&T & more &"), QStringLiteral("AT&T & more &")},
        {"unknown name stays", QStringLiteral("&bogus; &thetasymx;"), QStringLiteral("&bogus; &thetasymx;")},
        {"named without semicolon stays", QStringLiteral("&amp rest"), QStringLiteral("&amp rest")},
        {"empty numbers stay", QStringLiteral("&#; &#x; &#z"), QStringLiteral("&#; &#x; &#z")},
        {"tags are not touched", QStringLiteral("<b>bold</b>&amp;"), QStringLiteral("<b>bold</b>&")},
        {"plain text", QStringLiteral("Plain"), QStringLiteral("Plain")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(HtmlEntityDecoder::decode(c.input), c.expected);
    }
}

} // namespace
} // namespace tallowmark
