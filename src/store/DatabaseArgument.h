#pragma once

#include "store/DatabaseDateFormat.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace tallowmark {

// One positional "?" argument of a statement, already in the store's encodings: texts as UTF-8,
// flags as 0 or 1, dates in the store's date form, absent values as NULL.
class DatabaseArgument {
public:
    struct Blob {
        QByteArray bytes;
        friend bool operator==(const Blob &, const Blob &) = default;
    };
    using Value = std::variant<std::monostate, qint64, double, QByteArray, Blob>;

    DatabaseArgument() = default;
    DatabaseArgument(std::nullopt_t) {}
    DatabaseArgument(const QString &text) : m_value(text.toUtf8()) {}
    DatabaseArgument(const char *utf8) : m_value(QByteArray(utf8)) {}
    DatabaseArgument(bool flag) : m_value(qint64(flag ? 1 : 0)) {}
    DatabaseArgument(int value) : m_value(qint64(value)) {}
    DatabaseArgument(qint64 value) : m_value(value) {}
    DatabaseArgument(double value) : m_value(value) {}
    DatabaseArgument(const QDateTime &date) : m_value(DatabaseDateFormat::utf8Text(date)) {}
    DatabaseArgument(Blob blob) : m_value(std::move(blob)) {}
    // A value as read, bound again unchanged (texts as their stored bytes).
    explicit DatabaseArgument(Value value) : m_value(std::move(value)) {}
    template <typename T>
    DatabaseArgument(const std::optional<T> &value)
    {
        if (value)
            *this = DatabaseArgument(*value);
    }

    const Value &value() const { return m_value; }
    friend bool operator==(const DatabaseArgument &, const DatabaseArgument &) = default;

private:
    Value m_value;
};

using DatabaseArguments = std::vector<DatabaseArgument>;

} // namespace tallowmark
