#pragma once

#include "store/MediaItem.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <optional>

namespace tallowmark {

// What the floating preview panel shows for one stored image, and its four actions. The card's media
// preview fills it; the content widget is made by whoever set makeMediaPreviewContent.
struct MediaPreviewContent {
    MediaItem mediaItem;
    // Absent when the file did not read: the content shows its placeholder.
    std::optional<QImage> image;
    // Where the image is drawn, in logical pixels.
    QSize displayImageSize;
    std::function<void()> onCopy;
    std::function<void()> onReveal;
    std::function<void()> onOpen;
    std::function<void()> onClose;
};

} // namespace tallowmark
