#include "store/DatabaseDateFormat.h"

#include "core/UtcDateTime.h"
#include "store/DatabaseAccessError.h"

namespace tallowmark::DatabaseDateFormat {

namespace {

constexpr qint64 msecsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 daysFromCivil(qint64 year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<qint64>(dayOfEra) - 719468;
}

bool digits(QByteArrayView text, qsizetype from, qsizetype count, int &value)
{
    if (from + count > text.size())
        return false;
    value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

void appendDigits(char *&out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out += width;
}

} // namespace

QByteArray utf8Text(const QDateTime &date)
{
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    if (!utc.isValid())
        throw DatabaseAccessError("An invalid date cannot be stored.");
    if (day.year() < 1 || day.year() > 9999) {
        throw DatabaseAccessError("A date in the year " + std::to_string(day.year())
                                  + " cannot be stored: only the years 0001 to 9999 can.");
    }
    QByteArray result(23, Qt::Uninitialized);
    char *out = result.data();
    appendDigits(out, day.year(), 4);
    *out++ = '-';
    appendDigits(out, day.month(), 2);
    *out++ = '-';
    appendDigits(out, day.day(), 2);
    *out++ = ' ';
    appendDigits(out, time.hour(), 2);
    *out++ = ':';
    appendDigits(out, time.minute(), 2);
    *out++ = ':';
    appendDigits(out, time.second(), 2);
    *out++ = '.';
    appendDigits(out, time.msec(), 3);
    return result;
}

QString text(const QDateTime &date)
{
    return QString::fromLatin1(utf8Text(date));
}

std::optional<QDateTime> parse(QByteArrayView text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    if (!digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !digits(text, 5, 2, month)
        || text[7] != '-' || !digits(text, 8, 2, day))
        return std::nullopt;
    qsizetype at = 10;
    if (at < text.size()) {
        if ((text[at] != ' ' && text[at] != 'T') || !digits(text, at + 1, 2, hour) || text.size() < at + 6
            || text[at + 3] != ':' || !digits(text, at + 4, 2, minute))
            return std::nullopt;
        at += 6;
        if (at < text.size()) {
            if (text[at] != ':' || !digits(text, at + 1, 2, second))
                return std::nullopt;
            at += 3;
            if (at < text.size()) {
                if (text[at] != '.' || at + 1 >= text.size())
                    return std::nullopt;
                int scale = 100;
                for (qsizetype i = at + 1; i < text.size(); ++i) {
                    const char c = text[i];
                    if (c < '0' || c > '9')
                        return std::nullopt;
                    msec += (c - '0') * scale;
                    scale /= 10;
                }
            }
        }
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    const qint64 msecs = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * msecsPerDay
        + ((hour * 60 + minute) * 60 + second) * 1000LL + msec;
    return utcFromMSecsSinceEpoch(msecs);
}

} // namespace tallowmark::DatabaseDateFormat
