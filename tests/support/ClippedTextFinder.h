#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QWidget;

namespace tallowmark {

// A text a window draws but cuts off: the part of its letters outside what shows of it.
struct ClippedText {
    QString text;
    QRectF drawn;   // where its letters go, in the window
    QRectF visible; // what of the window shows there: the clip, the widget's own visible area
};

// Paints the window with every widget in it, as the screen would show it, into a device that keeps
// the texts instead of pixels, and answers those whose letters (from the baseline up to the
// capitals' height) run past the painter's clip or, sideways, past what shows of the widget that
// paints them. That covers labels and buttons too narrow for their text (Qt clips a text drawn in a
// rectangle it does not fit) and painted rows and pills cut at their edges, and leaves out text
// that wraps or is elided: it fits. A row a scroll area shows only in part is not cut off.
// Only texts the filter takes are looked at.
QList<ClippedText> findClippedTexts(QWidget &window, const std::function<bool(QStringView)> &filter);

QString describe(const QList<ClippedText> &clipped);

} // namespace tallowmark
