#pragma once

#include <QString>

namespace tallowmark {

// What a finished export wrote and where.
struct TallowMarkExportResult {
    QString destinationURL; // absolute local path of the package or folder
    qint64 contextCount = 0;
    qint64 noteCount = 0;
    qint64 attachmentCount = 0;
    // Stored rows that could not be read and were left out, with the rows that belong to them.
    qint64 skippedRowCount = 0;

    bool operator==(const TallowMarkExportResult &) const = default;
};

} // namespace tallowmark
