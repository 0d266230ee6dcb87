#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class QIODevice;

namespace tallowmark {

// Reading images as large as cameras make. Qt refuses by default to decode an image of more than
// 128 MB (about 33 megapixels at 32 bits), so a phone's 48 MP photo would be dropped without a word:
// images are taken up to a ceiling of their own, kept as their stored bytes, and decoded only at the
// size a preview or thumbnail shows.
namespace ImageDecoding {

// The most pixels an image may hold; a larger one is refused with the sentence below.
inline constexpr qint64 maximumPixels = 250'000'000;
QString tooLargeMessage();

// Lets Qt decode images up to the ceiling (at up to 8 bytes per pixel). Once per process; every
// reader of stored or pasted images calls it before it reads.
void allowImagesUpToTheMaximum();

// The stored pixel size from the image's header (before any orientation); nothing when the
// header does not tell.
std::optional<QSize> headerSize(QIODevice &device);

// The resolution the image's own header records, in dots per metre (before any orientation), read
// without decoding the image at another size; nothing when the header records none that Qt reads.
std::optional<QSize> headerDotsPerMeter(QIODevice &device);

// Whether an image of that many pixels is taken.
bool isWithinMaximum(QSize pixels);

// The image decoded with its orientation applied, its longer side at most `maximumSide`: decoded
// straight at that size where the format can (JPEG), else decoded whole and scaled down. Null when
// it cannot be read or holds more pixels than the ceiling.
QImage readScaled(QIODevice &device, int maximumSide);

// The preview the composer shows of a pasted image (a 58-point square, sharp at up to four times
// that scale): the stored bytes are kept as they are, whatever their size.
inline constexpr int composerPreviewMaximumSide = 256;

} // namespace ImageDecoding

} // namespace tallowmark
