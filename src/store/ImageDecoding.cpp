#include "store/ImageDecoding.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QIODevice>

#include <mutex>

namespace tallowmark::ImageDecoding {

namespace {

// Sixteen bits per channel with alpha is the widest a decoder hands back.
constexpr qint64 widestPixelBytes = 8;

} // namespace

void allowImagesUpToTheMaximum()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const qint64 megabytes = maximumPixels * widestPixelBytes / (1024 * 1024) + 1;
        if (QImageReader::allocationLimit() < megabytes)
            QImageReader::setAllocationLimit(int(megabytes));
    });
}

bool isWithinMaximum(QSize pixels)
{
    return pixels.isValid() && qint64(pixels.width()) * qint64(pixels.height()) <= maximumPixels;
}

QString tooLargeMessage()
{
    return QCoreApplication::translate("Store", "Too large to paste: an image holds at most 250 megapixels.");
}

std::optional<QSize> headerSize(QIODevice &device)
{
    QImageReader reader(&device);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

QImage readScaled(QIODevice &device, int maximumSide)
{
    allowImagesUpToTheMaximum();
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !isWithinMaximum(stored))
        return {};
    if (stored.isValid() && (stored.width() > maximumSide || stored.height() > maximumSide))
        reader.setScaledSize(stored.scaled(maximumSide, maximumSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (!stored.isValid() && !isWithinMaximum(image.size()))
        return {};
    if (image.width() > maximumSide || image.height() > maximumSide)
        image = image.scaled(maximumSide, maximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace tallowmark::ImageDecoding
