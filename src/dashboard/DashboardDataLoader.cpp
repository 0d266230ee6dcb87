#include "dashboard/DashboardDataLoader.h"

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
    return read(std::nullopt);
}

std::expected<DashboardData, DashboardLoadFailure> DashboardDataLoader::load(QHash<QString, qint64> knownCounts)
{
    return read(std::move(knownCounts));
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
    std::optional<QHash<QString, qint64>> knownCounts, QHash<QString, qint64> counts,
    std::optional<NoteRepository::ItemCountsByKind> stored)
{
    std::vector<NoteRecord> items;
    try {
        items = m_notes.getAllItems(firstPageLimit + 1);
    } catch (const std::exception &error) {
        return std::unexpected(DashboardLoadFailure{QString::fromUtf8(error.what()), storeProblemOf(error)});
    }
    // A store this small is read whole at the cost of a page.
    if (std::ssize(items) <= firstPageLimit)
        return read(std::move(knownCounts), std::move(items));
    items.pop_back();
    try {
        DashboardData data;
        QStringList contextIds;
        for (const NoteRecord &note : items)
            contextIds.append(note.contextId);
        data.contexts = m_contexts.contextsWithIds(contextIds);
        data.attachmentMap = attachmentsOf(items);
        data.items = std::move(items);
        data.contextMemoryCounts = std::move(counts);
        data.storedCounts = stored;
        data.firstPageOnly = true;
        return data;
    } catch (const std::exception &error) {
        return std::unexpected(DashboardLoadFailure{QString::fromUtf8(error.what()), storeProblemOf(error)});
    }
}

std::expected<DashboardData, DashboardLoadFailure> DashboardDataLoader::loadContextFirstPage(
    const QString &contextId, std::optional<QHash<QString, qint64>> knownCounts, QHash<QString, qint64> counts,
    std::optional<NoteRepository::ItemCountsByKind> stored)
{
    try {
        // A store this small is read whole at the cost of a page.
        if (m_notes.countActiveItems(firstPageLimit + 1) <= firstPageLimit)
            return read(std::move(knownCounts));
        DashboardData data;
        data.contexts = m_contexts.contextsWithIds({contextId});
        data.items = m_notes.getContextItemsAmongFirst(contextId, itemLimit, firstPageLimit);
        // The page is told apart from "Context not found." by the context's own count.
        data.contextMemoryCounts = knownCounts ? std::move(*knownCounts) : std::move(counts);
        if (!knownCounts) {
            const qint64 count = m_notes.getActiveItemCount(contextId);
            if (count > 0)
                data.contextMemoryCounts.insert(contextId, count);
            else
                data.contextMemoryCounts.remove(contextId);
        }
        data.attachmentMap = attachmentsOf(data.items);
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
    return m_attachments.attachmentsByNoteID(ids);
}

std::expected<DashboardData, DashboardLoadFailure> DashboardDataLoader::read(std::optional<QHash<QString, qint64>> knownCounts,
                                                                          std::optional<std::vector<NoteRecord>> items)
{
    try {
        DashboardData data;
        data.contexts = m_contexts.listContexts();
        data.items = items ? std::move(*items) : m_notes.getAllItems(itemLimit);
        data.contextMemoryCounts = knownCounts ? std::move(*knownCounts) : m_notes.getActiveItemCountsByContext();
        data.attachmentMap = attachmentsOf(data.items);
        if (std::ssize(data.items) >= itemLimit)
            data.storedCounts = m_notes.getActiveItemCountsByKind();
        return data;
    } catch (const std::exception &error) {
        return std::unexpected(DashboardLoadFailure{QString::fromUtf8(error.what()), storeProblemOf(error)});
    }
}

} // namespace tallowmark
