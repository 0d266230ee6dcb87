#include "store/ClipboardImageService.h"

#include "store/ImageDecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QSizeF>
#include <QVariant>

#include <array>
#include <cmath>

namespace tallowmark {

namespace {

struct PasteboardType {
    const char *format;
    const char *mimeType;
    const char *fileExtension;
};

constexpr std::array pasteboardTypes{
    PasteboardType{"image/png", "image/png", "png"},
    PasteboardType{"image/jpeg", "image/jpeg", "jpg"},
    PasteboardType{"image/tiff", "image/tiff", "tiff"},
    // Kept as PNG: the storage converts it on its worker (MediaStorageService::storedForm).
    PasteboardType{"image/bmp", "image/bmp", "bmp"},
};

struct DecodedPreview {
    QImage preview;
    QSize pixels; // of the whole image, as shown (orientation applied)
    std::optional<QSize> dotsPerMeter; // the header's, sides as shown
};

// A point is 1/72 inch of the image's own resolution, as its header records it. Qt gives an image
// without a stored resolution the default of a new image; such an image counts at 72 per inch, one
// point per pixel.
QSizeF sizeInPoints(QSize pixels, std::optional<QSize> dotsPerMeter)
{
    static const int defaultDotsPerMeterX = QImage(1, 1, QImage::Format_Mono).dotsPerMeterX();
    static const int defaultDotsPerMeterY = QImage(1, 1, QImage::Format_Mono).dotsPerMeterY();
    constexpr double metersPerInch = 0.0254;
    const auto points = [](int pixels, int dotsPerMeter, int defaultDotsPerMeter) {
        if (dotsPerMeter <= 0 || dotsPerMeter == defaultDotsPerMeter)
            return double(pixels);
        return pixels * 72.0 / (dotsPerMeter * metersPerInch);
    };
    if (!dotsPerMeter)
        return QSizeF(pixels);
    return {points(pixels.width(), dotsPerMeter->width(), defaultDotsPerMeterX),
            points(pixels.height(), dotsPerMeter->height(), defaultDotsPerMeterY)};
}

std::optional<DecodedPreview> decodedPreview(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QSize> stored = ImageDecoding::headerSize(buffer);
    if (stored && !ImageDecoding::isWithinMaximum(*stored))
        return std::nullopt;
    buffer.seek(0);
    std::optional<QSize> dotsPerMeter = ImageDecoding::headerDotsPerMeter(buffer);
    buffer.seek(0);
    QImage preview = ImageDecoding::readScaled(buffer, ImageDecoding::composerPreviewMaximumSide);
    if (preview.isNull())
        return std::nullopt;
    QSize pixels = stored.value_or(preview.size());
    // A turned photo (EXIF orientation) is shown with its sides swapped.
    if ((preview.width() > preview.height()) != (pixels.width() > pixels.height()) && preview.width() != preview.height()) {
        pixels.transpose();
        if (dotsPerMeter)
            dotsPerMeter->transpose();
    }
    return DecodedPreview{std::move(preview), pixels, dotsPerMeter};
}

std::optional<QString> suggestedCaption(const QMimeData &pasteboard)
{
    // Only real plain text: QMimeData::hasText() would also take a list of file addresses.
    if (!pasteboard.hasFormat(QStringLiteral("text/plain"))
        && !pasteboard.hasFormat(QStringLiteral("text/plain;charset=utf-8")))
        return std::nullopt;
    return pasteboard.text().trimmed();
}

ClipboardImagePayload makePayload(const QMimeData &pasteboard, QByteArray data, QImage image, const QSizeF &points,
                                  const char *mimeType, const char *fileExtension)
{
    return ClipboardImagePayload{
        .id = QUuid::createUuid(),
        .imageData = std::move(data),
        .previewImage = std::move(image),
        .mimeType = QString::fromLatin1(mimeType),
        .fileExtension = QString::fromLatin1(fileExtension),
        .width = qint64(std::llround(points.width())),
        .height = qint64(std::llround(points.height())),
        .suggestedCaption = suggestedCaption(pasteboard),
    };
}

} // namespace

std::optional<ClipboardImagePayload> ClipboardImageService::imagePayload(const QMimeData &pasteboard) const
{
    for (const PasteboardType &type : pasteboardTypes) {
        const QString format = QString::fromLatin1(type.format);
        if (!pasteboard.hasFormat(format))
            continue;
        QByteArray data = pasteboard.data(format);
        if (data.isEmpty())
            continue;
        QBuffer buffer(&data);
        if (!buffer.open(QIODevice::ReadOnly))
            continue;
        QImageReader reader(&buffer);
        reader.setAutoTransform(false);
        if (!reader.canRead())
            continue;
        // These formats tell their size up front; one whose header does not is no usable image.
        QSize pixels = reader.size();
        if (!pixels.isValid() || pixels.isEmpty() || !ImageDecoding::isWithinMaximum(pixels))
            continue;
        // A turned photo (EXIF orientation) is shown with its sides swapped.
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            pixels.transpose();
        buffer.close();
        // Points as if at 72 per inch until the preview tells the image's own resolution.
        return makePayload(pasteboard, std::move(data), QImage(), QSizeF(pixels), type.mimeType, type.fileExtension);
    }

    if (!pasteboard.hasImage())
        return std::nullopt;
    ImageDecoding::allowImagesUpToTheMaximum();
    const QImage image = qvariant_cast<QImage>(pasteboard.imageData());
    if (image.isNull() || !ImageDecoding::isWithinMaximum(image.size()))
        return std::nullopt;
    const QSizeF points = sizeInPoints(image.size(), QSize(image.dotsPerMeterX(), image.dotsPerMeterY()));
    if (!(points.width() > 0) || !(points.height() > 0))
        return std::nullopt;
    std::optional<QByteArray> png = pngData(image);
    if (!png)
        return std::nullopt;
    QImage preview = image.width() > ImageDecoding::composerPreviewMaximumSide || image.height() > ImageDecoding::composerPreviewMaximumSide
        ? image.scaled(ImageDecoding::composerPreviewMaximumSide, ImageDecoding::composerPreviewMaximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : image;
    return makePayload(pasteboard, std::move(*png), std::move(preview), points, "image/png", "png");
}

std::optional<PastedImagePreview> ClipboardImageService::decodePreview(const QByteArray &data)
{
    std::optional<DecodedPreview> decoded = decodedPreview(data);
    if (!decoded)
        return std::nullopt;
    const QSizeF points = sizeInPoints(decoded->pixels, decoded->dotsPerMeter);
    if (!(points.width() > 0) || !(points.height() > 0))
        return std::nullopt;
    return PastedImagePreview{std::move(decoded->preview), qint64(std::llround(points.width())),
                              qint64(std::llround(points.height()))};
}

bool ClipboardImageService::holdsImageTooLarge(const QMimeData &pasteboard)
{
    for (const PasteboardType &type : pasteboardTypes) {
        const QString format = QString::fromLatin1(type.format);
        if (!pasteboard.hasFormat(format))
            continue;
        QByteArray data = pasteboard.data(format);
        QBuffer buffer(&data);
        if (!buffer.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<QSize> stored = ImageDecoding::headerSize(buffer))
            return !ImageDecoding::isWithinMaximum(*stored);
    }
    return false;
}

std::optional<QByteArray> ClipboardImageService::pngData(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace tallowmark
