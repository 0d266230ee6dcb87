#include "onboarding/OnboardingWindowFrame.h"

#include "platform/UserDefaults.h"

#include <QStringList>

namespace tallowmark::OnboardingWindowFrame {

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
    std::array<int, 4> values{};
    for (std::size_t index = 0; index < values.size(); ++index) {
        bool ok = false;
        values[index] = parts[qsizetype(index)].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QSize grownSize(QSize size)
{
    return size.expandedTo(minimumSize);
}

QSize openingSize(const UserDefaults &settings, QSize availableArea)
{
    const std::optional<QRect> stored = decode(settings.object(QString::fromLatin1(settingsKey)));
    if (!stored)
        return minimumSize;
    return grownSize(availableArea.isValid() ? stored->size().boundedTo(availableArea) : stored->size());
}

void store(UserDefaults &settings, const QRect &frame)
{
    settings.setString(QString::fromLatin1(settingsKey), encode(frame));
}

} // namespace tallowmark::OnboardingWindowFrame
