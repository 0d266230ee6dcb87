#pragma once

#include "dashboard/DashboardItemFilter.h"
#include "dashboard/DashboardPage.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tallowmark {

// The rules of one context's page: its chip filter, its own search, the five sections its items
// fall into, the count line under its title and the rename check. Pure.
namespace DashboardContextPage {

// The chip's label: "All", "Notes", "Tasks", "Links", "Media", "Pinned".
QString chipTitle(DashboardItemFilter filter);

std::vector<DashboardItem> filteredByChip(const std::vector<DashboardItem> &items, DashboardItemFilter filter);
// The items whose own texts (title, content, link, domain, link title) hold the query, trimmed
// and compared lower-cased; every item for a blank query. The context's fields are not searched.
// A row whose text was shortened matches when its id is among `wholeTextMatches` (its whole text
// searched off the window thread).
std::vector<DashboardItem> searched(const std::vector<DashboardItem> &items, const QString &query,
                                    const QSet<QString> &wholeTextMatches = {});
// The context search's test of one item's whole texts: the query, trimmed and lower-cased, within them.
bool matchesSearch(const NoteRecord &note, const QString &query);
// "Pinned", "Open Tasks", "Media", "Links", "Recent Notes": every item lands in exactly one.
std::vector<DashboardItemSection> sections(const std::vector<DashboardItem> &items);
// "3 memories · Last seen 2 hr. ago"; without a last-seen date only the count.
QString subtitle(std::size_t itemCount, const std::optional<QDateTime> &lastSeenAt, const QDateTime &now);
// Worded by whether the search text as typed holds any character and whether the context holds
// any item: a context whose items the filter chip hides has memories, none of which match.
DashboardEmptyState emptyState(const QString &query, bool holdsItems);

// Why the typed title cannot be saved, or nothing when it can: a context keeps a name.
std::optional<QString> renameProblem(const QString &draftTitle);

// The page of the context with all of its loaded items, narrowed by the chip and the search.
DashboardPage page(const ContextRecord &context, std::vector<DashboardItem> items, const QString &query,
                   DashboardItemFilter filter, const QDateTime &now, const QSet<QString> &wholeTextMatches = {});

} // namespace DashboardContextPage

} // namespace tallowmark
