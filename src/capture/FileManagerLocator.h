#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tallowmark {

// Where the desktop's file manager is, for the last fallback of a trigger capture.
class FileManagerLocator {
public:
    struct RunningCopy {
        qint32 processIdentifier = 0;
        std::optional<QUrl> bundleURL;
    };

    virtual ~FileManagerLocator() = default;
    // The first running copy of the file manager, when one runs.
    virtual std::optional<RunningCopy> runningFileManager() const = 0;
    // Where the file manager is installed, when known.
    virtual std::optional<QUrl> fileManagerLocation() const = 0;
    // The file manager's own name (the default folder handler's name on Linux), when known.
    virtual std::optional<QString> fileManagerName() const = 0;
    // The identifier the file manager has when it is in front (the default folder handler's
    // desktop-file id on Linux), when known.
    virtual std::optional<QString> fileManagerIdentifier() const = 0;
};

} // namespace tallowmark
