#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Small image files made in memory for the media and clipboard tests.
namespace tallowmark::MediaImageFixtures {

// Left half in one colour, right half in the other.
QImage twoColourImage(QSize size, QColor left, QColor right);

// The image encoded by Qt in the given format ("png", "jpeg", "tiff").
QByteArray encoded(const QImage &image, const char *format);

// A JPEG file with an EXIF block whose only entry is the orientation tag.
QByteArray withExifOrientation(const QByteArray &jpeg, quint16 orientation);

// A PNG file with every chunk of the given type left out (e.g. "pHYs", the stored resolution).
QByteArray withoutPngChunk(const QByteArray &png, const char *chunkType);

// The eight bytes that open a PNG file and its header chunk claiming the size (8-bit RGBA), with
// nothing after: enough for a reader to tell the size, nothing to decode.
QByteArray pngHeaderOnly(QSize size);

// The image as Qt decodes it from the bytes, without applying any orientation.
QImage decoded(const QByteArray &bytes);

} // namespace tallowmark::MediaImageFixtures
