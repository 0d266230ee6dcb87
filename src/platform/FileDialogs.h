#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tallowmark {

// The modal save and open choosers. Each call blocks the caller (the main thread) until the user
// answers and gives the chosen absolute path, or nothing when the user cancels.
class FileDialogs {
public:
    struct SaveRequest {
        QString title;
        // Proposed name in the name field, without folder.
        QString proposedName;
        // Required extension without dot (empty: any name). A chosen name without it gets it.
        QString requiredExtension;
        // Shown beside the extension, for example "TallowMark Backup".
        QString typeDescription;
        bool canCreateDirectories = true;

        bool operator==(const SaveRequest &) const = default;
    };

    struct OpenRequest {
        QString title;
        // Folders can be chosen (a backup package is a folder).
        bool canChooseDirectories = true;
        bool canChooseFiles = false;
        bool allowsMultipleSelection = false;
        // Extensions without dot that a chosen item should carry; a hint, not a check.
        QStringList allowedExtensions;

        bool operator==(const OpenRequest &) const = default;
    };

    virtual ~FileDialogs() = default;

    virtual std::optional<QString> chooseSaveLocation(const SaveRequest &request) = 0;
    virtual std::optional<QString> chooseItemToOpen(const OpenRequest &request) = 0;

    // The desktop's choosers.
    static FileDialogs &standard();
};

} // namespace tallowmark
