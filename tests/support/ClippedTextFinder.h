#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tallowmark {

// A text a window draws but cuts off: the part of its letters outside what shows of it.
struct ClippedText {
    QString text;
    QRectF drawn;   // where its letters go, in the window
    QRectF visible; // what of the window shows there: the clip, the widget's own visible area
    bool elided = false; // whole on screen, but shortened with "…" where the whole did not fit
};

// Paints the window with every widget in it, as the screen would show it, into a device that keeps
// the texts instead of pixels, and answers those whose letters (from the baseline up to the
// capitals' height) run past the painter's clip or, sideways, past what shows of the widget that
// paints them, or, up or down, past the widget's own rectangle. That covers labels and buttons too
// narrow for their text (Qt clips a text drawn in a rectangle it does not fit), painted rows and
// pills cut at their edges and a label's second line drawn below a box one line high, and leaves out
// text that wraps. A row a scroll area shows only in part is not cut off. Only texts the filter takes
// are looked at; those `elided` answers for (a text shortened with "…") count as cut too.
QList<ClippedText> findClippedTexts(QWidget &window, const std::function<bool(QStringView)> &filter,
                                    const std::function<bool(QStringView)> &elided = {});

QString describe(const QList<ClippedText> &clipped);

// Every text the window draws, painted as findClippedTexts paints it, in the order drawn.
QStringList drawnTexts(QWidget &window);

} // namespace tallowmark
