#pragma once

#include <QDir>

namespace tallowmark {
class ImageCache;
}

namespace tallowmark::renders {

// The expanded card in each of its states, the in-card image preview and the preview panel's
// content, each on the card's real body over a sample desktop, as PNG files named "expanded-*.png"
// and "preview-panel-*.png". False when one could not be written.
bool renderExpandedViews(ImageCache &images, const QDir &out);

} // namespace tallowmark::renders
