#include "store/ClipboardImageService.h"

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
};

QImage decodedImage(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

// A point is 1/72 inch of the image's own resolution. Qt gives an image without a stored resolution
// the default of a new image; such an image counts at 72 per inch, one point per pixel.
QSizeF sizeInPoints(const QImage &image)
{
    static const int defaultDotsPerMeterX = QImage(1, 1, QImage::Format_Mono).dotsPerMeterX();
    static const int defaultDotsPerMeterY = QImage(1, 1, QImage::Format_Mono).dotsPerMeterY();
    constexpr double metersPerInch = 0.0254;
    const auto points = [](int pixels, int dotsPerMeter, int defaultDotsPerMeter) {
        if (dotsPerMeter <= 0 || dotsPerMeter == defaultDotsPerMeter)
            return double(pixels);
        return pixels * 72.0 / (dotsPerMeter * metersPerInch);
    };
    return {points(image.width(), image.dotsPerMeterX(), defaultDotsPerMeterX),
            points(image.height(), image.dotsPerMeterY(), defaultDotsPerMeterY)};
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
        QImage image = decodedImage(data);
        if (image.isNull())
            continue;
        const QSizeF points = sizeInPoints(image);
        if (!(points.width() > 0) || !(points.height() > 0))
            continue;
        return makePayload(pasteboard, std::move(data), std::move(image), points, type.mimeType, type.fileExtension);
    }

    if (!pasteboard.hasImage())
        return std::nullopt;
    QImage image = qvariant_cast<QImage>(pasteboard.imageData());
    if (image.isNull())
        return std::nullopt;
    const QSizeF points = sizeInPoints(image);
    if (!(points.width() > 0) || !(points.height() > 0))
        return std::nullopt;
    std::optional<QByteArray> png = pngData(image);
    if (!png)
        return std::nullopt;
    return makePayload(pasteboard, std::move(*png), std::move(image), points, "image/png", "png");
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
