#pragma once

#include "platform/FileManager.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace tallowmark {

// File names the exports and the import give the files they write.
namespace TransferFileNames {

// "jpg", "gif", "webp" or "heic" for those image types (any case), "png" for every other.
QString mimeExtension(const QString &mimeType);

// The last component's extension as written ("ABC.JPG" gives "JPG"), empty when it has none.
QString pathExtension(const QString &path);
QString lastPathComponent(const QString &path);

// id + "." + the source path's extension, else the fallback.
QString bundleAssetName(const QString &id, const QString &sourcePath, const QString &fallbackExtension);

// Whether a name fits the 255-byte limit of a file name. Export file names are built from ids and
// extensions that may come from an imported package; a name that does not fit gets no file.
bool fitsFileName(const QString &name);

// A context title as a file-name stem: trimmed, runs of path-hostile and control characters
// as one "-", runs of white space as one blank, "Untitled" when nothing is left.
QString sanitizedFilename(const QString &title);

// The Markdown names given in one folder, and for each sanitized title the number its next name
// starts from, so that many contexts of one title do not each count up from 1.
struct UsedMarkdownNames {
    QSet<QString> names;
    QHash<QString, int> nextNumber;
};

// The Markdown file of a context title inside one folder: the sanitized title shortened at a
// character boundary so that the name with its ".md" fits a file-name limit of 255 bytes, made
// unique among the used names with " 2", " 3", ... The chosen name is added to them.
QString uniqueMarkdownFileName(const QString &title, UsedMarkdownNames &used);

// folder/preferredName when nothing is there, else folder/stem-UUID.extension (no "." when the
// name has no extension), the stem shortened so that the name fits 255 bytes.
QString uniqueDestinationPath(const QString &preferredName, const QString &folder, const FileManager &fileManager);

// A new upper-case UUID with hyphens, the form used for staging folder names.
QString newUUIDString();

} // namespace TransferFileNames

} // namespace tallowmark
