#pragma once

#include "platform/FileManager.h"
#include "store/AttachmentRecord.h"
#include "store/ContextRecord.h"
#include "store/NoteRecord.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tallowmark {

// The readable Markdown form of one context's items.
namespace MarkdownExportFormat {

// "Project", "Website", "Global" or "App" for a stored context type word.
QString readableContextType(const QString &storedType);

// "Projects", "Websites" or "Apps": the folder a context's file goes in.
QString folderName(const QString &storedType);

// The rest of a "domain:" or "url:" key (may be empty), else nothing.
std::optional<QString> domainForContext(const ContextRecord &context);

// Images copied, and images (or media items without any) found nowhere.
struct MediaCounts {
    qint64 copied = 0;
    qint64 missing = 0;
};

// The file's text. Only items without an archive time appear. Every image of a media item (in the
// order of `attachmentsByNoteID`) whose file exists is copied into `mediaDirectory` as
// "<context id>-<attachment id>.<ext>" (a failed copy throws); every other image, and an item
// without any, gets an "unavailable" line. Both are added to `counts` when given.
QString markdownDocument(const ContextRecord &context, const std::vector<NoteRecord> &notes,
                         const QHash<QString, std::vector<AttachmentRecord>> &attachmentsByNoteID,
                         const QString &mediaDirectory,
                         const FileManager &fileManager, MediaCounts *counts = nullptr);

// The file's bytes: the text in UTF-8. A text UTF-8 cannot hold (half of a surrogate pair) is not
// written with a stand-in character: it throws TallowMarkDatabaseError ("Markdown export could not be
// encoded.").
QByteArray encoded(const QString &document);

} // namespace MarkdownExportFormat

} // namespace tallowmark
