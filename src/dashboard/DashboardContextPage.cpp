#include "dashboard/DashboardContextPage.h"

#include "core/ContextTitle.h"
#include "dashboard/DashboardTr.h"
#include "views/RelativeAgeFormatter.h"

#include <QStringList>

#include <algorithm>

namespace tallowmark::DashboardContextPage {

namespace {

QString searchText(const NoteRecord &note)
{
    QStringList texts;
    for (const std::optional<QString> &text :
         {note.title, std::optional(note.content), note.url, note.domain, note.linkTitle}) {
        if (text)
            texts.append(text->toLower());
    }
    return texts.join(QLatin1Char(' '));
}

} // namespace

QString chipTitle(DashboardItemFilter filter)
{
    switch (filter) {
    case DashboardItemFilter::all: return DashboardTr::tr("All");
    case DashboardItemFilter::notes: return DashboardTr::tr("Notes");
    case DashboardItemFilter::tasks: return DashboardTr::tr("Tasks");
    case DashboardItemFilter::links: return DashboardTr::tr("Links");
    case DashboardItemFilter::media: return DashboardTr::tr("Media");
    case DashboardItemFilter::pinned: return DashboardTr::tr("Pinned");
    }
    return {};
}

std::vector<DashboardItem> filteredByChip(const std::vector<DashboardItem> &items, DashboardItemFilter filter)
{
    std::vector<DashboardItem> kept;
    std::ranges::copy_if(items, std::back_inserter(kept),
                         [filter](const DashboardItem &item) { return filterKeeps(filter, item.note); });
    return kept;
}

bool matchesSearch(const NoteRecord &note, const QString &query)
{
    return searchText(note).contains(query.trimmed().toLower());
}

std::vector<DashboardItem> searched(const std::vector<DashboardItem> &items, const QString &query,
                                    const QSet<QString> &wholeTextMatches)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return items;
    std::vector<DashboardItem> kept;
    std::ranges::copy_if(items, std::back_inserter(kept), [&](const DashboardItem &item) {
        return item.note.isShortened() ? wholeTextMatches.contains(item.id()) : searchText(item.note).contains(needle);
    });
    return kept;
}

std::vector<DashboardItemSection> sections(const std::vector<DashboardItem> &items)
{
    DashboardItemSection pinned{DashboardTr::tr("Pinned"), {}};
    DashboardItemSection openTasks{DashboardTr::tr("Open Tasks"), {}};
    DashboardItemSection media{DashboardTr::tr("Media"), {}};
    DashboardItemSection links{DashboardTr::tr("Links"), {}};
    DashboardItemSection recentNotes{DashboardTr::tr("Recent Notes"), {}};
    for (const DashboardItem &item : items) {
        const NoteRecord &note = item.note;
        if (note.pinned)
            pinned.items.push_back(item);
        else if (note.type == NoteType::task && !note.completed)
            openTasks.items.push_back(item);
        else if (note.type == NoteType::media)
            media.items.push_back(item);
        else if (note.type == NoteType::link)
            links.items.push_back(item);
        else
            recentNotes.items.push_back(item); // notes and completed tasks
    }
    return {std::move(pinned), std::move(openTasks), std::move(media), std::move(links), std::move(recentNotes)};
}

QString subtitle(std::size_t itemCount, const std::optional<QDateTime> &lastSeenAt, const QDateTime &now)
{
    const QString count = DashboardTr::tr("%Ln memories", nullptr, int(itemCount));
    if (!lastSeenAt)
        return count;
    return DashboardTr::tr("%1 · Last seen %2").arg(count, RelativeAgeFormatter::text(*lastSeenAt, now));
}

DashboardEmptyState emptyState(const QString &query, bool holdsItems)
{
    if (query.isEmpty() && !holdsItems)
        return {DashboardTr::tr("No memory here yet."),
                DashboardTr::tr("Open TallowMark from this app, website, or project to add your first item.")};
    return {DashboardTr::tr("No matching memory."), DashboardTr::tr("Try a different search or filter.")};
}

std::optional<QString> renameProblem(const QString &draftTitle)
{
    if (draftTitle.trimmed().isEmpty())
        return DashboardTr::tr("Enter a name for this context.");
    return std::nullopt;
}

DashboardPage page(const ContextRecord &context, std::vector<DashboardItem> items, const QString &query,
                   DashboardItemFilter filter, const QDateTime &now, const QSet<QString> &wholeTextMatches)
{
    DashboardPage page;
    page.kind = DashboardPageKind::context;
    page.title = polishedContextTitle(context.title);
    page.subtitle = subtitle(items.size(), context.lastSeenAt, now);
    page.showsContext = false;
    const std::vector<DashboardItem> shown = searched(filteredByChip(items, filter), query, wholeTextMatches);
    if (shown.empty())
        page.emptyState = emptyState(query, !items.empty());
    page.sections = sections(shown);
    page.items = std::move(items);
    page.context = context;
    return page;
}

} // namespace tallowmark::DashboardContextPage
