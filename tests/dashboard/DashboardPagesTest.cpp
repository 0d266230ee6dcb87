#include "DashboardFixtures.h"
#include "dashboard/DashboardPage.h"

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::fixtures;

namespace {

std::vector<DashboardItem> tasksOf(int open, int completed)
{
    std::vector<DashboardItem> items;
    for (int i = 0; i < open + completed; ++i) {
        NoteRecord task = note("T", NoteType::task);
        task.id = QStringLiteral("T%1").arg(i);
        task.completed = i >= open;
        items.push_back(item(task));
    }
    return items;
}

std::vector<DashboardItem> count(NoteType type, int n)
{
    std::vector<DashboardItem> items;
    for (int i = 0; i < n; ++i) {
        NoteRecord record = note("N", type);
        record.id = QStringLiteral("N%1").arg(i);
        items.push_back(item(record));
    }
    return items;
}

QStringList sectionTitles(const DashboardPage &page)
{
    QStringList titles;
    for (const DashboardItemSection &section : page.sections) {
        if (!section.items.empty())
            titles.append(section.title);
    }
    return titles;
}

} // namespace

TEST(DashboardPagesTest, CountLinesWithTheirSingularAndPluralWords)
{
    const struct {
        DashboardPage page;
        const char *subtitle;
    } cases[] = {
        {DashboardPages::allMemory(count(NoteType::note, 0), {}, {}), "0 memories across your workspace"},
        {DashboardPages::allMemory(count(NoteType::note, 1), {}, {}), "1 memory across your workspace"},
        {DashboardPages::allMemory(count(NoteType::note, 1000), {}, {}), "1000 memories across your workspace"},
        {DashboardPages::links(count(NoteType::link, 0), {}), "0 saved links from your contexts"},
        {DashboardPages::links(count(NoteType::link, 1), {}), "1 saved link from your contexts"},
        {DashboardPages::links(count(NoteType::link, 2), {}), "2 saved links from your contexts"},
        {DashboardPages::tasks(tasksOf(0, 0), {}), "0 open \u00B7 0 completed"},
        {DashboardPages::tasks(tasksOf(1, 1), {}), "1 open \u00B7 1 completed"},
        {DashboardPages::tasks(tasksOf(0, 3), {}), "0 open \u00B7 3 completed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subtitle);
        EXPECT_EQ(c.page.subtitle, QString::fromUtf8(c.subtitle));
    }
}

TEST(DashboardPagesTest, EmptyStatesAreWordedByWhetherTheSearchTextHoldsAnything)
{
    const struct {
        DashboardPage page;
        const char *title;
        const char *message;
    } cases[] = {
        {DashboardPages::allMemory({}, {}, {}), "No memory here yet.",
         "Open TallowMark from an app, website, or project to add your first item."},
        {DashboardPages::allMemory({}, QStringLiteral("zz"), {}), "No matching memory.", "Try a different search term."},
        {DashboardPages::tasks({}, {}), "No tasks here yet.", "Use the Tasks tab in TallowMark to add one."},
        {DashboardPages::tasks({}, QStringLiteral("zz")), "No matching tasks.", "Try a different search term."},
        {DashboardPages::links({}, {}), "No links saved here yet.", "Paste a URL to save one."},
        {DashboardPages::links({}, QStringLiteral("   ")), "No matching links.", "Try a different search term."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(c.page.emptyState);
        EXPECT_EQ(c.page.emptyState->title, QString::fromUtf8(c.title));
        EXPECT_EQ(c.page.emptyState->message, QString::fromUtf8(c.message));
    }
    EXPECT_FALSE(DashboardPages::tasks(tasksOf(0, 2), {}).emptyState) << "all completed still shows the list";
}

TEST(DashboardPagesTest, PagesGroupTheirItemsIntoTitledSectionsInInputOrder)
{
    EXPECT_EQ(sectionTitles(DashboardPages::allMemory(count(NoteType::note, 2), {}, {})),
              QStringList{QStringLiteral("Latest")});
    EXPECT_EQ(sectionTitles(DashboardPages::links(count(NoteType::link, 2), {})),
              QStringList{QStringLiteral("Saved Links")});
    EXPECT_EQ(sectionTitles(DashboardPages::tasks(tasksOf(2, 1), {})),
              (QStringList{QStringLiteral("Open Tasks"), QStringLiteral("Completed")}));
    EXPECT_EQ(sectionTitles(DashboardPages::tasks(tasksOf(0, 2), {})), QStringList{QStringLiteral("Completed")});
    EXPECT_EQ(sectionTitles(DashboardPages::tasks(tasksOf(2, 0), {})), QStringList{QStringLiteral("Open Tasks")});

    std::vector<DashboardItem> mixed = tasksOf(2, 2);
    mixed[2].note.pinned = true; // a pinned completed task keeps its place
    std::swap(mixed[0], mixed[2]);
    const DashboardPage page = DashboardPages::tasks(mixed, {});
    EXPECT_EQ(ids(page.sections[0].items), (QStringList{QStringLiteral("T1"), QStringLiteral("T0")}));
    EXPECT_EQ(ids(page.sections[1].items), (QStringList{QStringLiteral("T2"), QStringLiteral("T3")}));
}

TEST(DashboardPagesTest, OnlyAllMemoryCarriesTheErrorSentence)
{
    DashboardData data;
    const std::vector<DashboardItem> none;
    const QString sentence = QStringLiteral("Local storage unavailable. Try restarting TallowMark.");
    for (const DashboardSidebarSelection &selection :
         {DashboardSidebarSelection::allNotes(), DashboardSidebarSelection::tasks(), DashboardSidebarSelection::links(),
          DashboardSidebarSelection::media(), DashboardSidebarSelection::context(QStringLiteral("C"))}) {
        const DashboardPage page = DashboardPages::route({selection, data, none, {}, sentence});
        EXPECT_EQ(page.errorMessage.has_value(), selection == DashboardSidebarSelection::allNotes());
    }
}

TEST(DashboardPagesTest, RoutingHandsEachPageItsKindNarrowedByTheTrimmedGlobalSearch)
{
    DashboardData data;
    data.contexts = {context("C"), context("D")};
    data.contextMemoryCounts = {{QStringLiteral("C"), 4}};
    std::vector<DashboardItem> items{
        item(note("note", NoteType::note, "alpha", "C")), item(note("task", NoteType::task, "alpha", "C")),
        item(note("link", NoteType::link, "beta", "C")), item(note("media", NoteType::media, "alpha", "D"))};

    const struct {
        DashboardSidebarSelection selection;
        const char *query;
        DashboardPageKind kind;
        QStringList ids;
    } cases[] = {
        {DashboardSidebarSelection::allNotes(), "", DashboardPageKind::allMemory,
         {QStringLiteral("note"), QStringLiteral("task"), QStringLiteral("link"), QStringLiteral("media")}},
        {DashboardSidebarSelection::allNotes(), "  ALPHA \n", DashboardPageKind::allMemory,
         {QStringLiteral("note"), QStringLiteral("task"), QStringLiteral("media")}},
        {DashboardSidebarSelection::allNotes(), "   ", DashboardPageKind::allMemory,
         {QStringLiteral("note"), QStringLiteral("task"), QStringLiteral("link"), QStringLiteral("media")}},
        {DashboardSidebarSelection::tasks(), "", DashboardPageKind::tasks, {QStringLiteral("task")}},
        {DashboardSidebarSelection::links(), "alpha", DashboardPageKind::links, {}},
        {DashboardSidebarSelection::media(), "alpha", DashboardPageKind::media, {QStringLiteral("media")}},
        // The context page lists its own items and ignores the global search.
        {DashboardSidebarSelection::context(QStringLiteral("C")), "beta", DashboardPageKind::context,
         {QStringLiteral("note"), QStringLiteral("task"), QStringLiteral("link")}},
        // Loaded but without items, and not loaded at all.
        {DashboardSidebarSelection::context(QStringLiteral("D")), "", DashboardPageKind::contextNotFound, {}},
        {DashboardSidebarSelection::context(QStringLiteral("X")), "", DashboardPageKind::contextNotFound, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.query) + " / " + c.selection.contextId.toStdString());
        const DashboardPage page = DashboardPages::route({c.selection, data, items, QString::fromLatin1(c.query), {}});
        EXPECT_EQ(page.kind, c.kind);
        EXPECT_EQ(ids(page.items), c.ids);
    }

    const DashboardPage missing =
        DashboardPages::route({DashboardSidebarSelection::context(QStringLiteral("X")), data, items, {}, {}});
    EXPECT_EQ(missing.emptyState, (DashboardEmptyState{QStringLiteral("Context not found."),
                                                        QStringLiteral("Pick another place from the sidebar.")}));
    const DashboardPage own =
        DashboardPages::route({DashboardSidebarSelection::context(QStringLiteral("C")), data, items, {}, {}});
    EXPECT_FALSE(own.showsContext);
    EXPECT_EQ(own.context->id, QStringLiteral("C"));
}

TEST(DashboardPagesTest, PagesIgnoreTheActionsTheyHaveNoUseFor)
{
    using enum DashboardItemAction;
    using Page = DashboardSidebarSelection::Page;
    const DashboardItemActions tasksPage = DashboardPages::liveActions(Page::tasks);
    EXPECT_TRUE(tasksPage.testFlag(toggleTask));
    for (const DashboardItemAction action : {openLink, copyLink, copyMedia, revealMedia})
        EXPECT_FALSE(tasksPage.testFlag(action));
    const DashboardItemActions linksPage = DashboardPages::liveActions(Page::links);
    EXPECT_TRUE(linksPage.testFlag(openLink));
    for (const DashboardItemAction action : {toggleTask, copyMedia, revealMedia})
        EXPECT_FALSE(linksPage.testFlag(action));
    EXPECT_EQ(DashboardPages::liveActions(Page::allNotes), allDashboardItemActions);
}
