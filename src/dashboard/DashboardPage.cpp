#include "dashboard/DashboardPage.h"

#include "dashboard/DashboardContextPage.h"
#include "dashboard/DashboardMediaPage.h"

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

QString counted(std::size_t count, const char *singular, const char *plural)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? singular : plural);
}

// The wording is chosen by whether the search text holds any character at all, blanks included.
DashboardEmptyState emptyState(const QString &query, DashboardEmptyState noSearch, const char *noMatchTitle)
{
    if (query.isEmpty())
        return noSearch;
    return {QString::fromUtf8(noMatchTitle), QStringLiteral("Try a different search term.")};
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
    if (!stored)
        return;
    const bool searching = !input.globalSearchQuery.trimmed().isEmpty();
    switch (page.kind) {
    case DashboardPageKind::allMemory:
        if (!searching)
            page.subtitle = counted(std::size_t(stored->all()), "memory", "memories") + QStringLiteral(" across your workspace");
        break;
    case DashboardPageKind::tasks:
        if (!searching)
            page.subtitle = QString::number(stored->openTasks) + QStringLiteral(" open \u00B7 ")
                + QString::number(stored->completedTasks) + QStringLiteral(" completed");
        break;
    case DashboardPageKind::links:
        if (!searching)
            page.subtitle = QString::number(stored->links) + QStringLiteral(" saved ")
                + QLatin1String(stored->links == 1 ? "link" : "links") + QStringLiteral(" from your contexts");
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
    page.title = QStringLiteral("All Memory");
    page.subtitle = counted(items.size(), "memory", "memories") + QStringLiteral(" across your workspace");
    page.errorMessage = std::move(errorMessage);
    if (items.empty()) {
        page.emptyState = emptyState(
            query,
            {QStringLiteral("No memory here yet."),
             QStringLiteral("Open TallowMark from an app, website, or project to add your first item.")},
            "No matching memory.");
    }
    page.sections = {{QStringLiteral("Latest"), items}};
    page.items = std::move(items);
    return page;
}

DashboardPage tasks(std::vector<DashboardItem> items, const QString &query)
{
    DashboardPage page;
    page.kind = DashboardPageKind::tasks;
    page.title = QStringLiteral("Tasks");
    DashboardItemSection open{QStringLiteral("Open Tasks"), {}};
    DashboardItemSection completed{QStringLiteral("Completed"), {}};
    for (const DashboardItem &item : items)
        (item.note.completed ? completed : open).items.push_back(item);
    page.subtitle = QString::number(open.items.size()) + QStringLiteral(" open \u00B7 ")
        + QString::number(completed.items.size()) + QStringLiteral(" completed");
    if (items.empty()) {
        page.emptyState = emptyState(
            query, {QStringLiteral("No tasks here yet."), QStringLiteral("Use the Tasks tab in TallowMark to add one.")},
            "No matching tasks.");
    }
    page.sections = {std::move(open), std::move(completed)};
    page.items = std::move(items);
    page.liveActions = liveActions(DashboardSidebarSelection::Page::tasks);
    return page;
}

DashboardPage links(std::vector<DashboardItem> items, const QString &query)
{
    DashboardPage page;
    page.kind = DashboardPageKind::links;
    page.title = QStringLiteral("Links");
    page.subtitle = QString::number(items.size()) + QStringLiteral(" saved ")
        + QLatin1String(items.size() == 1 ? "link" : "links") + QStringLiteral(" from your contexts");
    if (items.empty()) {
        page.emptyState = emptyState(
            query, {QStringLiteral("No links saved here yet."), QStringLiteral("Paste a URL to save one.")},
            "No matching links.");
    }
    page.sections = {{QStringLiteral("Saved Links"), items}};
    page.items = std::move(items);
    page.liveActions = liveActions(DashboardSidebarSelection::Page::links);
    return page;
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
        page.emptyState = DashboardEmptyState{QStringLiteral("Context not found."),
                                              QStringLiteral("Pick another place from the sidebar.")};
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
    return page;
}

} // namespace tallowmark::DashboardPages
