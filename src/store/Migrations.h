#pragma once

#include "platform/Clock.h"
#include "store/DatabaseQueue.h"

#include <QString>
#include <QStringList>

namespace tallowmark {

// The schema migrations of the store, in their order.
namespace Migrations {

inline constexpr const char *createInitialSchema = "createInitialSchema";
inline constexpr const char *mergeEditorSpecificProjectContexts = "mergeEditorSpecificProjectContexts";
inline constexpr const char *addMediaAttachmentsSupport = "addMediaAttachmentsSupport";
// Ours, after the three above: indexes that let a context's first rows of each kind be read without
// sorting the whole context. Tables, columns and results stay as they are.
inline constexpr const char *listIndexes = "tallowmark-v4-list-indexes";
// Ours too: indexes that let the dashboard's list of all items and its per-context counts be read
// without sorting the table or reading its rows (see bench/dashboard_bench).
inline constexpr const char *dashboardIndexes = "tallowmark-v5-dashboard-indexes";
// Ours too: an index that reads a context's active items in the order of its full list and its
// search, instead of walking every active item of the store (see bench/store_bench).
inline constexpr const char *contextOrderIndex = "tallowmark-v6-context-order-index";
// Ours too: an index that reads one kind's active items (the Tasks, Links and Media pages) in the
// order of every item list, however old they are, instead of walking every active item.
inline constexpr const char *kindOrderIndex = "tallowmark-v7-kind-order-index";
// Ours too: the full-text index that narrows every search to the rows that may match
// (NoteSearchIndex). It indexes the rows stored before it in steps, after the opening.
inline constexpr const char *searchIndex = "tallowmark-v8-search-index";

QStringList identifiers();

// Applies the pending ones; throws the first error. The clock dates the rows a migration writes.
void migrate(DatabaseQueue &queue, const Clock &clock);

} // namespace Migrations

} // namespace tallowmark
