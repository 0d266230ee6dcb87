#pragma once

#include "store/ContextRecord.h"
#include "store/NoteRecord.h"
#include "store/ProjectRecord.h"
#include "transfer/TallowMarkBackupAttachmentRecord.h"
#include "transfer/TallowMarkContextProjectLinkRecord.h"

#include <QByteArray>

#include <vector>

namespace tallowmark {

// The record arrays of a backup document written straight to text, keys in ascending order,
// without building QJsonObjects: an export of many thousand items spends its time here. The text
// equals BackupJson::writeValue of the records' own encode() with the document's dates.
namespace BackupDocumentWriter {

QByteArray contexts(const std::vector<ContextRecord> &records, int depth);
QByteArray notes(const std::vector<NoteRecord> &records, int depth);
QByteArray attachments(const std::vector<TallowMarkBackupAttachmentRecord> &records, int depth);
QByteArray projects(const std::vector<ProjectRecord> &records, int depth);
QByteArray contextProjectLinks(const std::vector<TallowMarkContextProjectLinkRecord> &records, int depth);

} // namespace BackupDocumentWriter

} // namespace tallowmark
