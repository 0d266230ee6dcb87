// The settings building blocks: what each shows for its inputs.
#include "settings/SelectableText.h"
#include "settings/SettingsFeedbackBanner.h"
#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSlider.h"
#include "settings/SettingsStatusBadge.h"
#include "settings/SettingsSurface.h"
#include "views/SettingsTheme.h"
#include "views/SymbolView.h"
#include "views/Symbols.h"
#include "views/TextLabel.h"

#include "support/QtPrinters.h"

#include <QFontInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace tallowmark {
namespace {

TEST(SettingsBlocksTest, GroupTitleWithoutDetailShowsTheTitleAlone)
{
    SettingsGroupTitle title({QStringLiteral("Startup"), std::nullopt});
    title.show();
    QStringList shown;
    for (TextLabel *label : title.findChildren<TextLabel *>())
        if (label->isVisible())
            shown.append(label->props().text);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Startup")});
    title.apply({QStringLiteral("App"), QStringLiteral("TallowMark 0.1.0 (1)")});
    EXPECT_EQ(title.findChildren<TextLabel *>().back()->isVisible(), true);
}

TEST(SettingsBlocksTest, CardsAreGlassOnlyWhenFrostedAndTransparencyAllowed)
{
    struct Case {
        SettingsSurface::Style style;
        bool glass;
    };
    for (const Case &testCase : {Case{{true, false}, true}, Case{{false, false}, false}, Case{{true, true}, false},
                                 Case{{false, true}, false}}) {
        SettingsSurface surface({testCase.style, 24, 18, 16});
        EXPECT_EQ(surface.drawsGlass(), testCase.glass);
    }
}

TEST(SettingsBlocksTest, RowDetailCanBeSelectedAndIsMonospacedWhenAsked)
{
    SettingsRow row({QStringLiteral("Data location"), QStringLiteral("/home/a/.local/share/TallowMark"), true, true});
    SelectableText &detail = *row.detailText();
    EXPECT_TRUE(detail.textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(QFontInfo(detail.font()).fixedPitch());
    row.apply({QStringLiteral("Version"), QStringLiteral("TallowMark 0.1.0 (1)"), false, false});
    EXPECT_EQ(detail.text(), QStringLiteral("TallowMark 0.1.0 (1)"));
    EXPECT_FALSE(QFontInfo(detail.font()).fixedPitch());
}

TEST(SettingsBlocksTest, BannerAndBadgeTakeTheirColoursFromTheOutcome)
{
    SettingsFeedbackBanner banner({QStringLiteral("Cleared favicon cache."), false});
    EXPECT_EQ(banner.symbol().props().name, SymbolName::checkmarkCircleFill);
    EXPECT_EQ(banner.symbol().props().color, Theme::SettingsBanner::successSymbol);
    banner.apply({QStringLiteral("Couldn’t clear favicon cache. Try again."), true});
    EXPECT_EQ(banner.symbol().props().name, SymbolName::exclamationmarkTriangleFill);
    EXPECT_EQ(banner.symbol().props().color, Theme::SettingsBanner::failureSymbol);

    EXPECT_EQ(SettingsStatusBadge::capsule({QStringLiteral("Ready"), SettingsStatusTone::enabled}).style.text,
              Theme::SettingsBadge::enabledText);
    EXPECT_EQ(SettingsStatusBadge::capsule({QStringLiteral("Needs setup"), SettingsStatusTone::attention}).style.fill,
              Theme::SettingsBadge::attentionFill);
    EXPECT_EQ(SettingsStatusBadge::capsule({QStringLiteral("Off"), SettingsStatusTone::neutral}).style.text,
              Theme::SettingsBadge::neutralText);
}

TEST(SettingsBlocksTest, SliderStepsCountFromTheStartOfTheRange)
{
    struct Case {
        double value, minimum, maximum, step, expected;
    };
    const Case cases[] = {
        {260, 100, 1000, 25, 250}, {263, 100, 1000, 25, 275}, {90, 100, 1000, 25, 100}, {5000, 100, 1000, 25, 1000},
        {18.6, 8, 40, 1, 19},      {-3, 0, 1500, 50, 0},      {1499, 0, 1500, 50, 1500},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SettingsSlider::stepped(c.value, c.minimum, c.maximum, c.step), c.expected) << c.value;
}

// Right to left the slider runs from the right: a press near the right end is the smallest value,
// and the Left arrow, pointing at the larger end, raises it.
TEST(SettingsBlocksTest, SliderRunsFromItsStartEdgeInEitherDirection)
{
    struct Case {
        Qt::LayoutDirection direction;
        double pressedFraction; // of the width, from the left edge
        double expectedPressed;
        Qt::Key key;
        double expectedAfterKey; // from 500
    };
    const Case cases[] = {
        {Qt::LeftToRight, 0.05, 0, Qt::Key_Left, 450},  {Qt::LeftToRight, 0.95, 1000, Qt::Key_Right, 550},
        {Qt::RightToLeft, 0.05, 1000, Qt::Key_Left, 550}, {Qt::RightToLeft, 0.95, 0, Qt::Key_Right, 450},
        {Qt::RightToLeft, 0.3, 700, Qt::Key_Up, 550},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.direction == Qt::RightToLeft ? "rtl " : "ltr ") << c.pressedFraction);
        std::optional<double> reported;
        SettingsSlider slider({500, 0, 1000, 50, true, {}}, {[&reported](double value) { reported = value; }});
        slider.setLayoutDirection(c.direction);
        slider.resize(240, 24);
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(int(240 * c.pressedFraction), 12));
        EXPECT_EQ(reported, c.expectedPressed);
        slider.apply({500, 0, 1000, 50, true, {}});
        QTest::keyClick(&slider, c.key);
        EXPECT_EQ(reported, c.expectedAfterKey);
    }
}

} // namespace
} // namespace tallowmark
