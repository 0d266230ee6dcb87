#pragma once

#include "platform/Clock.h"
#include "platform/FileManager.h"
#include "store/DatabaseQueue.h"

#include <QString>

#include <optional>

namespace tallowmark {

// What an image save that never finished (the program killed half-way) leaves behind, cleared at
// start-up: partial ".tmp-" files and files in "Attachments" and "Thumbnails" that no attachment
// row names are moved into "Removed Media/<date>/", where the user sees them and may empty the
// folder; nothing is deleted. A media item without an attachment row whose image file was written
// in full gets its row back (the save died just before writing it), so the image shows again; one
// without its image file stays as it is, caption and all.
namespace MediaLeftoverSweep {

inline constexpr const char *removedMediaFolderName = "Removed Media";

struct Result {
    int temporaryFilesMoved = 0;
    int unnamedFilesMoved = 0;
    int itemsRecovered = 0;

    bool operator==(const Result &) const = default;
};

// What a start that moved files aside tells the user once: a title, and how many images went where.
QString movedAsideTitle();
QString movedAsideSentence(int images);

// Why the data folder's media must be left as they are now; nothing when the sweep may run. While
// another store file lies in the folder (a damaged copy kept aside, a recovery's file) it may
// still name images the live store has lost.
std::optional<QString> reasonToLeaveAlone(const QString &dataFolder);

// Only on a store that may be written and was found whole; files are matched to rows by name, so a
// data folder that moved keeps every file a row names. Nothing when the sweep was left out: for
// a reason above, or while a save (of this program or another on the same folder) holds the data
// folder.
std::optional<Result> sweep(DatabaseQueue &queue, FileManager &fileManager, const Clock &clock);

} // namespace MediaLeftoverSweep

} // namespace tallowmark
