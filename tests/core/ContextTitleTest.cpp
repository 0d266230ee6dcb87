#include "core/ContextTitle.h"

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(ContextTitleTest, PolishedTitles)
{
    struct Case {
        const char16_t *title;
        const char16_t *expected;
    };
    const Case cases[] = {
        {u"", u""},
        {u"   ", u"   "},                       // blanks only come back untouched
        {u" Mockups ", u"Mockups"},             // trimmed, not recased: it holds a capital
        {u"iPhone tips", u"iPhone tips"},
        {u"my_app", u"My App"},
        {u"my-side_project", u"My Side Project"},
        {u"readme.md", u"Readme.md"},
        {u"  notes  ", u"Notes"},
        {u"one two three four", u"One Two Three Four"},
        {u"one two three four five", u"One Two Three Four Five"},
        {u"a b c d e", u"A B C D E"},
        {u"one TWO", u"one TWO"},
        {u"mIXED five part title here", u"mIXED five part title here"},
        {u"---", u"---"},                       // no part left: the capitalised form of the text
        {u"\u00DF-x", u"SS X"},                 // full upper-case mapping of the first character
        {u"e\u0301cole", u"E\u0301cole"},       // a combining accent moves with its letter
        {u"\nlines\t", u"Lines"},
        {u"\u01C5ungla", u"\u01C5ungla"},       // a title-case letter counts as a capital
    };
    for (const Case &c : cases) {
        const QString title = QString::fromUtf16(c.title);
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(polishedContextTitle(title), QString::fromUtf16(c.expected));
    }
}

TEST(ContextTitleTest, FiveOrMorePartsAreCapitalisedWordByWord)
{
    EXPECT_EQ(polishedContextTitle(QStringLiteral("alpha beta gamma delta epsilon")),
              QStringLiteral("Alpha Beta Gamma Delta Epsilon"));
    // Words are delimited by blanks only.
    EXPECT_EQ(polishedContextTitle(QStringLiteral("quarterly-planning-and-roadmap-for-the-team")),
              QStringLiteral("Quarterly-planning-and-roadmap-for-the-team"));
    EXPECT_EQ(polishedContextTitle(QStringLiteral("mIxed-words here and there ok")),
              QStringLiteral("mIxed-words here and there ok"));
}
