#pragma once

#include "dashboard/DashboardItem.h"
#include "dashboard/DashboardSidebarSelection.h"
#include "store/NoteRepository.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace tallowmark {

// The contexts of the sidebar by kind, each list in the order it was given; a summary without
// items or of an unknown type is in none of them.
struct DashboardSidebarSections {
    std::vector<DashboardContextSummary> projects;
    std::vector<DashboardContextSummary> apps;
    std::vector<DashboardContextSummary> websites;
    std::vector<DashboardContextSummary> globalContexts;

    bool hasSavedContextSections() const;
};

// The badges of the four utility rows, counted over the loaded items before any search.
struct DashboardUtilityCounts {
    qint64 allNotes = 0;
    qint64 tasks = 0;
    qint64 links = 0;
    qint64 media = 0;

    bool operator==(const DashboardUtilityCounts &) const = default;
};

// One row of the sidebar's scrolling column.
struct DashboardSidebarRow {
    enum class Kind { utility, heading, context, hint };

    Kind kind = Kind::utility;
    // A utility row's or a heading's title, a context's display title, the hint's text.
    QString title;
    // A context row's kind name ("Project", "App", ...).
    QString subtitle;
    // A utility row's symbol.
    QStringView symbolName;
    qint64 count = 0;
    bool isSelected = false;
    // Where picking the row leads (utility and context rows).
    DashboardSidebarSelection target;
    std::optional<ContextRecord> context;

    bool isPickable() const { return kind == Kind::utility || kind == Kind::context; }
    bool operator==(const DashboardSidebarRow &) const = default;
};

// The one entry of a context row's menu: what it is called and what it copies.
struct DashboardSidebarCopyEntry {
    QString title;
    // Empty: the entry copies nothing.
    QString value;

    bool operator==(const DashboardSidebarCopyEntry &) const = default;
};

// The rules of the dashboard's left column: which contexts it lists under which heading, the rows
// it shows for a selection, and what a context row's menu copies.
namespace DashboardSidebarRows {

DashboardSidebarSections group(const std::vector<DashboardContextSummary> &contexts);
// Counted over the loaded items, or the store's own counts when the items are only its first part.
DashboardUtilityCounts utilityCounts(const std::vector<DashboardItem> &items,
                                     const std::optional<NoteRepository::ItemCountsByKind> &stored = std::nullopt);

// The utility rows, then each section with rows under its heading, then the hint while nothing
// is stored.
std::vector<DashboardSidebarRow> rows(const DashboardSidebarSelection &selection,
                                      const std::vector<DashboardContextSummary> &contexts,
                                      const DashboardUtilityCounts &counts);

DashboardSidebarCopyEntry copyEntry(const ContextRecord &context);
// The count in decimal digits, no grouping or abbreviation.
QString badgeText(qint64 count);

} // namespace DashboardSidebarRows

} // namespace tallowmark
