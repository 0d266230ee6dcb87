#pragma once

#include "store/DatabaseArgument.h"
#include "store/DatabaseRow.h"
#include "store/KeyedDocument.h"
#include "store/NoteType.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace tallowmark {

// One item (note, task, link or media): one row of "notes". Identity is id; equality and hash
// cover all sixteen fields (equality also whether the content is shortened).
struct NoteRecord {
    QString id;
    QString contextId;
    std::optional<QString> projectId;
    NoteType type = NoteType::note;
    std::optional<QString> title;
    QString content;
    QString format;
    std::optional<QString> url;
    std::optional<QString> domain;
    std::optional<QString> linkTitle;
    std::optional<QString> faviconPath;
    bool pinned = false;
    bool completed = false;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    // Set on a listed row whose content is longer than a list shows: `content` then holds only its
    // first listedContentLength characters, and this is the whole content's size in UTF-8 bytes as
    // stored. Absent when `content` is the whole text, as on every row read whole.
    std::optional<qint64> wholeContentBytes = std::nullopt;

    bool operator==(const NoteRecord &) const = default;

    // What a row, a card or a search hit can show of a long content: many times what their lines hold.
    static constexpr qint64 listedContentLength = 2000;
    bool isShortened() const { return wholeContentBytes.has_value(); }

    // Active while not archived.
    bool isActive() const { return !archivedAt.has_value(); }

    // Column names, coding keys and record order in one list.
    static constexpr const char *databaseTableName = "notes";
    static constexpr std::array<const char *, 16> databaseColumns{
        "id",     "context_id", "project_id",   "type",   "title",     "content",     "format",     "url",
        "domain", "link_title", "favicon_path", "pinned", "completed", "archived_at", "created_at", "updated_at"};

    // Throws DatabaseAccessError for a row that does not decode (an unknown type word included).
    static NoteRecord fromRow(const DatabaseRow &row);
    DatabaseArguments databaseArguments() const;

    // Keyed document: absent optionals are left out; pinned and completed are booleans.
    QJsonObject encode(const KeyedDateCoding &dates) const;
    // Throws RecordDecodingError.
    static NoteRecord decode(const QJsonObject &object, const KeyedDateCoding &dates);
};

size_t qHash(const NoteRecord &record, size_t seed = 0);

} // namespace tallowmark
