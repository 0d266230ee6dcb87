#pragma once

#include <QString>

#include <optional>

namespace tallowmark {

// What a backup package may name. A package is outside input: its ids become file names on
// the next export and its relative paths are read from, so both are held to one plain name.
namespace BackupPackagePaths {

inline constexpr const char *documentName = "data.json";
inline constexpr const char *attachmentsFolder = "attachments";
inline constexpr const char *thumbnailsFolder = "thumbnails";
inline constexpr const char *packageExtension = "tallowmarkbackup";

// Ids are 36-character UUIDs; this leaves room. An id of hundreds of bytes would make every file
// name an export builds from it too long to create.
inline constexpr qsizetype maximumIdentifierBytes = 128;

// A row id usable as (part of) a file name: one plain name of at most maximumIdentifierBytes
// in UTF-8.
bool isSafeIdentifier(const QString &id);

// The regular file that `relativePath` names inside the package: only "<folder>/<plain name>",
// with neither the folder nor the file a symbolic link, and the real path inside the package.
// Anything else is nothing, as if the file were missing.
std::optional<QString> resolvedFile(const QString &packageRoot, const std::optional<QString> &relativePath,
                                    const QString &folder);

} // namespace BackupPackagePaths

} // namespace tallowmark
