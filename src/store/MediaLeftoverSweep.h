#pragma once

#include "platform/Clock.h"
#include "platform/FileManager.h"
#include "store/DatabaseQueue.h"

#include <QString>

namespace tallowmark {

// What an image save that never finished (the program killed half-way) leaves behind, cleared once
// at start-up before anything can save: partial ".tmp-" files, files in "Attachments" and
// "Thumbnails" that no attachment row names, and media items without an attachment row. Such an
// item whose image file was written in full gets its attachment row back (the save died just
// before writing it), so the image shows again; one without its image file is dropped, as a
// failed save drops it.
namespace MediaLeftoverSweep {

struct Result {
    int temporaryFilesRemoved = 0;
    int unnamedFilesRemoved = 0;
    int itemsRecovered = 0;
    int itemsDropped = 0;

    bool operator==(const Result &) const = default;
};

// Only on a store that may be written; files are matched to rows by name, so a data folder that
// moved keeps every file a row names.
Result sweep(DatabaseQueue &queue, FileManager &fileManager, const Clock &clock);

} // namespace MediaLeftoverSweep

} // namespace tallowmark
