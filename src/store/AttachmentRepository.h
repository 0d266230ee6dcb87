#pragma once

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "store/AttachmentRecord.h"
#include "store/DatabaseManager.h"
#include "store/MediaItem.h"
#include "store/SharedRead.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tallowmark {

// Attachment rows of media items. Rows are never changed or deleted one by one: they go with their
// item or context by cascade. Posts no notification. Throws TallowMarkDatabaseError::unavailable
// while the store is unavailable; database errors pass through unchanged.
class AttachmentRepository final {
public:
    AttachmentRepository(DatabaseManager &databaseManager, const Clock &clock);

    // Nothing is trimmed or validated; unknown item or context ids fail by foreign key.
    AttachmentRecord createAttachment(const QString &noteId, const QString &contextId, const QString &filePath,
                                      const std::optional<QString> &thumbnailPath, const QString &mimeType,
                                      std::optional<qint64> width, std::optional<qint64> height,
                                      std::optional<qint64> fileSize);
    // The item's newest attachment.
    std::optional<AttachmentRecord> attachment(const QString &noteId);
    // Each item's newest attachment; items without one have no entry. An empty list returns at once,
    // without touching the store. Any number of ids: they are bound in chunks within one read.
    QHash<QString, AttachmentRecord> attachmentsByNoteID(const QStringList &noteIds);
    // Active media items that have an attachment, newest change first; all contexts when none is
    // given. Items are listed rows (a long caption shortened, as NoteRepository's lists give them; the
    // whole item is NoteRepository::note). Items and attachments are read in two separate accesses.
    std::vector<MediaItem> mediaItems(const std::optional<QString> &contextId = std::nullopt,
                                      std::optional<qint64> limit = std::nullopt);
    // One context's media items inside a read shared with other reads: items and attachments both.
    std::vector<MediaItem> mediaItems(SharedRead &read, const QString &contextId, std::optional<qint64> limit);

private:
    // attachmentsByNoteID of ids already made distinct (not empty), inside the caller's read.
    static QHash<QString, AttachmentRecord> newestAttachments(DatabaseConnection &db, const QStringList &distinct);

    DatabaseManager &m_databaseManager;
    const Clock &m_clock;
    Logger m_logger;
};

} // namespace tallowmark
