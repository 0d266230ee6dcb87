#include "DashboardFixtures.h"
#include "dashboard/DashboardData.h"
#include "dashboard/DashboardItemFilter.h"
#include "dashboard/DashboardSidebarSelection.h"

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::fixtures;

TEST(DashboardDataModelTest, KindTitleFollowsTheStoredTypeExactly)
{
    const struct {
        const char *type;
        const char *title;
    } cases[] = {{"project", "Project"}, {"browser_domain", "Website"}, {"browser_url", "Website"},
                 {"global", "Global"},   {"app", "App"},              {"Project", "App"},
                 {"", "App"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(dashboardTypeTitle(context("C", c.type)), QString::fromLatin1(c.title));
    }
}

TEST(DashboardDataModelTest, GlobalSearchJoinsTheFieldsWithBlanksAndIgnoresLetterCase)
{
    NoteRecord link = note("N", NoteType::link, "see the Roadmap");
    link.title = QStringLiteral("Planning");
    link.url = QStringLiteral("https://example.com/Q3");
    link.domain = QStringLiteral("example.com");
    link.linkTitle = QStringLiteral("Quarterly");
    ContextRecord owner = context("C", "app", "Design Tools");
    owner.subtitle = QStringLiteral("App notes");
    owner.sourceAppName = QStringLiteral("Figma");
    DashboardItem withContext = item(link, owner);
    withContext.attachment = attachment(QStringLiteral("N"), QStringLiteral("/data/Attachments/N.png"));

    const struct {
        const char *query;
        bool matches;
    } cases[] = {
        {"roadmap", true},          // content, any case
        {"planning see", true},     // across the title and the content
        {"Q3 example.com", true},   // across the address and the domain
        {"attachments/n.png", true},
        {"design tools", true},     // the context's stored title
        {"figma", true},
        {"app notes", true},
        {" roadmap", true},         // the blank before the content is part of the joined text
        {"roadmap  ", false},       // not trimmed here
        {"missing", false},
        {"", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(itemMatches(withContext, QString::fromLatin1(c.query)), c.matches);
    }
    EXPECT_FALSE(itemMatches(item(link), QStringLiteral("figma"))) << "an item without its context matches only itself";
}

TEST(DashboardDataModelTest, RowsKeepTheStoreOrderAndItemsWhoseContextIsMissing)
{
    DashboardData data;
    data.contexts = {context("C1"), context("C2")};
    data.items = {note("N1", NoteType::note, "a", "C2"), note("N2", NoteType::media, "b", "gone"),
                  note("N3", NoteType::task, "c", "C1")};
    data.attachmentMap.insert(QStringLiteral("N2"), attachment(QStringLiteral("N2"), QStringLiteral("/x.png")));

    const std::vector<DashboardItem> rows = data.dashboardItems();
    ASSERT_EQ(ids(rows), (QStringList{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}));
    EXPECT_EQ(rows[0].context->id, QStringLiteral("C2"));
    EXPECT_FALSE(rows[1].context.has_value());
    EXPECT_EQ(rows[1].attachment->filePath, QStringLiteral("/x.png"));
    EXPECT_FALSE(rows[2].attachment.has_value());
}

TEST(DashboardDataModelTest, OnlyLoadedContextsWithItemsHaveSummariesAndPages)
{
    DashboardData data;
    data.contexts = {context("recent"), context("empty"), context("older")};
    data.contextMemoryCounts = {{QStringLiteral("recent"), 3},
                                {QStringLiteral("empty"), 0},
                                {QStringLiteral("older"), 1},
                                {QStringLiteral("unloaded"), 5}};

    const std::vector<DashboardContextSummary> summaries = data.contextSummaries();
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0].context.id, QStringLiteral("recent"));
    EXPECT_EQ(summaries[0].totalMemoryCount, 3);
    EXPECT_EQ(summaries[1].context.id, QStringLiteral("older"));

    EXPECT_TRUE(data.contextIsVisibleInDashboard(QStringLiteral("recent")));
    EXPECT_FALSE(data.contextIsVisibleInDashboard(QStringLiteral("empty")));
    EXPECT_FALSE(data.contextIsVisibleInDashboard(QStringLiteral("unloaded")));
    EXPECT_FALSE(data.contextIsVisibleInDashboard(QStringLiteral("nothing")));
}

TEST(DashboardDataModelTest, RowsOfOneItemDifferAfterAPinButKeepTheirIdentity)
{
    const DashboardItem before = item(note("N"));
    DashboardItem after = before;
    after.note.pinned = true;
    EXPECT_NE(before, after);
    EXPECT_NE(qHash(before), qHash(after));
    EXPECT_EQ(before.id(), after.id());
}

TEST(DashboardDataModelTest, FilterWordsAndWhatEachFilterKeeps)
{
    const QStringList words{QStringLiteral("all"),   QStringLiteral("notes"), QStringLiteral("tasks"),
                            QStringLiteral("links"), QStringLiteral("media"), QStringLiteral("pinned")};
    ASSERT_EQ(allDashboardItemFilters.size(), 6u);
    for (std::size_t i = 0; i < allDashboardItemFilters.size(); ++i) {
        EXPECT_EQ(rawValue(allDashboardItemFilters[i]), words[qsizetype(i)]);
        EXPECT_EQ(dashboardItemFilterFromRawValue(words[qsizetype(i)]), allDashboardItemFilters[i]);
    }
    EXPECT_FALSE(dashboardItemFilterFromRawValue(u"Pinned"));

    NoteRecord pinnedTask = note("T", NoteType::task);
    pinnedTask.pinned = true;
    EXPECT_TRUE(filterKeeps(DashboardItemFilter::tasks, pinnedTask));
    EXPECT_TRUE(filterKeeps(DashboardItemFilter::pinned, pinnedTask));
    EXPECT_FALSE(filterKeeps(DashboardItemFilter::notes, pinnedTask));
    EXPECT_FALSE(filterKeeps(DashboardItemFilter::pinned, note("N")));
    EXPECT_TRUE(filterKeeps(DashboardItemFilter::media, note("M", NoteType::media)));
}

TEST(DashboardDataModelTest, SelectionsAreEqualByPageAndContextId)
{
    EXPECT_EQ(DashboardSidebarSelection::context(QStringLiteral("a")), DashboardSidebarSelection::context(QStringLiteral("a")));
    EXPECT_NE(DashboardSidebarSelection::context(QStringLiteral("a")), DashboardSidebarSelection::context(QStringLiteral("b")));
    EXPECT_NE(DashboardSidebarSelection::tasks(), DashboardSidebarSelection::links());
    EXPECT_EQ(qHash(DashboardSidebarSelection::context(QStringLiteral("a"))),
              qHash(DashboardSidebarSelection::context(QStringLiteral("a"))));
    EXPECT_EQ(DashboardSidebarSelection{}, DashboardSidebarSelection::allNotes());
}
