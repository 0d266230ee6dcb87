#include "dashboard/DashboardDataLoader.h"

#include "dashboard/DashboardContextPage.h"
#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/NoteRepository.h"
#include "views/ComposerRules.h"

#include <QStringList>

#include <algorithm>
#include <exception>

namespace tallowmark {

DashboardDataLoader::DashboardDataLoader(ContextRepository &contexts, NoteRepository &notes,
                                         AttachmentRepository &attachments)
    : m_contexts(contexts)
    , m_notes(notes)
    , m_attachments(attachments)
{
}

std::expected<DashboardData, DashboardLoadFailure> DashboardDataLoader::load()
{
    return read(DashboardSidebarSelection::allNotes(), itemLimit, std::nullopt);
}

std::expected<DashboardData, DashboardLoadFailure> DashboardDataLoader::load(QHash<QString, qint64> knownCounts)
{
    return read(DashboardSidebarSelection::allNotes(), itemLimit, std::move(knownCounts));
}

std::expected<DashboardData, DashboardLoadFailure> DashboardDataLoader::load(
    const DashboardSidebarSelection &list, qint64 rowLimit, std::optional<QHash<QString, qint64>> knownCounts,
    const QString &search, const std::function<bool()> &stillWanted,
    std::optional<NoteRepository::ItemCountsByKind> knownStored)
{
    return read(list, rowLimit, std::move(knownCounts), std::nullopt, search, stillWanted, knownStored);
}

std::vector<NoteRecord> DashboardDataLoader::listRows(const DashboardSidebarSelection &list, qint64 limit, qint64 offset)
{
    switch (list.page) {
    case DashboardSidebarSelection::Page::allNotes: break;
    case DashboardSidebarSelection::Page::tasks: return m_notes.getItemsOfType(NoteType::task, limit, offset);
    case DashboardSidebarSelection::Page::links: return m_notes.getItemsOfType(NoteType::link, limit, offset);
    case DashboardSidebarSelection::Page::media: return m_notes.getItemsOfType(NoteType::media, limit, offset);
    case DashboardSidebarSelection::Page::context: return m_notes.getContextItems(list.contextId, limit, offset);
    }
    return m_notes.getAllItems(limit, offset);
}

std::vector<NoteRecord> DashboardDataLoader::matchingRows(const DashboardSidebarSelection &list, qint64 limit,
                                                          const QString &search,
                                                          const std::vector<ContextRecord> &contexts,
                                                          const std::function<bool()> &stillWanted)
{
    QHash<QString, const ContextRecord *> contextMap;
    for (const ContextRecord &record : contexts)
        contextMap.emplace(record.id, &record);
    ItemSearch::List searched;
    switch (list.page) {
    case DashboardSidebarSelection::Page::allNotes: break;
    case DashboardSidebarSelection::Page::tasks: searched.type = NoteType::task; break;
    case DashboardSidebarSelection::Page::links: searched.type = NoteType::link; break;
    case DashboardSidebarSelection::Page::media: searched.type = NoteType::media; break;
    case DashboardSidebarSelection::Page::context: searched.contextId = list.contextId; break;
    }
    // The context page's match reads the item's own texts; the global one its image and context too.
    const ItemSearch::Reach reach = list.isContext() ? ItemSearch::Reach{} : ItemSearch::Reach{true, true};
    ItemSearch candidates = m_notes.searchItems(std::move(searched), search, reach);
    std::vector<NoteRecord> kept;
    while (!stillWanted || stillWanted()) {
        std::vector<NoteRecord> rows = candidates.next();
        if (rows.empty())
            break;
        const QHash<QString, AttachmentRecord> images = list.isContext() ? QHash<QString, AttachmentRecord>() : attachmentsOf(rows);
        for (NoteRecord &row : rows) {
            DashboardItem item{row, std::nullopt, std::nullopt};
            if (const ContextRecord *record = contextMap.value(row.contextId))
                item.context = *record;
            if (const auto image = images.constFind(row.id); image != images.cend())
                item.attachment = *image;
            // One whole text at a time, never kept.
            if (row.isShortened()) {
                if (std::optional<NoteRecord> whole = m_notes.note(row.id))
                    item.note = std::move(*whole);
            }
            const bool matches = list.isContext() ? DashboardContextPage::matchesSearch(item.note, search)
                                                  : itemMatches(item, search);
            if (matches) {
                kept.push_back(std::move(row));
                if (std::ssize(kept) >= limit)
                    return kept;
            }
        }
    }
    return kept;
}

void DashboardDataLoader::readWhole(DashboardData &data, const QString &itemId)
{
    const auto row = std::ranges::find(data.items, itemId, &NoteRecord::id);
    // No character takes more than four bytes: past four bytes a character of the limit, it is too long.
    if (row == data.items.end() || !row->isShortened()
        || *row->wholeContentBytes / 4 > ComposerRules::maximumItemTextLength)
        return;
    try {
        const std::optional<NoteRecord> whole = m_notes.note(itemId);
        if (whole && !whole->archivedAt && whole->content.size() <= ComposerRules::maximumItemTextLength)
            *row = *whole;
    } catch (const std::exception &) {
        // Left shortened: the editors do not open on it.
    }
}

std::optional<NoteRepository::StoreChanges> DashboardDataLoader::storeChanges()
{
    try {
        return m_notes.storeChanges();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<QHash<QString, qint64>> DashboardDataLoader::carriedCounts(QHash<QString, qint64> counts,
                                                                         const NoteRepository::StoreChanges &then,
                                                                         const NoteRepository::StoreChanges &now) const
{
    // Each item move is one row.
    const qint64 moves = now.itemMoves - then.itemMoves;
    if (now.all - then.all != now.inPlace - then.inPlace + moves)
        return std::nullopt;
    const std::optional<QHash<QString, qint64>> changes = m_notes.countChanges(then.itemMoves, now.itemMoves);
    if (!changes)
        return std::nullopt;
    for (auto change = changes->cbegin(); change != changes->cend(); ++change) {
        qint64 &count = counts[change.key()];
        count += change.value();
        // The sidebar lists a context while it has items.
        if (count == 0)
            counts.remove(change.key());
    }
    return counts;
}

std::expected<DashboardData, DashboardLoadFailure> DashboardDataLoader::loadFirstPage(
    const DashboardSidebarSelection &list, std::optional<QHash<QString, qint64>> knownCounts,
    QHash<QString, qint64> counts, std::optional<NoteRepository::ItemCountsByKind> stored)
{
    try {
        std::vector<NoteRecord> items = listRows(list, firstPageLimit + 1);
        // A store this small is read whole at the cost of a page.
        const bool allListed = list == DashboardSidebarSelection::allNotes();
        if (allListed ? std::ssize(items) <= firstPageLimit
                      : m_notes.countActiveItems(firstPageLimit + 1) <= firstPageLimit)
            return read(list, itemLimit, std::move(knownCounts), std::move(items));
        DashboardData data;
        data.list = list;
        data.moreRows = std::ssize(items) > firstPageLimit;
        if (data.moreRows)
            items.pop_back();
        QStringList contextIds;
        if (list.isContext())
            contextIds.append(list.contextId);
        for (const NoteRecord &note : items) {
            if (!contextIds.contains(note.contextId))
                contextIds.append(note.contextId);
        }
        data.contexts = m_contexts.contextsWithIds(contextIds);
        data.attachmentMap = attachmentsOf(items);
        data.items = std::move(items);
        if (list.isContext()) {
            // The page is told apart from "Context not found." by the context's own count.
            data.contextMemoryCounts = knownCounts ? std::move(*knownCounts) : std::move(counts);
            if (!knownCounts) {
                const qint64 count = m_notes.getActiveItemCount(list.contextId);
                if (count > 0)
                    data.contextMemoryCounts.insert(list.contextId, count);
                else
                    data.contextMemoryCounts.remove(list.contextId);
            }
        } else {
            data.contextMemoryCounts = std::move(counts);
        }
        data.storedCounts = stored;
        data.firstPageOnly = true;
        return data;
    } catch (const std::exception &error) {
        return std::unexpected(DashboardLoadFailure{QString::fromUtf8(error.what()), storeProblemOf(error)});
    }
}

std::optional<NoteRecord> DashboardDataLoader::listedItem(const QString &itemId)
{
    try {
        return m_notes.listedItem(itemId);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<ContextRecord> DashboardDataLoader::context(const QString &contextId)
{
    try {
        std::vector<ContextRecord> found = m_contexts.contextsWithIds({contextId});
        if (found.empty())
            return std::nullopt;
        return std::move(found.front());
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QHash<QString, AttachmentRecord> DashboardDataLoader::attachmentsOf(const std::vector<NoteRecord> &items)
{
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(items.size()));
    for (const NoteRecord &note : items)
        ids.append(note.id);
    try {
        return m_attachments.attachmentsByNoteID(ids);
    } catch (const std::exception &error) {
        // A damaged store lists its rows without the images that no longer read.
        if (storeProblemOf(error) != StoreProblem::damaged)
            throw;
        return {};
    }
}

std::expected<DashboardData, DashboardLoadFailure> DashboardDataLoader::read(
    const DashboardSidebarSelection &list, qint64 rowLimit, std::optional<QHash<QString, qint64>> knownCounts,
    std::optional<std::vector<NoteRecord>> items, const QString &search, const std::function<bool()> &stillWanted,
    std::optional<NoteRepository::ItemCountsByKind> knownStored)
{
    try {
        DashboardData data;
        data.contexts = m_contexts.listContexts();
        data.list = list;
        data.search = search.trimmed();
        if (items)
            data.items = std::move(*items);
        else if (data.search.isEmpty())
            data.items = listRows(list, rowLimit + 1);
        else
            data.items = matchingRows(list, rowLimit + 1, data.search, data.contexts, stillWanted);
        data.moreRows = std::ssize(data.items) > rowLimit;
        if (data.moreRows)
            data.items.resize(std::size_t(rowLimit));
        data.contextMemoryCounts = knownCounts ? std::move(*knownCounts) : m_notes.getActiveItemCountsByContext();
        data.attachmentMap = attachmentsOf(data.items);
        // Count lines and badges count from the rows only when they are every stored item.
        if (list != DashboardSidebarSelection::allNotes() || data.moreRows)
            data.storedCounts = knownStored ? *knownStored : m_notes.getActiveItemCountsByKind();
        return data;
    } catch (const std::exception &error) {
        return std::unexpected(DashboardLoadFailure{QString::fromUtf8(error.what()), storeProblemOf(error)});
    }
}

} // namespace tallowmark
