#pragma once

#include <QDir>

namespace tallowmark {
class ImageCache;
}

namespace tallowmark::renders {

// The tray icon's menu and the quit question, as PNG files named "tray-menu.png" and
// "quit-question.png". False when one could not be written.
bool renderAppViews(ImageCache &images, const QDir &out);

} // namespace tallowmark::renders
