#include "views/ByteCountFormatter.h"

#include <array>
#include <cmath>

namespace tallowmark::ByteCountFormatter {

namespace {

struct Unit {
    const char *name;
    int decimals;
};

constexpr std::array<Unit, 5> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}}};

QString number(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace

QString text(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("0 KB");
    const bool negative = bytes < 0;
    const double magnitude = std::fabs(double(bytes));
    const QString sign = negative ? QStringLiteral("-") : QString();
    if (magnitude < 1000)
        return sign + QString::number(qint64(magnitude)) + (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));

    double value = magnitude / 1000.0;
    std::size_t index = 0;
    // Move up a unit when the value would round to 1000 of the current one.
    while (index + 1 < units.size()
           && std::round(value * std::pow(10.0, units[index].decimals)) >= 1000.0 * std::pow(10.0, units[index].decimals)) {
        value /= 1000.0;
        ++index;
    }
    return sign + number(value, units[index].decimals) + QLatin1Char(' ') + QLatin1String(units[index].name);
}

} // namespace tallowmark::ByteCountFormatter
