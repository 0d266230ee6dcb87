#pragma once

#include "settings/StorageSummary.h"

#include <QString>

#include <array>
#include <optional>
#include <stop_token>

namespace tallowmark {

class FileManager;

// The four folders inside the data folder that the settings measure and empty, and how.
namespace LocalDataFolders {

enum class Folder { attachments, thumbnails, favicons, appIcons };

inline constexpr std::array allFolders{Folder::attachments, Folder::thumbnails, Folder::favicons, Folder::appIcons};

QString name(Folder folder);

// Where the measured things lie, resolved on the main thread: nothing for what cannot be resolved.
struct Locations {
    std::optional<QString> databaseFile;
    std::array<std::optional<QString>, allFolders.size()> folders;
    std::optional<QString> removedMedia;
};

// The database file's size and each folder's, in bytes; what is missing or unreadable counts 0.
// Reads the disk only, so it may run on any thread; `stop` ends it early with a partial sum.
StorageSummary measure(const Locations &locations, const std::stop_token &stop = {});

// The sum of the sizes of the regular files below the folder. Hidden entries are passed over (a
// hidden folder with everything in it), and so is what cannot be read; links inside are not
// followed. 0 when nothing is there.
qint64 directorySize(const QString &path, const std::stop_token &stop = {});

// What lies in "Removed Media" (`path`): every regular file below it, and the newest of its
// dated folders that holds one. Links inside are not followed. Nothing there counts 0.
RemovedMediaSummary removedMedia(const QString &path, const std::stop_token &stop = {});

// Removes every entry of the folder, in listing order, hidden ones included; the folder stays.
// Nothing there is nothing to do. A link inside goes as a link, never what it names; a folder
// that is itself a link is refused, for what it names is not ours. The first failure (of the
// listing or of a removal) stops the emptying and is thrown as FileManagerError.
void emptyFolder(const QString &path, const FileManager &fileManager);

} // namespace LocalDataFolders

} // namespace tallowmark
