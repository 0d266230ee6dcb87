#include "dashboard/DashboardPage.h"

#include "dashboard/DashboardContextPage.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardMediaPage.h"
#include "dashboard/DashboardTr.h"

#include <QLocale>

#include <algorithm>

namespace tallowmark::DashboardPages {

namespace {

using enum DashboardItemAction;

std::vector<DashboardItem> ofKind(const std::vector<DashboardItem> &items, NoteType type)
{
    std::vector<DashboardItem> kept;
    std::ranges::copy_if(items, std::back_inserter(kept), [type](const DashboardItem &item) {
        return item.note.type == type;
    });
    return kept;
}

// Counts are told in the locale's digits; the plural forms come from the catalogue, English too.
QString memoriesLine(qint64 count)
{
    return DashboardTr::tr("%Ln memories across your workspace", nullptr, int(count));
}

QString tasksLine(qint64 open, qint64 completed)
{
    const QLocale locale;
    return DashboardTr::tr("%1 open · %2 completed").arg(locale.toString(open), locale.toString(completed));
}

QString linksLine(qint64 count)
{
    return DashboardTr::tr("%Ln saved links from your contexts", nullptr, int(count));
}

// The wording is chosen by whether the search text holds any character at all, blanks included.
DashboardEmptyState emptyState(const QString &query, DashboardEmptyState noSearch, const QString &noMatchTitle)
{
    if (query.isEmpty())
        return noSearch;
    return {noMatchTitle, DashboardTr::tr("Try a different search term.")};
}

// Where the dashboard loaded only the first part of what is stored, the count line of a page that
// is not narrowed by a search counts what is stored, not how many rows were loaded.
void countStoredItems(DashboardPage &page, const DashboardRouteInput &input)
{
    const std::optional<NoteRepository::ItemCountsByKind> &stored = input.data.storedCounts;
    if (input.data.firstPageOnly && page.kind != DashboardPageKind::context
        && page.kind != DashboardPageKind::contextNotFound) {
        // Whether the page is empty, and how much it holds, is known once the rest is read.
        page.emptyState.reset();
        if (!stored)
            page.subtitle.clear();
    }
    if (input.data.firstPageOnly && page.kind == DashboardPageKind::context && page.context) {
        // The context's own count is read with its first page; its rows may be only the first ones.
        page.subtitle = DashboardContextPage::subtitle(
            std::size_t(input.data.contextMemoryCounts.value(page.context->id, 0)), page.context->lastSeenAt, input.now);
        if (std::ssize(page.items) >= DashboardDataLoader::firstPageLimit)
            page.emptyState.reset();
        return;
    }
    if (!stored)
        return;
    const bool searching = !input.globalSearchQuery.trimmed().isEmpty();
    switch (page.kind) {
    case DashboardPageKind::allMemory:
        if (!searching)
            page.subtitle = memoriesLine(stored->all());
        break;
    case DashboardPageKind::tasks:
        if (!searching)
            page.subtitle = tasksLine(stored->openTasks, stored->completedTasks);
        break;
    case DashboardPageKind::links:
        if (!searching)
            page.subtitle = linksLine(stored->links);
        break;
    case DashboardPageKind::media:
        if (!searching)
            page.subtitle = DashboardMediaPage::countLine(stored->media);
        break;
    case DashboardPageKind::context:
        // Counted before the page's own search and chips, as the loaded items are.
        if (page.context)
            page.subtitle = DashboardContextPage::subtitle(
                std::size_t(input.data.contextMemoryCounts.value(page.context->id, 0)), page.context->lastSeenAt, input.now);
        break;
    case DashboardPageKind::contextNotFound: break;
    }
}

} // namespace

std::vector<DashboardItem> filteredUtilityItems(const std::vector<DashboardItem> &items, const QString &query,
                                                const QSet<QString> &wholeTextMatches)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return items;
    std::vector<DashboardItem> kept;
    std::ranges::copy_if(items, std::back_inserter(kept), [&](const DashboardItem &item) {
        return item.note.isShortened() ? wholeTextMatches.contains(item.id()) : itemMatches(item, trimmed);
    });
    return kept;
}

DashboardItemActions liveActions(DashboardSidebarSelection::Page page)
{
    switch (page) {
    case DashboardSidebarSelection::Page::tasks:
        return select | toggleTask | togglePin | archive | copyText | copyContextKey;
    case DashboardSidebarSelection::Page::links:
        return select | togglePin | archive | openLink | copyText | copyLink | copyContextKey;
    case DashboardSidebarSelection::Page::media:
        return select | togglePin | archive | copyContextKey | copyMedia | revealMedia;
    case DashboardSidebarSelection::Page::allNotes:
    case DashboardSidebarSelection::Page::context:
        break;
    }
    return allDashboardItemActions;
}

DashboardPage allMemory(std::vector<DashboardItem> items, const QString &query, std::optional<QString> errorMessage)
{
    DashboardPage page;
    page.kind = DashboardPageKind::allMemory;
    page.title = DashboardTr::tr("All Memory");
    page.subtitle = memoriesLine(qint64(items.size()));
    page.errorMessage = std::move(errorMessage);
    if (items.empty()) {
        page.emptyState = emptyState(
            query,
            {DashboardTr::tr("No memory here yet."),
             DashboardTr::tr("Open TallowMark from an app, website, or project to add your first item.")},
            DashboardTr::tr("No matching memory."));
    }
    // One copy of the rows: a braced list would copy them twice more.
    page.sections.push_back({DashboardTr::tr("Latest"), items});
    page.items = std::move(items);
    return page;
}

DashboardPage tasks(std::vector<DashboardItem> items, const QString &query)
{
    DashboardPage page;
    page.kind = DashboardPageKind::tasks;
    page.title = DashboardTr::tr("Tasks");
    DashboardItemSection open{DashboardTr::tr("Open Tasks"), {}};
    DashboardItemSection completed{DashboardTr::tr("Completed"), {}};
    for (const DashboardItem &item : items)
        (item.note.completed ? completed : open).items.push_back(item);
    page.subtitle = tasksLine(qint64(open.items.size()), qint64(completed.items.size()));
    if (items.empty()) {
        page.emptyState = emptyState(
            query, {DashboardTr::tr("No tasks here yet."), DashboardTr::tr("Use the Tasks tab in TallowMark to add one.")},
            DashboardTr::tr("No matching tasks."));
    }
    page.sections.push_back(std::move(open));
    page.sections.push_back(std::move(completed));
    page.items = std::move(items);
    page.liveActions = liveActions(DashboardSidebarSelection::Page::tasks);
    return page;
}

DashboardPage links(std::vector<DashboardItem> items, const QString &query)
{
    DashboardPage page;
    page.kind = DashboardPageKind::links;
    page.title = DashboardTr::tr("Links");
    page.subtitle = linksLine(qint64(items.size()));
    if (items.empty()) {
        page.emptyState = emptyState(
            query, {DashboardTr::tr("No links saved here yet."), DashboardTr::tr("Paste a URL to save one.")},
            DashboardTr::tr("No matching links."));
    }
    page.sections.push_back({DashboardTr::tr("Saved Links"), items});
    page.items = std::move(items);
    page.liveActions = liveActions(DashboardSidebarSelection::Page::links);
    return page;
}

qsizetype listedCount(const DashboardPage &page)
{
    if (page.emptyState)
        return 0;
    if (page.sections.empty())
        return qsizetype(page.items.size());
    qsizetype count = 0;
    for (const DashboardItemSection &section : page.sections)
        count += qsizetype(section.items.size());
    return count;
}

// The page as the loaded items give it.
static DashboardPage routeLoaded(const DashboardRouteInput &input)
{
    const QString &query = input.globalSearchQuery;
    switch (input.selection.page) {
    case DashboardSidebarSelection::Page::allNotes:
        return allMemory(filteredUtilityItems(input.dashboardItems, query, input.wholeTextGlobalMatches), query, input.errorMessage);
    case DashboardSidebarSelection::Page::tasks:
        return tasks(filteredUtilityItems(ofKind(input.dashboardItems, NoteType::task), query, input.wholeTextGlobalMatches), query);
    case DashboardSidebarSelection::Page::links:
        return links(filteredUtilityItems(ofKind(input.dashboardItems, NoteType::link), query, input.wholeTextGlobalMatches), query);
    case DashboardSidebarSelection::Page::media: {
        DashboardPage page =
            DashboardMediaPage::page(filteredUtilityItems(ofKind(input.dashboardItems, NoteType::media), query,
                                                         input.wholeTextGlobalMatches), query);
        page.liveActions = liveActions(DashboardSidebarSelection::Page::media);
        return page;
    }
    case DashboardSidebarSelection::Page::context:
        break;
    }

    const QString &contextId = input.selection.contextId;
    const ContextRecord *context = input.data.context(contextId);
    if (!context || input.data.contextMemoryCounts.value(contextId, 0) <= 0) {
        DashboardPage page;
        page.kind = DashboardPageKind::contextNotFound;
        page.emptyState = DashboardEmptyState{DashboardTr::tr("Context not found."),
                                              DashboardTr::tr("Pick another place from the sidebar.")};
        page.liveActions = {};
        return page;
    }
    // The context page is not narrowed by the global search; it has a search of its own.
    std::vector<DashboardItem> items;
    std::ranges::copy_if(input.dashboardItems, std::back_inserter(items),
                         [&](const DashboardItem &item) { return item.note.contextId == contextId; });
    return DashboardContextPage::page(*context, std::move(items), input.contextSearchQuery, input.contextFilter,
                                      input.now, input.wholeTextContextMatches);
}

DashboardPage route(const DashboardRouteInput &input)
{
    DashboardPage page = routeLoaded(input);
    countStoredItems(page, input);
    if (input.searching && page.kind != DashboardPageKind::contextNotFound) {
        // Never "no match" before the search has ended: the loaded rows that match show meanwhile.
        if (page.emptyState)
            page.emptyState = DashboardEmptyState{DashboardTr::tr("Searching…"), DashboardTr::tr("Looking through every memory.")};
        // A count line of a utility page counts the matches, not yet known.
        if (page.kind != DashboardPageKind::context)
            page.subtitle = page.emptyState ? QString() : DashboardTr::tr("Searching…");
    }
    return page;
}

} // namespace tallowmark::DashboardPages
