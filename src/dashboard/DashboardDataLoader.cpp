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

std::optional<DatabaseQueue::ChangeCounts> DashboardDataLoader::storeChangeCounts()
{
    try {
        return m_notes.storeChangeCounts();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

bool DashboardDataLoader::countsStillHold(const DatabaseQueue::ChangeCounts &then, const DatabaseQueue::ChangeCounts &now)
{
    return now.all - then.all == now.inPlace - then.inPlace;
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
