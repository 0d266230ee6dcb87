#include "store/ImageDecoding.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QIODevice>

#include <climits>
#include <mutex>

namespace tallowmark::ImageDecoding {

namespace {

// Sixteen bits per channel with alpha is the widest a decoder hands back.
constexpr qint64 widestPixelBytes = 8;

quint32 bigEndian32(const char *bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

// A PNG records its resolution in its pHYs chunk, before the image data; Qt reads it only in metres.
// Nothing when the device holds no PNG; an empty size when the PNG records none.
std::optional<QSize> pngDotsPerMeter(QIODevice &device)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (device.peek(signature.size()) != signature)
        return std::nullopt;
    const qint64 start = device.pos();
    device.seek(start + signature.size());
    QSize found;
    // Chunks are read up to the image data: a header that goes on longer records nothing usable.
    for (int chunks = 0; chunks < 1024; ++chunks) {
        const QByteArray head = device.read(8);
        if (head.size() != 8)
            break;
        const quint32 length = bigEndian32(head.constData());
        const QByteArray type = head.mid(4);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "pHYs" && length == 9) {
            const QByteArray data = device.read(9);
            const quint32 x = bigEndian32(data.constData());
            const quint32 y = bigEndian32(data.constData() + 4);
            if (data.size() == 9 && data.at(8) == 1 && x > 0 && y > 0 && x <= quint32(INT_MAX) && y <= quint32(INT_MAX))
                found = QSize(int(x), int(y));
            break;
        }
        // The chunk's data and its check sum.
        if (!device.seek(device.pos() + qint64(length) + 4))
            break;
    }
    device.seek(start);
    return found;
}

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

std::optional<QSize> headerDotsPerMeter(QIODevice &device)
{
    if (const std::optional<QSize> png = pngDotsPerMeter(device))
        return png->isEmpty() ? std::nullopt : png;
    // Other formats are asked of their decoder for one pixel at the stored size: no scaled read, so
    // the resolution is the header's as it stands.
    const qint64 start = device.pos();
    QImageReader reader(&device);
    reader.setAutoTransform(false);
    reader.setClipRect(QRect(0, 0, 1, 1));
    allowImagesUpToTheMaximum();
    const QImage corner = reader.read();
    device.seek(start);
    if (corner.isNull() || corner.dotsPerMeterX() <= 0 || corner.dotsPerMeterY() <= 0)
        return std::nullopt;
    return QSize(corner.dotsPerMeterX(), corner.dotsPerMeterY());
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
