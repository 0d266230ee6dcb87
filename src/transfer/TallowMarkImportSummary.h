#pragma once

#include <QtGlobal>

namespace tallowmark {

// What a finished import inserted and how many records it found already stored.
struct TallowMarkImportSummary {
    qint64 contextsImported = 0;
    qint64 notesImported = 0;
    qint64 attachmentsImported = 0;
    qint64 projectsImported = 0;
    qint64 contextProjectLinksImported = 0;
    qint64 skippedDuplicates = 0;
    // Attachments left out although the package holds their image: no image of a kind TallowMark
    // shows, too large, or of another context than their item (each logged with its reason).
    qint64 skippedAttachments = 0;
    // Items and attachments whose id is stored with other content: the stored one is kept, the
    // backup's is not taken in, and neither is a duplicate of the other.
    qint64 differingRecordsKept = 0;
    // Attachments whose image the package does not hold: their items come in with their captions.
    qint64 missingImages = 0;

    bool operator==(const TallowMarkImportSummary &) const = default;
};

} // namespace tallowmark
