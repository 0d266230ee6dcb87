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

std::expected<DashboardData, QString> DashboardDataLoader::load()
{
    return read(std::nullopt);
}

std::expected<DashboardData, QString> DashboardDataLoader::load(QHash<QString, qint64> knownCounts)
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
    // Each added item is one row.
    const qint64 added = now.itemsAdded - then.itemsAdded;
    if (now.all - then.all != now.inPlace - then.inPlace + added)
        return std::nullopt;
    const std::optional<QStringList> contexts = m_notes.contextsOfAddedItems(then.itemsAdded, now.itemsAdded);
    if (!contexts)
        return std::nullopt;
    for (const QString &context : *contexts)
        ++counts[context];
    return counts;
}

std::expected<DashboardData, QString> DashboardDataLoader::read(std::optional<QHash<QString, qint64>> knownCounts)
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
        return data;
    } catch (const std::exception &error) {
        return std::unexpected(QString::fromUtf8(error.what()));
    }
}

} // namespace tallowmark
