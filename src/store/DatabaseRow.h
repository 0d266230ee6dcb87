#pragma once

#include "store/DatabaseArgument.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <span>

struct sqlite3_stmt;

namespace tallowmark {

// The current row of a running statement, valid only inside the callback that receives it.
// A row made for a record reads through the record's own column order (columns are resolved by
// name once per statement); a plain row reads statement columns by position or by name.
// Every read of a value that does not fit throws DatabaseAccessError.
class DatabaseRow {
public:
    DatabaseRow(sqlite3_stmt *statement, std::span<const int> recordColumns = {});

    // The statement column of a name; throws when the row has none of that name.
    int columnIndex(const char *name) const;
    int columnCount() const;

    bool isNull(int column) const;
    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    qint64 integer(int column) const;
    std::optional<qint64> optionalInteger(int column) const;
    double real(int column) const;
    // Any value as SQLite renders it as text (empty for NULL); for diagnostics and dumps.
    QString anyValueAsText(int column) const;
    QByteArray blob(int column) const;
    // The value as stored, to be bound again unchanged: a place in a list's order.
    DatabaseArgument value(int column) const;
    // Integers 0 and 1 (any non-zero integer reads as true).
    bool flag(int column) const;
    QDateTime date(int column) const;
    std::optional<QDateTime> optionalDate(int column) const;

private:
    int resolve(int column) const;
    [[noreturn]] void fail(int statementColumn, const char *what) const;

    sqlite3_stmt *m_statement;
    std::span<const int> m_recordColumns;
};

} // namespace tallowmark
