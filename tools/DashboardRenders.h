#pragma once

#include <QDir>

namespace tallowmark {
class ImageCache;
}

namespace tallowmark::renders {

// The dashboard window's content in each of its states, over sample stores, as PNG files named
// "dashboard-*.png". False when one could not be written.
bool renderDashboard(ImageCache &images, const QDir &out);

} // namespace tallowmark::renders
