#pragma once

#include <QtGlobal>

namespace tallowmark {

// Bytes of the database file and of the four data folders, as last measured.
struct StorageSummary {
    qint64 databaseBytes = 0;
    qint64 attachmentsBytes = 0;
    qint64 thumbnailBytes = 0;
    qint64 faviconBytes = 0;
    qint64 appIconBytes = 0;

    bool operator==(const StorageSummary &) const = default;
};

} // namespace tallowmark
