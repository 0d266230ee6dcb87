#pragma once

#include <QByteArray>

namespace tallowmark {

// An 8-bit RGB PNG of gradients written row by row, so a picture of hundreds of megapixels costs its
// compressed bytes only (a few MB), never its pixels: an image that is slow to decode and small to hold.
QByteArray generatedPng(quint32 width, quint32 height);

} // namespace tallowmark
