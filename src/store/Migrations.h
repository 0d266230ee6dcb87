#pragma once

#include "store/DatabaseQueue.h"

#include <QString>
#include <QStringList>

namespace tallowmark {

// The schema migrations of the store, in their order.
namespace Migrations {

inline constexpr const char *createInitialSchema = "createInitialSchema";
inline constexpr const char *mergeEditorSpecificProjectContexts = "mergeEditorSpecificProjectContexts";
inline constexpr const char *addMediaAttachmentsSupport = "addMediaAttachmentsSupport";
// Ours, after the three above: indexes that let the dashboard's list and count reads skip the sort
// and the table (see bench/dashboard_bench). No table, column or result changes.
inline constexpr const char *listIndexes = "tallowmark-v4-list-indexes";

QStringList identifiers();

// Applies the pending ones; throws the first error.
void migrate(DatabaseQueue &queue);

} // namespace Migrations

} // namespace tallowmark
