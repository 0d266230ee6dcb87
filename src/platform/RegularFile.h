#pragma once

#include "platform/FileManager.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace tallowmark {

// A name that holds no regular file: a symbolic link, a folder, a FIFO, a device or a socket.
class NotARegularFileError final : public FileManagerError {
public:
    using FileManagerError::FileManagerError;
};

namespace RegularFile {

// The bytes of the regular file at `path`, for files that come from outside. The name is opened
// without following a link and without blocking, so a FIFO or a device is neither waited on nor
// read; the file is read as a stream of at most `maximumBytes`. Throws NotARegularFileError for
// anything but a regular file, and FileManagerError when the file is larger than `maximumBytes`
// (also when it grows while it is read) or cannot be read. `reading(bytesRead, size)`, when given, is
// told after each part read, with the size the file had when opened.
QByteArray read(const QString &path, qint64 maximumBytes,
                const std::function<void(qint64 bytesRead, qint64 size)> &reading = {});

} // namespace RegularFile

} // namespace tallowmark
