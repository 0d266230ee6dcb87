#pragma once

#include "views/TextBlock.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace tallowmark {

// Places the pieces of a widget laid out left to right, mirrored whole when the widget reads right to
// left: a frame at the same distance from the other edge, a text set from its right edge.
class Mirror {
public:
    Mirror(bool mirrored, double width)
        : m_mirrored(mirrored)
        , m_width(width)
    {
    }

    QRectF place(const QRectF &frame) const
    {
        return m_mirrored ? QRectF(m_width - frame.right(), frame.top(), frame.width(), frame.height()) : frame;
    }

    void paintText(QPainter &painter, const TextBlock &block, const QPointF &topLeft, const QColor &color) const
    {
        if (m_mirrored)
            block.paintRightAligned(painter, QPointF(m_width - topLeft.x(), topLeft.y()), color);
        else
            block.paint(painter, topLeft, color);
    }

private:
    bool m_mirrored;
    double m_width;
};

} // namespace tallowmark
