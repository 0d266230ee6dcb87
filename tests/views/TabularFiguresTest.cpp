#include "views/TextLabel.h"
#include "views/Theme.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

// Figures stand in equal cells: a count keeps its width as it changes.
TEST(TabularFiguresTest, DigitsTakeEqualCells)
{
    const QFont font = Theme::font(12, QFont::DemiBold);
    const auto width = [&font](const QString &text, bool tabular) {
        return TextLabel({text, font, Theme::primaryText, 1, tabular}).sizeHint().width();
    };
    EXPECT_EQ(width(QStringLiteral("111 ms"), true), width(QStringLiteral("888 ms"), true));
    EXPECT_EQ(width(QStringLiteral("1 of 10"), true), width(QStringLiteral("8 of 80"), true));
    EXPECT_GE(width(QStringLiteral("111 ms"), true), width(QStringLiteral("111 ms"), false));
}

} // namespace
} // namespace tallowmark
