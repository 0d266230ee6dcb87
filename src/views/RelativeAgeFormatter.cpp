#include "views/RelativeAgeFormatter.h"

#include <algorithm>
#include <array>

namespace tallowmark::RelativeAgeFormatter {

namespace {

struct Unit {
    qint64 seconds;
    const char *singular;
    const char *plural;
};

constexpr qint64 minute = 60;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;
constexpr qint64 week = 7 * day;
constexpr qint64 month = 2'629'746; // a twelfth of the mean Gregorian year
constexpr qint64 year = 12 * month;

constexpr std::array<Unit, 7> units{{
    {year, "yr.", "yr."},
    {month, "mo.", "mo."},
    {week, "wk.", "wk."},
    {day, "day", "days"},
    {hour, "hr.", "hr."},
    {minute, "min.", "min."},
    {1, "sec.", "sec."},
}};

} // namespace

QString text(const QDateTime &date, const QDateTime &now)
{
    if (!date.isValid() || !now.isValid())
        return {};
    // A date after now was written before the clock was set back: it is shown as now, never as
    // "in 23 hr.", which no note can be.
    const qint64 magnitude = std::max<qint64>(date.secsTo(now), 0);
    if (magnitude < 1)
        return QStringLiteral("now");
    for (const Unit &unit : units) {
        if (magnitude < unit.seconds)
            continue;
        const qint64 count = magnitude / unit.seconds;
        const QString amount =
            QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? unit.singular : unit.plural);
        return amount + QStringLiteral(" ago");
    }
    return QStringLiteral("now");
}

} // namespace tallowmark::RelativeAgeFormatter
