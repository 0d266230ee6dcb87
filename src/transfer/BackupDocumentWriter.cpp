#include "transfer/BackupDocumentWriter.h"

#include "transfer/BackupJson.h"

#include <utility>

namespace tallowmark::BackupDocumentWriter {

namespace {

// One object's members, which the caller adds in ascending key order.
class Members {
public:
    Members(QByteArray &out, int depth)
        : m_out(out)
        , m_depth(depth)
    {
        m_out.append('{');
    }

    void text(const char *key, const QString &value)
    {
        begin(key);
        BackupJson::appendString(m_out, value);
    }
    void text(const char *key, const std::optional<QString> &value)
    {
        if (value)
            text(key, *value);
    }
    void integer(const char *key, const std::optional<qint64> &value)
    {
        if (!value)
            return;
        begin(key);
        m_out.append(QByteArray::number(*value));
    }
    void boolean(const char *key, bool value)
    {
        begin(key);
        m_out.append(value ? "true" : "false");
    }
    void date(const char *key, const QDateTime &value)
    {
        begin(key);
        BackupJson::appendDate(m_out, value);
    }
    void date(const char *key, const std::optional<QDateTime> &value)
    {
        if (value)
            date(key, *value);
    }
    void finish()
    {
        BackupJson::appendNewline(m_out, m_depth);
        m_out.append('}');
    }

private:
    void begin(const char *key)
    {
        if (!m_first)
            m_out.append(',');
        m_first = false;
        BackupJson::appendNewline(m_out, m_depth + 1);
        m_out.append('"');
        m_out.append(key);
        m_out.append("\" : ", 4);
    }

    QByteArray &m_out;
    int m_depth;
    bool m_first = true;
};

void writeMembers(Members &m, const ContextRecord &r)
{
    m.date("created_at", r.createdAt);
    m.text("icon_path", r.iconPath);
    m.text("id", r.id);
    m.text("key", r.key);
    m.date("last_seen_at", r.lastSeenAt);
    m.text("source_app_bundle_id", r.sourceAppBundleId);
    m.text("source_app_name", r.sourceAppName);
    m.text("subtitle", r.subtitle);
    m.text("title", r.title);
    m.text("type", r.type);
    m.date("updated_at", r.updatedAt);
}

void writeMembers(Members &m, const NoteRecord &r)
{
    m.date("archived_at", r.archivedAt);
    m.boolean("completed", r.completed);
    m.text("content", r.content);
    m.text("context_id", r.contextId);
    m.date("created_at", r.createdAt);
    m.text("domain", r.domain);
    m.text("favicon_path", r.faviconPath);
    m.text("format", r.format);
    m.text("id", r.id);
    m.text("link_title", r.linkTitle);
    m.boolean("pinned", r.pinned);
    m.text("project_id", r.projectId);
    m.text("title", r.title);
    m.text("type", rawValue(r.type));
    m.date("updated_at", r.updatedAt);
    m.text("url", r.url);
}

void writeMembers(Members &m, const TallowMarkBackupAttachmentRecord &r)
{
    m.text("bundleFilePath", r.bundleFilePath);
    m.text("bundleThumbnailPath", r.bundleThumbnailPath);
    m.text("contextId", r.contextId);
    m.date("createdAt", r.createdAt);
    m.integer("fileSize", r.fileSize);
    m.integer("height", r.height);
    m.text("id", r.id);
    m.text("mimeType", r.mimeType);
    m.text("noteId", r.noteId);
    m.text("originalFilename", r.originalFilename);
    m.date("updatedAt", r.updatedAt);
    m.integer("width", r.width);
}

void writeMembers(Members &m, const ProjectRecord &r)
{
    m.text("color", r.color);
    m.date("created_at", r.createdAt);
    m.text("icon", r.icon);
    m.text("id", r.id);
    m.text("name", r.name);
    m.text("normalized_name", r.normalizedName);
    m.date("updated_at", r.updatedAt);
}

void writeMembers(Members &m, const TallowMarkContextProjectLinkRecord &r)
{
    m.text("context_id", r.contextId);
    m.date("created_at", r.createdAt);
    m.text("id", r.id);
    m.text("project_id", r.projectId);
}

template <typename R>
QByteArray array(const std::vector<R> &records, int depth, const RecordWritten &written)
{
    RecordArray array(depth);
    for (const R &record : records) {
        array.append(record);
        if (written)
            written();
    }
    return array.take().join();
}

} // namespace

template <typename R>
void RecordArray::appendRecord(const R &record)
{
    const bool first = m_text.isEmpty() && m_pieces.isEmpty();
    if (m_text.isEmpty())
        m_text.reserve(pieceBytes + pieceBytes / 16);
    m_text.append(first ? '[' : ',');
    BackupJson::appendNewline(m_text, m_depth + 1);
    Members members(m_text, m_depth + 1);
    writeMembers(members, record);
    members.finish();
    if (m_text.size() >= pieceBytes)
        m_pieces.append(std::exchange(m_text, {}));
}

void RecordArray::append(const ContextRecord &record) { appendRecord(record); }
void RecordArray::append(const NoteRecord &record) { appendRecord(record); }
void RecordArray::append(const TallowMarkBackupAttachmentRecord &record) { appendRecord(record); }
void RecordArray::append(const ProjectRecord &record) { appendRecord(record); }
void RecordArray::append(const TallowMarkContextProjectLinkRecord &record) { appendRecord(record); }

QByteArrayList RecordArray::take()
{
    if (m_text.isEmpty() && m_pieces.isEmpty())
        return {QByteArrayLiteral("[]")};
    BackupJson::appendNewline(m_text, m_depth);
    m_text.append(']');
    m_pieces.append(std::exchange(m_text, {}));
    return std::exchange(m_pieces, {});
}

QByteArray contexts(const std::vector<ContextRecord> &records, int depth, const RecordWritten &written)
{
    return array(records, depth, written);
}

QByteArray notes(const std::vector<NoteRecord> &records, int depth, const RecordWritten &written)
{
    return array(records, depth, written);
}

QByteArray attachments(const std::vector<TallowMarkBackupAttachmentRecord> &records, int depth, const RecordWritten &written)
{
    return array(records, depth, written);
}

QByteArray projects(const std::vector<ProjectRecord> &records, int depth, const RecordWritten &written)
{
    return array(records, depth, written);
}

QByteArray contextProjectLinks(const std::vector<TallowMarkContextProjectLinkRecord> &records, int depth, const RecordWritten &written)
{
    return array(records, depth, written);
}

} // namespace tallowmark::BackupDocumentWriter
