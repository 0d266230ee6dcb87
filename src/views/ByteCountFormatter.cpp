#include "views/ByteCountFormatter.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <cmath>

namespace tallowmark::ByteCountFormatter {

namespace {

struct Unit {
    const char *text; // "%1 KB": the number, then the unit, as the language writes them
    int decimals;
};

constexpr std::array<Unit, 5> units{{{QT_TRANSLATE_NOOP("Sizes", "%1 KB"), 0},
                                     {QT_TRANSLATE_NOOP("Sizes", "%1 MB"), 1},
                                     {QT_TRANSLATE_NOOP("Sizes", "%1 GB"), 2},
                                     {QT_TRANSLATE_NOOP("Sizes", "%1 TB"), 2},
                                     {QT_TRANSLATE_NOOP("Sizes", "%1 PB"), 2}}};

// In the system's locale ("1.5", "1,5"), without trailing zeros.
QString number(double value, int decimals)
{
    const QLocale locale;
    QString text = locale.toString(value, 'f', decimals);
    if (decimals > 0 && text.contains(locale.decimalPoint())) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(locale.zeroDigit().size());
        if (text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
    }
    return text;
}

} // namespace

QString text(qint64 bytes)
{
    if (bytes == 0)
        return QCoreApplication::translate("Sizes", units[0].text).arg(QLocale().toString(0));
    const bool negative = bytes < 0;
    const double magnitude = std::fabs(double(bytes));
    const QString sign = negative ? QLocale().negativeSign() : QString();
    if (magnitude < 1000)
        return sign + QCoreApplication::translate("Sizes", "%n bytes", nullptr, int(magnitude));

    double value = magnitude / 1000.0;
    std::size_t index = 0;
    // Move up a unit when the value would round to 1000 of the current one.
    while (index + 1 < units.size()
           && std::round(value * std::pow(10.0, units[index].decimals)) >= 1000.0 * std::pow(10.0, units[index].decimals)) {
        value /= 1000.0;
        ++index;
    }
    return sign + QCoreApplication::translate("Sizes", units[index].text).arg(number(value, units[index].decimals));
}

} // namespace tallowmark::ByteCountFormatter
