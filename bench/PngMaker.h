#pragma once

// PNG files made as they are written (8-bit RGB gradients), for the benches that paste images.

#include <zlib.h>

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace benchpng {

inline void chunk(std::string &out, const char *type, const std::string &data)
{
    const uint32_t length = htonl(uint32_t(data.size()));
    out.append(reinterpret_cast<const char *>(&length), 4);
    std::string typed(type, 4);
    typed += data;
    out += typed;
    const uint32_t crc = htonl(uint32_t(crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size()))));
    out.append(reinterpret_cast<const char *>(&crc), 4);
}

// noiseBits: that many low bits of each channel random, as a photo or a busy screenshot has them, so
// the file is as large as theirs (0: a gradient that deflates to almost nothing).
inline std::string makePng(uint32_t width, uint32_t height, unsigned noiseBits = 0)
{
    uint32_t random = 0x9e3779b9u ^ width ^ (height << 16);
    const unsigned noiseMask = (1u << noiseBits) - 1;
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header(13, '\0');
    const uint32_t w = htonl(width), h = htonl(height);
    std::memcpy(header.data(), &w, 4);
    std::memcpy(header.data() + 4, &h, 4);
    header[8] = 8; // bits
    header[9] = 2; // RGB
    chunk(png, "IHDR", header);
    z_stream stream{};
    deflateInit(&stream, 1);
    std::string row(1 + size_t(width) * 3, '\0');
    std::string compressed;
    std::vector<unsigned char> buffer(1 << 20);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            row[1 + x * 3] = char(x * 255 / width);
            row[2 + x * 3] = char(y * 255 / height);
            row[3 + x * 3] = char(((x / 97) + (y / 89)) * 37);
            if (noiseMask != 0) {
                for (int channel = 1; channel <= 3; ++channel) {
                    random = random * 1664525u + 1013904223u;
                    row[channel + x * 3] = char(uint8_t(row[channel + x * 3]) ^ ((random >> 24) & noiseMask));
                }
            }
        }
        stream.next_in = reinterpret_cast<Bytef *>(row.data());
        stream.avail_in = uInt(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char *>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    for (size_t offset = 0; offset < compressed.size(); offset += 1 << 20)
        chunk(png, "IDAT", compressed.substr(offset, 1 << 20));
    chunk(png, "IEND", {});
    return png;
}

} // namespace benchpng
