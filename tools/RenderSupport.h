#pragma once

#include "views/ImageCache.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

namespace tallowmark::renders {

// Shows the widget and lets images decode and layouts settle before it is grabbed.
inline void settle(QWidget &widget, ImageCache &images)
{
    widget.show();
    for (int round = 0; round < 4; ++round) {
        QApplication::processEvents();
        widget.grab();
        images.waitForLoads();
        QApplication::processEvents();
    }
}

inline bool save(QWidget &widget, ImageCache &images, const QDir &out, const QString &name)
{
    settle(widget, images);
    const QString path = out.filePath(name + QStringLiteral(".png"));
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    widget.hide();
    return saved;
}

} // namespace tallowmark::renders
