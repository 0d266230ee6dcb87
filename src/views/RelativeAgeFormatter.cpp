#include "views/RelativeAgeFormatter.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <limits>

namespace tallowmark::RelativeAgeFormatter {

namespace {

struct Unit {
    qint64 seconds;
    const char *text; // "%n ... ago", its plural forms in the catalogues
};

constexpr qint64 minute = 60;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;
constexpr qint64 week = 7 * day;
constexpr qint64 month = 2'629'746; // a twelfth of the mean Gregorian year
constexpr qint64 year = 12 * month;

constexpr std::array<Unit, 7> units{{
    {year, QT_TRANSLATE_N_NOOP("Ages", "%n yr. ago")},
    {month, QT_TRANSLATE_N_NOOP("Ages", "%n mo. ago")},
    {week, QT_TRANSLATE_N_NOOP("Ages", "%n wk. ago")},
    {day, QT_TRANSLATE_N_NOOP("Ages", "%n days ago")},
    {hour, QT_TRANSLATE_N_NOOP("Ages", "%n hr. ago")},
    {minute, QT_TRANSLATE_N_NOOP("Ages", "%n min. ago")},
    {1, QT_TRANSLATE_N_NOOP("Ages", "%n sec. ago")},
}};

} // namespace

Age age(const QDateTime &date, const QDateTime &now)
{
    if (!date.isValid() || !now.isValid())
        return {};
    // A date after now was written before the clock was set back: it is shown as now, never as
    // "in 23 hr.", which no note can be.
    const qint64 magnitude = std::max<qint64>(date.secsTo(now), 0);
    if (magnitude < 1)
        return {0, 0};
    for (std::size_t index = 0; index < units.size(); ++index) {
        const Unit &unit = units[index];
        if (magnitude < unit.seconds)
            continue;
        return {int(units.size() - index), std::min<qint64>(magnitude / unit.seconds, std::numeric_limits<int>::max())};
    }
    return {0, 0};
}

QString text(const QDateTime &date, const QDateTime &now)
{
    const Age shown = age(date, now);
    if (shown.unit < 0)
        return {};
    if (shown.unit == 0)
        return QCoreApplication::translate("Ages", "now");
    return QCoreApplication::translate("Ages", units[units.size() - std::size_t(shown.unit)].text, nullptr,
                                       int(shown.count));
}

} // namespace tallowmark::RelativeAgeFormatter
