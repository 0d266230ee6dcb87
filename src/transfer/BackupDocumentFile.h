#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tallowmark {

// Reading a package's "data.json", which is outside input: in its place may stand a link, a FIFO
// that blocks an open until a writer comes, a device that never ends, or a file too large to hold.
namespace BackupDocumentFile {

// Far above any real backup document.
inline constexpr qint64 maximumBytes = qint64(1) << 30;

// The bytes of the regular file at `path` (RegularFile::read). Anything but a regular file throws
// TallowMarkImportError::invalidBackupBundle; more than maximumBytes and reading errors throw
// FileManagerError. `reading` is told the bytes read so far and the file's size.
QByteArray read(const QString &path, const std::function<void(qint64 bytesRead, qint64 size)> &reading = {});

} // namespace BackupDocumentFile

} // namespace tallowmark
