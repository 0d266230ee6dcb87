#pragma once

#include "store/AttachmentRecord.h"
#include "store/ContextRecord.h"
#include "store/NoteRecord.h"

#include <QString>

#include <optional>

namespace tallowmark {

// One row of a dashboard page: a stored item with its context (when loaded) and its newest image.
// Identity is note.id; equality covers all three records whole.
struct DashboardItem {
    NoteRecord note;
    std::optional<ContextRecord> context;
    std::optional<AttachmentRecord> attachment;

    const QString &id() const { return note.id; }

    bool operator==(const DashboardItem &) const = default;
};

size_t qHash(const DashboardItem &item, size_t seed = 0);

// One context entry of the sidebar with the number of its items that are not archived.
struct DashboardContextSummary {
    ContextRecord context;
    qint64 totalMemoryCount = 0;

    bool operator==(const DashboardContextSummary &) const = default;
};

size_t qHash(const DashboardContextSummary &summary, size_t seed = 0);

// The display name of a context's kind: "Project", "Website", "Global", else "App".
QString dashboardTypeTitle(const ContextRecord &context);

// The global search test: the query, lower-cased, is a substring of the item's texts (its own,
// its image path, its context's) lower-cased and joined by single blanks. The query is used as
// given: callers trim it.
bool itemMatches(const DashboardItem &item, const QString &query);

} // namespace tallowmark
