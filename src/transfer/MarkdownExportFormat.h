#pragma once

#include "store/ContextRecord.h"
#include "store/NoteRecord.h"

#include <QString>

#include <optional>

namespace tallowmark {

// The readable Markdown form of one context's items.
namespace MarkdownExportFormat {

// "Project", "Website", "Global" or "App" for a stored context type word.
QString readableContextType(const QString &storedType);

// "Projects", "Websites" or "Apps": the folder a context's file goes in.
QString folderName(const QString &storedType);

// The rest of a "domain:" or "url:" key (may be empty), else nothing.
std::optional<QString> domainForContext(const ContextRecord &context);

// The lines a context's file opens with, each with its line break: the title, the type, and the
// domain and subtitle where there are.
QString header(const ContextRecord &context);

// An item's line in its section, without its line break.
QString noteLine(const NoteRecord &note);
QString taskLine(const NoteRecord &task);
QString linkLine(const NoteRecord &link);
// An image of a media item with this caption, copied as `mediaName` into the "Media" folder beside the kinds' folders.
QString imageLine(const QString &content, const QString &contextTitle, const QString &mediaName);
// An image item whose image is found nowhere, by its caption.
QString unavailableMediaLine(const QString &content);

// The file's bytes: the text in UTF-8. A text UTF-8 cannot hold (half of a surrogate pair) is not
// written with a stand-in character: it throws TallowMarkDatabaseError ("Markdown export could not be
// encoded.").
QByteArray encoded(const QString &document);

} // namespace MarkdownExportFormat

} // namespace tallowmark
