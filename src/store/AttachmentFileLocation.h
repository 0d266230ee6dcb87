#pragma once

#include <QString>

#include <optional>

namespace tallowmark {

class DatabaseQueue;

// Where an attachment's image lies now. Rows keep absolute paths; a data folder restored under
// another home (another user name, another machine) keeps its images beside the database while
// the rows still name the old place.
namespace AttachmentFileLocation {

// The stored path while a file is there; else the file of the same name directly inside the data
// folder's `folderName` ("Attachments" or "Thumbnails"), when the name is one plain component and
// neither that folder nor the file is a link; else nothing.
std::optional<QString> located(const QString &storedPath, const QString &dataFolder, const char *folderName);

// Rewrites the stored paths whose file is found only by its name in the data folder, so that
// every reader finds it again. Reads and stats on the calling thread (a worker). Returns how many
// rows it changed; their other columns are left as they were.
qint64 rebaseMovedPaths(DatabaseQueue &queue, const QString &dataFolder);

// Whether the newest image is not where its row says and its row names another folder than
// `dataFolder`'s own: a sign of a moved data folder that costs one row and one look at the disk,
// where rebaseMovedPaths reads every row.
bool newestLooksMoved(DatabaseQueue &queue, const QString &dataFolder);

} // namespace AttachmentFileLocation

} // namespace tallowmark
