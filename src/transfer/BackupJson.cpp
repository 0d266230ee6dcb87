#include "transfer/BackupJson.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tallowmark::BackupJson {

namespace {

constexpr int indentWidth = 2;

void writeString(QByteArray &out, const QString &text)
{
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    const char *run = utf8.constData();
    const char *const end = run + utf8.size();
    // Plain stretches are appended whole; only the few bytes that need escaping go one by one.
    for (const char *p = run; p != end; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte != '"' && byte != '\\' && byte != '/')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (byte) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '/':
            out.append("\\/", 2);
            break;
        case '\b':
            out.append("\\b", 2);
            break;
        case '\f':
            out.append("\\f", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]};
            out.append(escaped, sizeof escaped);
        }
        }
    }
    out.append(run, end - run);
    out.append('"');
}

// Code-point order without allocating: UTF-16 order, except that a surrogate (a character
// above U+FFFF) sorts after U+E000..U+FFFF.
bool codePointLess(const QString &a, const QString &b)
{
    const qsizetype length = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        const auto rank = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF ? unit + 0x2000 : unit >= 0xE000 ? unit - 0x800 : unit; };
        return rank(x) < rank(y);
    }
    return a.size() < b.size();
}

void writeNumber(QByteArray &out, double value)
{
    const qint64 integral = static_cast<qint64>(value);
    if (std::isfinite(value) && static_cast<double>(integral) == value)
        out.append(QByteArray::number(integral));
    else if (std::isfinite(value))
        out.append(QByteArray::number(value, 'g', 17));
    else
        out.append("null");
}

void writeValue(QByteArray &out, const QJsonValue &value, int depth);

void newline(QByteArray &out, int depth)
{
    out.append('\n');
    out.append(depth * indentWidth, ' ');
}

void writeObject(QByteArray &out, const QJsonObject &object, int depth)
{
    if (object.isEmpty()) {
        out.append("{}");
        return;
    }
    // QJsonObject keeps its keys sorted already; sort only if that ever stops being so.
    std::vector<std::pair<QString, QJsonValue>> members;
    members.reserve(static_cast<size_t>(object.size()));
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        members.emplace_back(it.key(), it.value());
    const auto byKey = [](const auto &a, const auto &b) { return codePointLess(a.first, b.first); };
    if (!std::is_sorted(members.begin(), members.end(), byKey))
        std::sort(members.begin(), members.end(), byKey);
    out.append('{');
    bool first = true;
    for (const auto &[key, value] : members) {
        if (!first)
            out.append(',');
        first = false;
        newline(out, depth + 1);
        writeString(out, key);
        out.append(" : ", 3);
        writeValue(out, value, depth + 1);
    }
    newline(out, depth);
    out.append('}');
}

void writeArray(QByteArray &out, const QJsonArray &array, int depth)
{
    if (array.isEmpty()) {
        out.append("[]");
        return;
    }
    out.append('[');
    bool first = true;
    for (const QJsonValue &element : array) {
        if (!first)
            out.append(',');
        first = false;
        newline(out, depth + 1);
        writeValue(out, element, depth + 1);
    }
    newline(out, depth);
    out.append(']');
}

void writeValue(QByteArray &out, const QJsonValue &value, int depth)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        break;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double:
        if (value.toVariant().typeId() == QMetaType::LongLong)
            out.append(QByteArray::number(value.toInteger()));
        else
            writeNumber(out, value.toDouble());
        break;
    case QJsonValue::String:
        writeString(out, value.toString());
        break;
    case QJsonValue::Array:
        writeArray(out, value.toArray(), depth);
        break;
    case QJsonValue::Object:
        writeObject(out, value.toObject(), depth);
        break;
    }
}

} // namespace

QByteArray write(const QJsonObject &document)
{
    QByteArray out;
    writeObject(out, document, 0);
    return out;
}

QByteArray writeValue(const QJsonValue &value, int depth)
{
    QByteArray out;
    writeValue(out, value, depth);
    return out;
}

QByteArrayList writeObject(std::vector<std::pair<QString, QByteArrayList>> members, int depth)
{
    if (members.empty())
        return {QByteArrayLiteral("{}")};
    std::sort(members.begin(), members.end(), [](const auto &a, const auto &b) { return codePointLess(a.first, b.first); });
    QByteArrayList pieces;
    QByteArray glue("{");
    bool first = true;
    for (const auto &[key, text] : members) {
        if (!first)
            glue.append(',');
        first = false;
        newline(glue, depth + 1);
        writeString(glue, key);
        glue.append(" : ", 3);
        pieces.append(glue);
        pieces.append(text);
        glue.clear();
    }
    newline(glue, depth);
    glue.append('}');
    pieces.append(glue);
    return pieces;
}

void appendString(QByteArray &out, const QString &text)
{
    writeString(out, text);
}

void appendNewline(QByteArray &out, int depth)
{
    newline(out, depth);
}

void appendDate(QByteArray &out, const QDateTime &date)
{
    const qint64 milliseconds = date.toMSecsSinceEpoch();
    const qint64 seconds = milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
    qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const qint64 secondOfDay = seconds - days * 86400;
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const qint64 day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const qint64 month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 0 || year > 9999) {
        writeString(out, formatDate(date));
        return;
    }
    char text[] = "\"0000-00-00T00:00:00Z\"";
    const auto put = [&text](int at, qint64 value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = static_cast<char>('0' + value % 10);
    };
    put(1, year, 4);
    put(6, month, 2);
    put(9, day, 2);
    put(12, secondOfDay / 3600, 2);
    put(15, secondOfDay / 60 % 60, 2);
    put(18, secondOfDay % 60, 2);
    out.append(text, sizeof text - 1);
}

QString formatDate(const QDateTime &date)
{
    const qint64 milliseconds = date.toMSecsSinceEpoch();
    // Floor, so that 10:15:30.750 stays in second 30 also before 1970.
    const qint64 seconds = milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

std::optional<QDateTime> parseDate(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})Z$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.captured(group).toInt(); };
    // Four digits and a valid date (there is no year 0) keep the years within 0001-9999.
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace tallowmark::BackupJson
