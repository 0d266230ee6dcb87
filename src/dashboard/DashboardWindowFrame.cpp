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
        const bool onScreen = std::ranges::any_of(availableScreens, [&](const QRect &screen) {
            return screen.intersects(*stored);
        });
        if (onScreen)
            return QRect(stored->topLeft(), stored->size().expandedTo(minimumSize));
    }
    QRect frame(QPoint(0, 0), defaultSize);
    if (!availableScreens.isEmpty())
        frame.moveCenter(availableScreens.first().center());
    return frame;
}

} // namespace tallowmark::DashboardWindowFrame
