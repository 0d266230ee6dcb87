#include "dashboard/DashboardData.h"

#include <algorithm>

namespace tallowmark {

bool DashboardData::placeChangedItem(NoteRecord changed)
{
    const auto row = std::ranges::find(items, changed.id, &NoteRecord::id);
    if (row == items.end())
        return false;
    if (changed.archivedAt) {
        attachmentMap.remove(changed.id);
        items.erase(row);
        return true;
    }
    // First among its equals, as the newest write is in the store's order; then the list's order
    // told at the moment of the write.
    items.erase(row);
    items.insert(items.begin(), changed);
    const QDateTime writtenAt = changed.updatedAt;
    NoteRepository::orderAsSeen(items, writtenAt, NoteRepository::OrderGroups::pinnedThenOpen);
    return true;
}

bool DashboardData::replaceContext(const ContextRecord &changed)
{
    bool found = false;
    for (ContextRecord &record : contexts) {
        if (record.id == changed.id) {
            record = changed;
            found = true;
        }
    }
    return found;
}

const ContextRecord *DashboardData::context(const QString &contextId) const
{
    for (const ContextRecord &record : contexts) {
        if (record.id == contextId)
            return &record;
    }
    return nullptr;
}

std::vector<DashboardItem> DashboardData::dashboardItems() const
{
    QHash<QString, const ContextRecord *> contextMap;
    contextMap.reserve(static_cast<qsizetype>(contexts.size()));
    for (const ContextRecord &record : contexts)
        contextMap.emplace(record.id, &record); // ids are unique in the store

    std::vector<DashboardItem> rows;
    rows.reserve(items.size());
    for (const NoteRecord &note : items) {
        DashboardItem row{note, std::nullopt, std::nullopt};
        if (const ContextRecord *record = contextMap.value(note.contextId))
            row.context = *record;
        if (const auto attachment = attachmentMap.constFind(note.id); attachment != attachmentMap.cend())
            row.attachment = *attachment;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<DashboardContextSummary> DashboardData::contextSummaries() const
{
    std::vector<DashboardContextSummary> summaries;
    // The sidebar lists every context with items once they are all read.
    if (firstPageOnly)
        return summaries;
    for (const ContextRecord &record : contexts) {
        const qint64 count = contextMemoryCounts.value(record.id, 0);
        if (count >= 1)
            summaries.push_back({record, count});
    }
    return summaries;
}

bool DashboardData::contextIsVisibleInDashboard(const QString &contextId) const
{
    return context(contextId) != nullptr && contextMemoryCounts.value(contextId, 0) > 0;
}

} // namespace tallowmark
