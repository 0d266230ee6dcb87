#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QImage>
#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <optional>

namespace tallowmark {

// An image taken from the clipboard and not yet stored.
struct ClipboardImagePayload {
    QUuid id;
    // The clipboard's own bytes, or the PNG encoding of its image object. Stored as they are, but for
    // BMP, which the storage converts to PNG.
    QByteArray imageData;
    QImage previewImage;
    QString mimeType;      // "image/png", "image/jpeg", "image/tiff" or "image/bmp"
    QString fileExtension; // "png", "jpg", "tiff" or "bmp", without a dot
    // Size in points (72 per inch of the image's own resolution), rounded halves away from zero.
    std::optional<qint64> width;
    std::optional<qint64> height;
    // The clipboard's plain text trimmed at both ends; absent when it holds no plain text.
    std::optional<QString> suggestedCaption;

    // Compared over all fields; bytes shared by both copies (every copy of one paste) without reading
    // them, since a payload is compared on every change of the card that holds it.
    bool operator==(const ClipboardImagePayload &other) const
    {
        const bool sameBytes = imageData.size() == other.imageData.size()
                               && (imageData.constData() == other.imageData.constData() || imageData == other.imageData);
        return id == other.id && sameBytes && previewImage == other.previewImage && mimeType == other.mimeType
               && fileExtension == other.fileExtension && width == other.width && height == other.height
               && suggestedCaption == other.suggestedCaption;
    }
};

// The preview image is left out: equal payloads hash alike all the same.
inline size_t qHash(const ClipboardImagePayload &payload, size_t seed = 0)
{
    using ::qHash;
    const auto value = [](const auto &optional) -> size_t { return optional ? qHash(*optional) + 1 : 0; };
    return qHashMulti(seed, payload.id, payload.imageData, payload.mimeType, payload.fileExtension,
                      value(payload.width), value(payload.height), value(payload.suggestedCaption));
}

} // namespace tallowmark
