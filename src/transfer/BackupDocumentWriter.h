#pragma once

#include "store/ContextRecord.h"
#include "store/NoteRecord.h"
#include "store/ProjectRecord.h"
#include "transfer/TallowMarkBackupAttachmentRecord.h"
#include "transfer/TallowMarkContextProjectLinkRecord.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>
#include <vector>

namespace tallowmark {

// The record arrays of a backup document written straight to text, keys in ascending order,
// without building QJsonObjects: an export of many thousand items spends its time here. The text
// equals BackupJson::writeValue of the records' own encode() with the document's dates.
namespace BackupDocumentWriter {

// Called after each record is written: a long export tells its progress by it.
using RecordWritten = std::function<void()>;

// One record array written a record at a time, so that an export of many items holds their text
// and never the records themselves. The text is kept in pieces of about a MiB: one buffer of
// hundreds of MB would be copied whole each time it grows.
class RecordArray final {
public:
    explicit RecordArray(int depth)
        : m_depth(depth)
    {
    }

    void append(const ContextRecord &record);
    void append(const NoteRecord &record);
    void append(const TallowMarkBackupAttachmentRecord &record);
    void append(const ProjectRecord &record);
    void append(const TallowMarkContextProjectLinkRecord &record);

    // The array's text in pieces that, joined, are its text ("[]" when it holds no record); the
    // array is left empty.
    QByteArrayList take();

    static constexpr qsizetype pieceBytes = qsizetype(1) << 20;

private:
    template <typename R>
    void appendRecord(const R &record);

    QByteArrayList m_pieces;
    // The piece being written.
    QByteArray m_text;
    int m_depth;
};

QByteArray contexts(const std::vector<ContextRecord> &records, int depth, const RecordWritten &written = {});
QByteArray notes(const std::vector<NoteRecord> &records, int depth, const RecordWritten &written = {});
QByteArray attachments(const std::vector<TallowMarkBackupAttachmentRecord> &records, int depth, const RecordWritten &written = {});
QByteArray projects(const std::vector<ProjectRecord> &records, int depth, const RecordWritten &written = {});
QByteArray contextProjectLinks(const std::vector<TallowMarkContextProjectLinkRecord> &records, int depth, const RecordWritten &written = {});

} // namespace BackupDocumentWriter

} // namespace tallowmark
