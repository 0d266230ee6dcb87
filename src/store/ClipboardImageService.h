#pragma once

#include "store/ClipboardImagePayload.h"

#include <QImage>

#include <optional>

class QMimeData;

namespace tallowmark {

// The composer's preview of a pasted image, and the image's size in points it tells.
struct PastedImagePreview {
    QImage image;
    qint64 width = 0;
    qint64 height = 0;
};

// Finds an image on the clipboard: its own PNG, JPEG, TIFF or BMP bytes (tried in that order; the
// first three kept unchanged, BMP converted to PNG when stored), else its image object encoded as
// PNG. Without state.
class ClipboardImageService final {
public:
    // Main thread. Encoded bytes are only looked at in their header: the payload comes without its
    // preview (decodePreview gives it), sized from the header; images of more pixels than
    // ImageDecoding::maximumPixels are not taken.
    std::optional<ClipboardImagePayload> imagePayload(const QMimeData &pasteboard) const;
    // Any thread (a worker: it decodes): the preview at most ImageDecoding::composerPreviewMaximumSide
    // on its longer side, decoded at that size; nothing when the bytes do not decode or hold more
    // pixels than an image may.
    static std::optional<PastedImagePreview> decodePreview(const QByteArray &data);
    // The clipboard's image holds more pixels than an image may (told by its header, without decoding).
    static bool holdsImageTooLarge(const QMimeData &pasteboard);

    // Any thread: the image encoded as PNG; nothing when it cannot be.
    static std::optional<QByteArray> pngData(const QImage &image);
};

} // namespace tallowmark
