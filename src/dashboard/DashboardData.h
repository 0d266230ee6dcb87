#pragma once

#include "dashboard/DashboardItem.h"
#include "dashboard/DashboardSidebarSelection.h"
#include "store/NoteRepository.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tallowmark {

// What one load read from the store, and the collections the pages derive from it.
struct DashboardData {
    // Every stored context, most recently seen first.
    std::vector<ContextRecord> contexts;
    // The first rows of one list, in the store's order: All Memory's, one kind's, or one context's
    // active items; each page's list is read on its own, however old its rows are.
    std::vector<NoteRecord> items;
    // The list `items` are of (a context's page, a kind's page, All Memory).
    DashboardSidebarSelection list;
    // The search `items` match, trimmed (the global one on a utility page, the context's own on a
    // context's page); blank for the whole list.
    QString search;
    // The list holds more rows than `items`: the next page is read when asked for.
    bool moreRows = false;
    // Context id to the number of its items that are not archived, over the whole store.
    QHash<QString, qint64> contextMemoryCounts;
    // Item id to its newest image, for the loaded items.
    QHash<QString, AttachmentRecord> attachmentMap;
    // The store's counts by kind, read when `items` is not the whole store (another list, or only
    // its first part), so count lines say what is stored rather than how many were loaded.
    std::optional<NoteRepository::ItemCountsByKind> storedCounts;
    // Only the first items, their contexts and images, read so that the window shows at once; the
    // rest, with the counts, is being read. The counts held meanwhile are those of the last load.
    bool firstPageOnly = false;

    bool operator==(const DashboardData &) const = default;

    // The loaded row of an item written by the dashboard itself, replaced by `changed` and moved to
    // its place in the list's order (as a load would list it), or taken out when it was archived.
    // False when the item is not loaded. The rows around it stay as they are.
    bool placeChangedItem(NoteRecord changed);
    // The loaded context with the record's id replaced by it; false when it is not loaded.
    bool replaceContext(const ContextRecord &changed);

    // The first loaded context with the id.
    const ContextRecord *context(const QString &contextId) const;
    // One row per loaded item, in order; an item whose context is not loaded keeps no context.
    std::vector<DashboardItem> dashboardItems() const;
    // The loaded contexts that have at least one item, in their loaded order.
    std::vector<DashboardContextSummary> contextSummaries() const;
    // A loaded context with items that are not archived has a page.
    bool contextIsVisibleInDashboard(const QString &contextId) const;
};

} // namespace tallowmark
