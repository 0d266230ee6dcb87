#include "DashboardFixtures.h"
#include "dashboard/DashboardMediaPage.h"
#include "dashboard/DashboardTheme.h"

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::fixtures;

namespace {

std::vector<DashboardItem> images(std::initializer_list<const char *> idsAndCaptions)
{
    std::vector<DashboardItem> items;
    for (const char *id : idsAndCaptions)
        items.push_back(item(note(id, NoteType::media, id)));
    return items;
}

} // namespace

TEST(DashboardMediaPageTest, CountLineAndEmptyStateWording)
{
    const struct {
        std::size_t count;
        const char *query;
        const char *subtitle;
        std::optional<DashboardEmptyState> empty;
    } cases[] = {
        {0, "", "0 visual memories across your contexts",
         DashboardEmptyState{QStringLiteral("No media here yet."), QStringLiteral("Paste an image to save one.")}},
        {0, "   ", "0 visual memories across your contexts",
         DashboardEmptyState{QStringLiteral("No matching media."), QStringLiteral("Try a different search term.")}},
        {1, "", "1 visual memory across your contexts", std::nullopt},
        {2, "x", "2 visual memories across your contexts", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subtitle);
        std::vector<DashboardItem> items = images({"a", "b"});
        items.resize(c.count);
        const DashboardPage page = DashboardMediaPage::page(items, QString::fromUtf8(c.query));
        EXPECT_EQ(page.title, QStringLiteral("Media"));
        EXPECT_EQ(page.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(page.emptyState, c.empty);
        EXPECT_FALSE(page.errorMessage);
    }
}

TEST(DashboardMediaPageTest, TheSelectedItemIsTheChosenOneElseTheFirst)
{
    const std::vector<DashboardItem> items = images({"a", "b", "c"});
    const struct {
        std::optional<QString> selected;
        const char *shown;
    } cases[] = {
        {std::nullopt, "a"},
        {QStringLiteral("b"), "b"},
        {QStringLiteral("archived"), "a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        const DashboardItem *selected = DashboardMediaPage::selectedItem(items, c.selected);
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->id(), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(DashboardMediaPage::selectedItem({}, QStringLiteral("a")), nullptr);
}

TEST(DashboardMediaPageTest, TheDraftFollowsOnlyAChangeOfTheSelectedItem)
{
    std::vector<DashboardItem> items = images({"a", "b"});
    DashboardMediaPage::CaptionDraft draft;
    draft.reset();

    EXPECT_TRUE(draft.follow(&items[0])) << "the page came on screen";
    EXPECT_EQ(draft.text(), QStringLiteral("a"));

    draft.setText(QStringLiteral("typed  "));
    items[0].note.content = QStringLiteral("changed elsewhere");
    EXPECT_FALSE(draft.follow(&items[0])) << "a reload of the same item keeps the typing";
    EXPECT_EQ(draft.text(), QStringLiteral("typed  "));

    EXPECT_TRUE(draft.follow(&items[1]));
    EXPECT_EQ(draft.text(), QStringLiteral("b")) << "another item replaces an unsaved draft";

    EXPECT_TRUE(draft.follow(nullptr));
    EXPECT_EQ(draft.text(), QString());

    draft.setText(QStringLiteral("kept?"));
    draft.reset();
    EXPECT_TRUE(draft.follow(nullptr)) << "shown again: filled afresh even for the same selection";
    EXPECT_EQ(draft.text(), QString());
}

TEST(DashboardMediaPageTest, CardFactsReadAsTheItemListsDoApartByTheirSeparator)
{
    DashboardItem image = item(note("a", NoteType::media, ""));
    const QDateTime now = image.note.updatedAt.addSecs(2 * 3600);
    EXPECT_EQ(DashboardMediaPage::cardFacts(image, now), QStringLiteral("2 hr. ago"));
    image.context = context("C", "project", "weekly-sync");
    EXPECT_EQ(DashboardMediaPage::cardFacts(image, now), QStringLiteral("2 hr. ago \u2022 Weekly Sync"));
}

TEST(DashboardMediaPageTest, CardsCaptionEmptyTextAsImageAndOfferTheKeyOnlyWithAContextInDeveloperMode)
{
    DashboardItem blank = item(note("a", NoteType::media, ""));
    EXPECT_EQ(DashboardMediaPage::cardCaption(blank), QStringLiteral("Image"));
    blank.note.content = QStringLiteral(" Whiteboard ");
    EXPECT_EQ(DashboardMediaPage::cardCaption(blank), QStringLiteral(" Whiteboard "));

    EXPECT_FALSE(DashboardMediaPage::offersContextKey(blank, true));
    blank.context = context("C");
    EXPECT_FALSE(DashboardMediaPage::offersContextKey(blank, false));
    EXPECT_TRUE(DashboardMediaPage::offersContextKey(blank, true));
}

TEST(DashboardMediaPageTest, TheGridFitsAsManyColumnsAsItsWidthHoldsAndCentresThem)
{
    using DashboardMediaPage::GridLayout;
    const struct {
        double width;
        int columns;
        double cellWidth;
        double left;
    } cases[] = {
        {100, 1, 168, 0},     // narrower than one card: one card, cut at the edge
        {168, 1, 168, 0},
        {300, 1, 190, 55},    // one column at its widest, centred
        {348, 2, 168, 0},
        {400, 2, 190, 4},
        {528, 3, 168, 0},
        {600, 3, 190, 3},
        {700, 3, 190, 53},
        {720, 4, 171, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        const GridLayout layout = GridLayout::forWidth(c.width);
        EXPECT_EQ(layout.columns, c.columns);
        if (c.width >= 168) {
            EXPECT_GE(layout.cellWidth, 168);
        }
        EXPECT_LE(layout.cellWidth, DashboardTheme::MediaGrid::maximumCellWidth);
        EXPECT_NEAR(layout.left, c.left, 0.5);
    }
    const GridLayout three = GridLayout::forWidth(600);
    EXPECT_EQ(three.columnAt(1), -1) << "in the margin";
    EXPECT_EQ(three.columnAt(10), 0);
    EXPECT_EQ(three.columnAt(199), -1) << "between two cells";
    EXPECT_EQ(three.columnAt(210), 1);
    EXPECT_EQ(three.columnAt(590), 2);
}
