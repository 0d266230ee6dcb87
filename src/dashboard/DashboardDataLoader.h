#pragma once

#include "dashboard/DashboardData.h"

#include <QString>

#include <expected>

namespace tallowmark {

class AttachmentRepository;
class ContextRepository;
class NoteRepository;

// The dashboard's one read of the store: contexts, items, per-context counts and images.
class DashboardDataLoader final {
public:
    static constexpr qint64 itemLimit = 1000;

    DashboardDataLoader(ContextRepository &contexts, NoteRepository &notes, AttachmentRepository &attachments);

    // All four collections, or the description of the first read that failed and none of them,
    // so a failure never leaves new items beside old counts.
    std::expected<DashboardData, QString> load();

private:
    ContextRepository &m_contexts;
    NoteRepository &m_notes;
    AttachmentRepository &m_attachments;
};

} // namespace tallowmark
