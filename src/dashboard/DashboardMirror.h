#pragma once

#include "views/TextBlock.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRectF>

namespace tallowmark {

// Painted rows are laid out from the leading edge as in a left-to-right language; in a right-to-left
// one each part is then mirrored within its row, so the icon, the texts, the counts and the controls
// change sides together with the rest of the window.
class DashboardMirror final {
public:
    explicit DashboardMirror(const QRectF &frame,
                             bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft)
        : m_left(frame.left())
        , m_right(frame.right())
        , m_rightToLeft(rightToLeft)
    {
    }

    bool isRightToLeft() const { return m_rightToLeft; }

    QRectF operator()(const QRectF &rect) const
    {
        if (!m_rightToLeft)
            return rect;
        return {m_left + m_right - rect.right(), rect.top(), rect.width(), rect.height()};
    }

    // Where a text `width` wide starts that stands at `x` in the left-to-right layout.
    double textLeft(double x, double width) const { return m_rightToLeft ? m_left + m_right - x - width : x; }

    // Paints a text in its own direction wherever it stands: an English line in a right-to-left
    // window still reads "3 memories", not "memories 3".
    static void paint(QPainter &painter, const TextBlock &block, const QPointF &topLeft, const QColor &colour)
    {
        painter.save();
        painter.setLayoutDirection(block.lines.value(0).text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        block.paint(painter, topLeft, colour);
        painter.restore();
    }

private:
    double m_left;
    double m_right;
    bool m_rightToLeft;
};

} // namespace tallowmark
