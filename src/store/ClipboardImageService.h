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
    std::optional<ClipboardImagePayload> imagePayload(const QMimeData &pasteboard) const;

private:
    static std::optional<QByteArray> pngData(const QImage &image);
};

} // namespace tallowmark
