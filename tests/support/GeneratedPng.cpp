#include "support/GeneratedPng.h"

#include <QtEndian>

#include <zlib.h>

#include <vector>

namespace tallowmark {

namespace {

void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    const quint32 length = qToBigEndian(quint32(data.size()));
    png.append(reinterpret_cast<const char *>(&length), 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    const quint32 crc = qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
    png.append(reinterpret_cast<const char *>(&crc), 4);
}

} // namespace

QByteArray generatedPng(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bits a channel
    header[9] = 2; // RGB
    appendChunk(png, "IHDR", header);
    z_stream stream{};
    deflateInit(&stream, 1);
    // Written through a plain pointer, the blue bands only when they move: a test builds images of
    // a hundred million pixels in its unoptimised build.
    std::vector<char> row(1 + std::size_t(width) * 3, '\0');
    for (quint32 x = 0; x < width; ++x)
        row[1 + x * 3] = char(x * 255 / width);
    QByteArray compressed;
    std::vector<unsigned char> buffer(1 << 16);
    for (quint32 y = 0; y < height; ++y) {
        char *pixel = row.data() + 1;
        const char green = char(y * 255 / height);
        if (y == 0 || y / 89 != (y - 1) / 89) {
            for (quint32 x = 0; x < width; ++x)
                pixel[x * 3 + 2] = char((x / 97 + y / 89) * 37);
        }
        for (quint32 x = 0; x < width; ++x)
            pixel[x * 3 + 1] = green;
        stream.next_in = reinterpret_cast<Bytef *>(row.data());
        stream.avail_in = uInt(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char *>(buffer.data()), qsizetype(buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    for (qsizetype offset = 0; offset < compressed.size(); offset += 1 << 20)
        appendChunk(png, "IDAT", compressed.mid(offset, 1 << 20));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace tallowmark
