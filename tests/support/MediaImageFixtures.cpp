#include "support/MediaImageFixtures.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

namespace tallowmark::MediaImageFixtures {

QImage twoColourImage(QSize size, QColor left, QColor right)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), left);
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), right);
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("could not encode a test image as %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation)
{
    // Big-endian TIFF header, one IFD with one SHORT entry (tag 0x0112), no next IFD.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2a\0\0\0\x08", 8);
    exif += QByteArray("\0\x01", 2);
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);
    exif += char(orientation >> 8);
    exif += char(orientation & 0xff);
    exif += QByteArray("\0\0", 2);
    exif += QByteArray("\0\0\0\0", 4);

    QByteArray segment("\xff\xe1", 2);
    const quint16 length = quint16(exif.size() + 2);
    segment += char(length >> 8);
    segment += char(length & 0xff);
    segment += exif;

    // After the start-of-image marker and the JFIF block when there is one.
    qsizetype insertAt = 2;
    if (jpeg.size() > 6 && quint8(jpeg[2]) == 0xff && quint8(jpeg[3]) == 0xe0)
        insertAt = 4 + (quint8(jpeg[4]) << 8 | quint8(jpeg[5]));
    QByteArray result = jpeg;
    result.insert(insertAt, segment);
    return result;
}

QByteArray withoutPngChunk(const QByteArray &png, const char *chunkType)
{
    constexpr qsizetype signatureSize = 8;
    QByteArray result = png.left(signatureSize);
    qsizetype offset = signatureSize;
    while (offset + 12 <= png.size()) {
        const quint32 dataLength = qFromBigEndian<quint32>(png.constData() + offset);
        const qsizetype chunkSize = 12 + qsizetype(dataLength);
        if (png.mid(offset + 4, 4) != QByteArray(chunkType, 4))
            result += png.mid(offset, chunkSize);
        offset += chunkSize;
    }
    return result;
}

QByteArray pngHeaderOnly(QSize size)
{
    const auto bigEndian = [](QByteArray &bytes, quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((value >> shift) & 0xff));
    };
    // A chunk: its length, its type and data, their CRC-32.
    const auto chunk = [&bigEndian](QByteArray &png, const QByteArray &typeAndData) {
        bigEndian(png, quint32(typeAndData.size() - 4));
        png.append(typeAndData);
        quint32 crc = 0xffffffffu;
        for (const char byte : typeAndData) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        bigEndian(png, crc ^ 0xffffffffu);
    };
    QByteArray header("IHDR");
    bigEndian(header, quint32(size.width()));
    bigEndian(header, quint32(size.height()));
    header.append("\x08\x06\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, header);
    // An empty data chunk: a reader stops looking for the header's companions there.
    chunk(png, QByteArray("IDAT"));
    return png;
}

QImage decoded(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace tallowmark::MediaImageFixtures
