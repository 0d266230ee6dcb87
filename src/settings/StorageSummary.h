#pragma once

#include <QDate>
#include <QtGlobal>

#include <optional>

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

// The images the start-up sweep moved into "Removed Media" (files no item named), and the day the
// latest of them were moved.
struct RemovedMediaSummary {
    qint64 images = 0;
    std::optional<QDate> lastMoved;

    bool operator==(const RemovedMediaSummary &) const = default;
};

} // namespace tallowmark
