#include "dashboard/DashboardWindowFrame.h"

#include <QStringList>

#include <algorithm>

namespace tallowmark::DashboardWindowFrame {

QString encode(const QRect &frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> decode(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QStringList parts = stored.toString().split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QRect initialFrame(const std::optional<QRect> &stored, const QList<QRect> &availableScreens)
{
    if (stored) {
        // The screen that shows most of it.
        const QRect *area = nullptr;
        qint64 shown = 0;
        for (const QRect &screen : availableScreens) {
            const QRect overlap = screen.intersected(*stored);
            const qint64 size = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
            if (size > shown) {
                shown = size;
                area = &screen;
            }
        }
        if (area) {
            const QSize size = stored->size().boundedTo(area->size()).expandedTo(minimumSize);
            const int x = std::max(area->left(), std::min(stored->x(), area->left() + area->width() - size.width()));
            const int y = std::max(area->top(), std::min(stored->y(), area->top() + area->height() - size.height()));
            return QRect(QPoint(x, y), size);
        }
    }
    QRect frame(QPoint(0, 0), defaultSize);
    if (!availableScreens.isEmpty())
        frame.moveCenter(availableScreens.first().center());
    return frame;
}

} // namespace tallowmark::DashboardWindowFrame
