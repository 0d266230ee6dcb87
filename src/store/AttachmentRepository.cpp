#include "store/AttachmentRepository.h"

#include "store/ListedNotes.h"
#include "store/RowId.h"
#include "store/TallowMarkDiagnostics.h"

#include <algorithm>

namespace tallowmark {

namespace {
// A long media library must not run into SQLite's limit on "?" arguments.
constexpr qsizetype preferredChunkSize = 500;
} // namespace

AttachmentRepository::AttachmentRepository(DatabaseManager &databaseManager, const Clock &clock)
    : m_databaseManager(databaseManager)
    , m_clock(clock)
    , m_logger(QStringLiteral("AttachmentRepository"))
{
}

AttachmentRecord AttachmentRepository::createAttachment(const QString &noteId, const QString &contextId,
                                                        const QString &filePath,
                                                        const std::optional<QString> &thumbnailPath,
                                                        const QString &mimeType, std::optional<qint64> width,
                                                        std::optional<qint64> height, std::optional<qint64> fileSize)
{
    const auto queue = m_databaseManager.requireQueue();
    const QDateTime now = m_clock.now();
    const AttachmentRecord record{newRowId(), noteId, contextId, filePath, thumbnailPath, mimeType,
                                  width,      height, fileSize,  now,      now};
    // An image's file row moves no item: the per-context counts of items stay as they were.
    queue->write([&](DatabaseConnection &db) {
        queue->countInPlace(db, [&](DatabaseConnection &inPlace) { inPlace.insert(record); });
    });
    TallowMarkDiagnostics::log(QStringLiteral("saved attachment id=") + record.id + QStringLiteral(" noteId=") + noteId,
                               QStringLiteral("[TallowMarkAttachmentRepository]"), m_logger);
    return record;
}

std::optional<AttachmentRecord> AttachmentRepository::attachment(const QString &noteId)
{
    const auto queue = m_databaseManager.requireQueue();
    return queue->read([&](DatabaseConnection &db) {
        return db.fetchOne<AttachmentRecord>(
            "SELECT * FROM attachments WHERE note_id = ? ORDER BY created_at DESC LIMIT 1", {noteId});
    });
}

QHash<QString, AttachmentRecord> AttachmentRepository::attachmentsByNoteID(const QStringList &noteIds)
{
    QStringList distinct = noteIds;
    distinct.removeDuplicates();
    if (distinct.isEmpty())
        return {};
    const auto queue = m_databaseManager.requireQueue();
    return queue->read([&](DatabaseConnection &db) { return newestAttachments(db, distinct); });
}

QHash<QString, AttachmentRecord> AttachmentRepository::newestAttachments(DatabaseConnection &db,
                                                                         const QStringList &distinct)
{
    QHash<QString, AttachmentRecord> newest;
    const qsizetype chunkSize = std::max<qsizetype>(1, std::min<qsizetype>(preferredChunkSize, db.variableLimit()));
    for (qsizetype from = 0; from < distinct.size(); from += chunkSize) {
        const qsizetype count = std::min(chunkSize, distinct.size() - from);
        std::string sql = "SELECT * FROM attachments\nWHERE note_id IN (";
        DatabaseArguments arguments;
        arguments.reserve(static_cast<std::size_t>(count));
        for (qsizetype i = 0; i < count; ++i) {
            sql += i == 0 ? "?" : ", ?";
            arguments.emplace_back(distinct[from + i]);
        }
        sql += ")\nORDER BY created_at DESC";
        // Rows come newest first: the first row of an item wins.
        for (AttachmentRecord &record : db.fetchAll<AttachmentRecord>(sql, arguments)) {
            if (!newest.contains(record.noteId))
                newest.insert(record.noteId, std::move(record));
        }
    }
    return newest;
}

namespace {

// Active media items of the context (all contexts when none is given), newest change first.
std::pair<std::string, DatabaseArguments> mediaNotesStatement(const std::optional<QString> &contextId,
                                                              std::optional<qint64> limit)
{
    std::string sql = "SELECT * FROM notes\nWHERE type = ? AND archived_at IS NULL";
    DatabaseArguments arguments{rawValue(NoteType::media)};
    if (contextId) {
        sql += " AND context_id = ?";
        arguments.emplace_back(*contextId);
    }
    sql += " ORDER BY updated_at DESC, created_at DESC";
    if (limit) {
        sql += " LIMIT ?";
        arguments.emplace_back(*limit);
    }
    return {sql, arguments};
}

std::vector<MediaItem> withAttachments(const std::vector<NoteRecord> &notes,
                                       const QHash<QString, AttachmentRecord> &attachments)
{
    std::vector<MediaItem> items;
    items.reserve(notes.size());
    for (const NoteRecord &note : notes) {
        if (const auto found = attachments.constFind(note.id); found != attachments.constEnd())
            items.push_back(MediaItem{note, *found});
    }
    return items;
}

QStringList distinctIds(const std::vector<NoteRecord> &notes)
{
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(notes.size()));
    for (const NoteRecord &note : notes)
        ids.append(note.id);
    ids.removeDuplicates();
    return ids;
}

} // namespace

std::vector<MediaItem> AttachmentRepository::mediaItems(const std::optional<QString> &contextId,
                                                        std::optional<qint64> limit)
{
    const auto queue = m_databaseManager.requireQueue();
    const auto [sql, arguments] = mediaNotesStatement(contextId, limit);
    // Listed rows: a caption of megabytes costs the list its start only.
    const auto notes = queue->read([&](DatabaseConnection &db) { return ListedNotes::read(db, sql, arguments); });
    return withAttachments(notes, attachmentsByNoteID(distinctIds(notes)));
}

std::vector<MediaItem> AttachmentRepository::mediaItems(SharedRead &read, const QString &contextId,
                                                        std::optional<qint64> limit)
{
    const auto [sql, arguments] = mediaNotesStatement(contextId, limit);
    const auto notes = ListedNotes::read(read.db, sql, arguments);
    const QStringList ids = distinctIds(notes);
    return withAttachments(notes, ids.isEmpty() ? QHash<QString, AttachmentRecord>() : newestAttachments(read.db, ids));
}

} // namespace tallowmark
