#pragma once

#include "core/EnumText.h"
#include "store/NoteRecord.h"

namespace tallowmark {

// The kind filter of a context page.
enum class DashboardItemFilter { all, notes, tasks, links, media, pinned };

inline constexpr EnumText<DashboardItemFilter, 6> dashboardItemFilterText{{{
    {DashboardItemFilter::all, "all"},
    {DashboardItemFilter::notes, "notes"},
    {DashboardItemFilter::tasks, "tasks"},
    {DashboardItemFilter::links, "links"},
    {DashboardItemFilter::media, "media"},
    {DashboardItemFilter::pinned, "pinned"},
}}};

inline constexpr std::array<DashboardItemFilter, 6> allDashboardItemFilters = dashboardItemFilterText.values();

inline QString rawValue(DashboardItemFilter value) { return dashboardItemFilterText.word(value); }

inline std::optional<DashboardItemFilter> dashboardItemFilterFromRawValue(QStringView raw)
{
    return dashboardItemFilterText.parse(raw);
}

inline size_t qHash(DashboardItemFilter value, size_t seed = 0) noexcept
{
    return dashboardItemFilterText.hash(value, seed);
}

// Whether the filter keeps the item.
inline bool filterKeeps(DashboardItemFilter filter, const NoteRecord &note)
{
    switch (filter) {
    case DashboardItemFilter::all: return true;
    case DashboardItemFilter::notes: return note.type == NoteType::note;
    case DashboardItemFilter::tasks: return note.type == NoteType::task;
    case DashboardItemFilter::links: return note.type == NoteType::link;
    case DashboardItemFilter::media: return note.type == NoteType::media;
    case DashboardItemFilter::pinned: return note.pinned;
    }
    return false;
}

} // namespace tallowmark
