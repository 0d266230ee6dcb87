#pragma once

#include "store/AttachmentRecord.h"
#include "store/NoteRecord.h"

namespace tallowmark {

// One entry of an image list: a media item and its newest attachment. Identity is the item's id.
struct MediaItem {
    NoteRecord note;
    AttachmentRecord attachment;

    const QString &id() const { return note.id; }
    bool operator==(const MediaItem &) const = default;
};

inline size_t qHash(const MediaItem &item, size_t seed = 0)
{
    return qHash(item.attachment, qHash(item.note, seed));
}

} // namespace tallowmark
