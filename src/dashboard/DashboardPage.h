#pragma once

#include "dashboard/DashboardData.h"
#include "dashboard/DashboardItemAction.h"
#include "dashboard/DashboardItemFilter.h"
#include "dashboard/DashboardSidebarSelection.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tallowmark {

struct DashboardItemListRows;

// The item list's rows of a page, built beside the page off the window thread; the list takes them
// once instead of building them on the window thread. Not part of the page's value: two pages are
// the same whatever rows were built beside them.
struct DashboardBuiltListRows {
    std::shared_ptr<DashboardItemListRows> rows;

    bool operator==(const DashboardBuiltListRows &) const { return true; }
};

// A titled group of rows in a page's item list. The list leaves out a section without items.
struct DashboardItemSection {
    QString title;
    std::vector<DashboardItem> items;

    bool operator==(const DashboardItemSection &) const = default;
};

// The panel shown in place of a list when there is nothing to show.
struct DashboardEmptyState {
    QString title;
    QString message;

    bool operator==(const DashboardEmptyState &) const = default;
};

enum class DashboardPageKind { allMemory, tasks, links, media, context, contextNotFound };

// Everything one detail page shows, derived from the dashboard's state; the widgets only draw it.
struct DashboardPage {
    DashboardPageKind kind = DashboardPageKind::allMemory;
    QString title;
    // The count line under the title.
    QString subtitle;
    std::optional<QString> errorMessage;
    // The items the page was handed, in display order.
    std::vector<DashboardItem> items;
    std::vector<DashboardItemSection> sections;
    // Set when the page shows the empty state instead of its list.
    std::optional<DashboardEmptyState> emptyState;
    // Whether the cards name their item's context.
    bool showsContext = true;
    // The actions that do something on this page; the others are ignored.
    DashboardItemActions liveActions = allDashboardItemActions;
    // The context of a context page.
    std::optional<ContextRecord> context;
    DashboardBuiltListRows builtListRows;

    bool operator==(const DashboardPage &) const = default;
};

// What routing reads of the dashboard's state.
struct DashboardRouteInput {
    DashboardSidebarSelection selection;
    const DashboardData &data;
    const std::vector<DashboardItem> &dashboardItems;
    QString globalSearchQuery;
    std::optional<QString> errorMessage;
    QString contextSearchQuery{};
    DashboardItemFilter contextFilter = DashboardItemFilter::all;
    // The moment relative times are told against.
    QDateTime now{};
    // Rows whose text was shortened match a search by their whole texts, searched off the window
    // thread: the ids that match the global search and the context search as they stand.
    QSet<QString> wholeTextGlobalMatches{};
    QSet<QString> wholeTextContextMatches{};
    // The list's rows for the search shown are still being read: what the loaded rows lack is not yet
    // known to be missing.
    bool searching = false;
};

namespace DashboardPages {

// The items that match the global search, trimmed first; all of them for a blank search.
// A row whose text was shortened matches when its id is among `wholeTextMatches`.
std::vector<DashboardItem> filteredUtilityItems(const std::vector<DashboardItem> &items, const QString &query,
                                                const QSet<QString> &wholeTextMatches = {});

DashboardPage allMemory(std::vector<DashboardItem> items, const QString &query, std::optional<QString> errorMessage);
DashboardPage tasks(std::vector<DashboardItem> items, const QString &query);
DashboardPage links(std::vector<DashboardItem> items, const QString &query);

// The actions that do something on a page; a page hands the others an action that does nothing.
DashboardItemActions liveActions(DashboardSidebarSelection::Page page);

// The page for the current selection, with the items each page is handed.
DashboardPage route(const DashboardRouteInput &input);

// How many items the page lists (none while it shows its empty state).
qsizetype listedCount(const DashboardPage &page);

} // namespace DashboardPages

} // namespace tallowmark
