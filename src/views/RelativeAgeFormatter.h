#pragma once

#include <QDateTime>
#include <QString>

namespace tallowmark {

// The age of a date against now in short units, as item rows and cards show it: "now", "5 sec. ago",
// "3 min. ago", "2 hr. ago", "1 day ago", "3 wk. ago", "4 mo. ago", "1 yr. ago"; a date in the
// future (the clock was set back) is "now". Whole units, counted down from the largest that fits.
namespace RelativeAgeFormatter {

QString text(const QDateTime &date, const QDateTime &now);

// What text() shows, without making the text: equal ages read the same.
struct Age {
    int unit = -1; // -1: no age (a date missing), 0: now, then seconds, minutes, ... years
    qint64 count = 0;
    bool operator==(const Age &) const = default;
};
Age age(const QDateTime &date, const QDateTime &now);

} // namespace RelativeAgeFormatter

} // namespace tallowmark
