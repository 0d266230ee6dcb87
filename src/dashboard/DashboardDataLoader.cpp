#include "dashboard/DashboardDataLoader.h"

#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/NoteRepository.h"

#include <QStringList>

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

std::expected<DashboardData, DashboardLoadFailure> DashboardDataLoader::read(std::optional<QHash<QString, qint64>> knownCounts)
{
    try {
        DashboardData data;
        data.contexts = m_contexts.listContexts();
        data.items = m_notes.getAllItems(itemLimit);
        data.contextMemoryCounts = knownCounts ? std::move(*knownCounts) : m_notes.getActiveItemCountsByContext();
        QStringList ids;
        ids.reserve(static_cast<qsizetype>(data.items.size()));
        for (const NoteRecord &note : data.items)
            ids.append(note.id);
        data.attachmentMap = m_attachments.attachmentsByNoteID(ids);
        if (std::ssize(data.items) >= itemLimit)
            data.storedCounts = m_notes.getActiveItemCountsByKind();
        return data;
    } catch (const std::exception &error) {
        return std::unexpected(DashboardLoadFailure{QString::fromUtf8(error.what()), storeProblemOf(error)});
    }
}

} // namespace tallowmark
