#pragma once

#include <QDir>

namespace tallowmark {
class ImageCache;
}

namespace tallowmark::renders {

// The quick card in each of its states, its focus rings and the shared pieces, as PNG files named
// "card-*.png" and "pieces*.png". False when one could not be written.
bool renderCardViews(ImageCache &images, const QDir &out);

} // namespace tallowmark::renders
