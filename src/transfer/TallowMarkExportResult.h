#pragma once

#include <QString>

namespace tallowmark {

// What a finished export wrote and where.
struct TallowMarkExportResult {
    QString destinationURL; // absolute local path of the package or folder
    qint64 contextCount = 0;
    qint64 noteCount = 0;
    // Images written; an image whose file was found nowhere is not counted here but below.
    qint64 attachmentCount = 0;
    // Stored rows that could not be read and were left out, with the rows that belong to them.
    qint64 skippedRowCount = 0;
    // Attachments whose image file was found neither where its row says nor in the data folder.
    qint64 missingImageCount = 0;

    bool operator==(const TallowMarkExportResult &) const = default;
};

} // namespace tallowmark
