#include "store/DatabaseRow.h"

#include "store/DatabaseAccessError.h"
#include "store/DatabaseDateFormat.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace tallowmark {

DatabaseRow::DatabaseRow(sqlite3_stmt *statement, std::span<const int> recordColumns)
    : m_statement(statement)
    , m_recordColumns(recordColumns)
{
}

int DatabaseRow::columnIndex(const char *name) const
{
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(sqlite3_column_name(m_statement, i), name) == 0)
            return i;
    }
    throw DatabaseAccessError(std::string("no column named ") + name + " in the row");
}

int DatabaseRow::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

int DatabaseRow::resolve(int column) const
{
    return m_recordColumns.empty() ? column : m_recordColumns[static_cast<std::size_t>(column)];
}

void DatabaseRow::fail(int statementColumn, const char *what) const
{
    const char *name = sqlite3_column_name(m_statement, statementColumn);
    throw DatabaseRowDecodingError(std::string("could not decode column ") + (name ? name : "?") + ": " + what);
}

bool DatabaseRow::isNull(int column) const
{
    return sqlite3_column_type(m_statement, resolve(column)) == SQLITE_NULL;
}

QString DatabaseRow::text(int column) const
{
    const int index = resolve(column);
    const int type = sqlite3_column_type(m_statement, index);
    if (type == SQLITE_NULL)
        fail(index, "NULL where a text is required");
    if (type != SQLITE_TEXT)
        fail(index, "not a text");
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, index));
}

std::optional<QString> DatabaseRow::optionalText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

qint64 DatabaseRow::integer(int column) const
{
    const int index = resolve(column);
    const int type = sqlite3_column_type(m_statement, index);
    if (type == SQLITE_NULL)
        fail(index, "NULL where an integer is required");
    if (type != SQLITE_INTEGER)
        fail(index, "not an integer");
    return sqlite3_column_int64(m_statement, index);
}

std::optional<qint64> DatabaseRow::optionalInteger(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

double DatabaseRow::real(int column) const
{
    const int index = resolve(column);
    const int type = sqlite3_column_type(m_statement, index);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
        fail(index, "not a number");
    return sqlite3_column_double(m_statement, index);
}

QString DatabaseRow::anyValueAsText(int column) const
{
    const int index = resolve(column);
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, index)) : QString();
}

QByteArray DatabaseRow::blob(int column) const
{
    const int index = resolve(column);
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, index));
    return QByteArray(bytes, sqlite3_column_bytes(m_statement, index));
}

DatabaseArgument DatabaseRow::value(int column) const
{
    const int index = resolve(column);
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER: return DatabaseArgument(qint64(sqlite3_column_int64(m_statement, index)));
    case SQLITE_FLOAT: return DatabaseArgument(sqlite3_column_double(m_statement, index));
    case SQLITE_TEXT: {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
        return DatabaseArgument(DatabaseArgument::Value(QByteArray(bytes, sqlite3_column_bytes(m_statement, index))));
    }
    case SQLITE_BLOB: return DatabaseArgument(DatabaseArgument::Blob{blob(column)});
    default: return {};
    }
}

bool DatabaseRow::flag(int column) const
{
    return integer(column) != 0;
}

QDateTime DatabaseRow::date(int column) const
{
    const int index = resolve(column);
    const int type = sqlite3_column_type(m_statement, index);
    if (type == SQLITE_NULL)
        fail(index, "NULL where a date is required");
    if (type != SQLITE_TEXT)
        fail(index, "not a date text");
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
    const auto parsed = DatabaseDateFormat::parse(QByteArrayView(bytes, sqlite3_column_bytes(m_statement, index)));
    if (!parsed)
        fail(index, "not a date text");
    return *parsed;
}

std::optional<QDateTime> DatabaseRow::optionalDate(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return date(column);
}

} // namespace tallowmark
