#pragma once

#include "store/ClipboardImagePayload.h"

#include <optional>

class QImage;
class QMimeData;

namespace tallowmark {

// Finds an image on the clipboard: its own PNG, JPEG or TIFF bytes (kept unchanged, tried in that
// order), else its image object encoded as PNG. Without state; main thread.
class ClipboardImageService final {
public:
    // The preview is decoded at most 2048 pixels on its longer side; images of more pixels than
    // ImageDecoding::maximumPixels are not taken.
    std::optional<ClipboardImagePayload> imagePayload(const QMimeData &pasteboard) const;
    // The clipboard's image holds more pixels than an image may (told by its header, without decoding).
    static bool holdsImageTooLarge(const QMimeData &pasteboard);

private:
    static std::optional<QByteArray> pngData(const QImage &image);
};

} // namespace tallowmark
