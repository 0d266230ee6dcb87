#pragma once

#include "dashboard/DashboardItem.h"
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
    // Up to the load limit of items that are not archived, in the store's order.
    std::vector<NoteRecord> items;
    // Context id to the number of its items that are not archived, over the whole store.
    QHash<QString, qint64> contextMemoryCounts;
    // Item id to its newest image, for the loaded items.
    QHash<QString, AttachmentRecord> attachmentMap;
    // The store's counts by kind, read when `items` holds only the first part of what is stored, so
    // count lines say what is stored rather than how many were loaded.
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
