#include "DashboardFixtures.h"
#include "dashboard/DashboardContextPage.h"

#include <gtest/gtest.h>

using namespace tallowmark;
using namespace tallowmark::fixtures;

namespace {

DashboardItem row(const char *id, NoteType type, bool pinned = false, bool completed = false,
                  const char *content = "text")
{
    NoteRecord record = note(id, type, content);
    record.pinned = pinned;
    record.completed = completed;
    return item(record);
}

// "Title: id id" per section that has items.
QStringList describe(const std::vector<DashboardItemSection> &sections)
{
    QStringList lines;
    for (const DashboardItemSection &section : sections) {
        if (!section.items.empty())
            lines.append(section.title + QStringLiteral(": ") + ids(section.items).join(QLatin1Char(' ')));
    }
    return lines;
}

const std::vector<DashboardItem> mixed{
    row("note", NoteType::note),          row("open", NoteType::task),
    row("done", NoteType::task, false, true), row("pinnedTask", NoteType::task, true),
    row("link", NoteType::link),          row("image", NoteType::media),
    row("pinnedNote", NoteType::note, true), row("pinnedDone", NoteType::task, true, true),
};

} // namespace

TEST(DashboardContextPageTest, TheChipAndTheSectionsPlaceEveryItemOnce)
{
    const struct {
        DashboardItemFilter filter;
        QStringList sections;
    } cases[] = {
        {DashboardItemFilter::all,
         {QStringLiteral("Pinned: pinnedTask pinnedNote pinnedDone"), QStringLiteral("Open Tasks: open"),
          QStringLiteral("Media: image"), QStringLiteral("Links: link"), QStringLiteral("Recent Notes: note done")}},
        {DashboardItemFilter::tasks,
         {QStringLiteral("Pinned: pinnedTask pinnedDone"), QStringLiteral("Open Tasks: open"),
          QStringLiteral("Recent Notes: done")}},
        {DashboardItemFilter::notes, {QStringLiteral("Pinned: pinnedNote"), QStringLiteral("Recent Notes: note")}},
        {DashboardItemFilter::links, {QStringLiteral("Links: link")}},
        {DashboardItemFilter::media, {QStringLiteral("Media: image")}},
        {DashboardItemFilter::pinned, {QStringLiteral("Pinned: pinnedTask pinnedNote pinnedDone")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.filter).toStdString());
        const auto filtered = DashboardContextPage::filteredByChip(mixed, c.filter);
        EXPECT_EQ(describe(DashboardContextPage::sections(filtered)), c.sections);
    }
}

TEST(DashboardContextPageTest, TheSearchLooksOnlyAtTheItemsOwnTextsTrimmedAndLowerCased)
{
    NoteRecord link = note("link", NoteType::link, "fallback text");
    link.title = QStringLiteral("Release Plan");
    link.url = QStringLiteral("https://example.com/Q3");
    link.domain = QStringLiteral("example.com");
    link.linkTitle = QStringLiteral("Roadmap");
    const std::vector<DashboardItem> items{item(link, context("C", "app", "Secret Context")),
                                           item(note("other", NoteType::note, "something else"))};
    const struct {
        const char *query;
        QStringList ids;
    } cases[] = {
        {"", {QStringLiteral("link"), QStringLiteral("other")}},
        {"   \n", {QStringLiteral("link"), QStringLiteral("other")}},
        {"  ROADMAP ", {QStringLiteral("link")}},
        {"plan fallback", {QStringLiteral("link")}}, // across the end of one field and the start of the next
        {"example.com/q3", {QStringLiteral("link")}},
        {"secret", {}},                              // the context's own title is not searched
        {"app:C", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(ids(DashboardContextPage::searched(items, QString::fromUtf8(c.query))), c.ids);
    }
}

TEST(DashboardContextPageTest, EmptyStateFollowsTheUntrimmedQueryAndTheCountIgnoresChipAndSearch)
{
    const ContextRecord record = context("C");
    const QDateTime now = fixedTime;
    const struct {
        std::vector<DashboardItem> items;
        const char *query;
        DashboardItemFilter filter;
        std::optional<DashboardEmptyState> empty;
        const char *subtitle;
    } cases[] = {
        // The chip hides the context's one memory: nothing matches, though the context is not empty.
        {{row("n", NoteType::note)}, "", DashboardItemFilter::media,
         DashboardEmptyState{QStringLiteral("No matching memory."), QStringLiteral("Try a different search or filter.")},
         "1 memory"},
        {{row("n", NoteType::note)}, "   ", DashboardItemFilter::media,
         DashboardEmptyState{QStringLiteral("No matching memory."), QStringLiteral("Try a different search or filter.")},
         "1 memory"},
        {{row("n", NoteType::note), row("m", NoteType::note)}, "zzz", DashboardItemFilter::all,
         DashboardEmptyState{QStringLiteral("No matching memory."), QStringLiteral("Try a different search or filter.")},
         "2 memories"},
        {{row("n", NoteType::note)}, "text", DashboardItemFilter::all, std::nullopt, "1 memory"},
        {{}, "", DashboardItemFilter::all,
         DashboardEmptyState{QStringLiteral("No memory here yet."),
                             QStringLiteral("Open TallowMark from this app, website, or project to add your first item.")},
         "0 memories"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subtitle);
        const DashboardPage page =
            DashboardContextPage::page(record, c.items, QString::fromUtf8(c.query), c.filter, now);
        EXPECT_EQ(page.emptyState, c.empty);
        EXPECT_EQ(page.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(page.items.size(), c.items.size());
        EXPECT_FALSE(page.showsContext);
    }
}

TEST(DashboardContextPageTest, TheCountLineAddsTheLastSeenTimeWhenThereIsOne)
{
    const QDateTime now = fixedTime;
    EXPECT_EQ(DashboardContextPage::subtitle(3, now.addSecs(-2 * 3600), now),
              QStringLiteral("3 memories \u00B7 Last seen 2 hr. ago"));
    EXPECT_EQ(DashboardContextPage::subtitle(1, std::nullopt, now), QStringLiteral("1 memory"));

    ContextRecord record = context("C", "project", "weekly-sync_notes");
    record.lastSeenAt = now.addSecs(-5 * 60);
    const DashboardPage page = DashboardContextPage::page(record, {}, {}, DashboardItemFilter::all, now);
    EXPECT_EQ(page.title, QStringLiteral("Weekly Sync Notes"));
    EXPECT_EQ(page.subtitle, QStringLiteral("0 memories \u00B7 Last seen 5 min. ago"));
}

TEST(DashboardContextPageTest, ChipsAreLabelledInTheirOrderAndABlankNameIsRefused)
{
    QStringList titles;
    for (const DashboardItemFilter filter : allDashboardItemFilters)
        titles.append(DashboardContextPage::chipTitle(filter));
    EXPECT_EQ(titles, words({"All", "Notes", "Tasks", "Links", "Media", "Pinned"}));

    EXPECT_EQ(DashboardContextPage::renameProblem(QStringLiteral(" \n\t ")),
              QStringLiteral("Enter a name for this context."));
    EXPECT_EQ(DashboardContextPage::renameProblem(QString()), QStringLiteral("Enter a name for this context."));
    EXPECT_EQ(DashboardContextPage::renameProblem(QStringLiteral(" Work ")), std::nullopt);
}
