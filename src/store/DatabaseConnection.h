#pragma once

#include "store/DatabaseAccessError.h"
#include "store/DatabaseArgument.h"
#include "store/DatabaseRow.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace SQLite {
class Database;
}

namespace tallowmark {

// What a block of DatabaseQueue::read or write works with: parameterised statements with
// positional "?" arguments, rows fetched as records, single values, whole-record inserts and
// updates. SQL texts are always literals of the store or built from them; values only ever travel
// as arguments. Errors of SQLite arrive as SQLite::Exception, others as DatabaseAccessError.
//
// A record type R provides: R::databaseTableName, R::databaseColumns (column names in record order,
// the first being the primary key "id"), R::fromRow(const DatabaseRow &) reading those columns by
// their position in that list, and R::databaseArguments() giving their values in the same order.
class DatabaseConnection final {
public:
    explicit DatabaseConnection(SQLite::Database &database);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    // Runs one statement to its end; returns the number of rows it changed.
    int execute(std::string_view sql, const DatabaseArguments &arguments = {});

    // Calls onRow for each row until it returns false or the rows end.
    void forEachRow(std::string_view sql, const DatabaseArguments &arguments,
                    const std::function<bool(const DatabaseRow &)> &onRow);

    // A row that does not decode is left out and logged (by its id) and counted in skippedRows(),
    // so one bad row cannot hide every other.
    template <typename R>
    std::vector<R> fetchAll(std::string_view sql, const DatabaseArguments &arguments = {})
    {
        std::vector<R> records;
        forEachRecord<R>(sql, arguments, [&](R &record) { records.push_back(std::move(record)); });
        return records;
    }

    // Gives each row's record to onRecord in turn, so that a long list is never held whole. A row
    // that does not decode is left out as fetchAll leaves it, and its id (empty when that cannot be
    // read either) given to onSkipped.
    template <typename R>
    void forEachRecord(std::string_view sql, const DatabaseArguments &arguments, const std::function<void(R &)> &onRecord,
                       const std::function<void(const QString &)> &onSkipped = {})
    {
        run(sql, arguments, R::databaseColumns, [&](const DatabaseRow &row) {
            std::optional<R> record;
            try {
                record.emplace(R::fromRow(row));
            } catch (const DatabaseRowDecodingError &error) {
                const char *table = "?";
                if constexpr (requires { R::databaseTableName; })
                    table = R::databaseTableName;
                const std::optional<QString> id = skipRow(table, row, error);
                if (onSkipped)
                    onSkipped(id.value_or(QString()));
                return true;
            }
            onRecord(*record);
            return true;
        });
    }

    // Rows left out by fetchAll on this connection since it opened.
    qint64 skippedRows() const { return m_skippedRows; }
    // Rows the statements run here inserted, updated or deleted since it opened: those they named,
    // not what their triggers (the search index's) or foreign keys changed besides.
    qint64 changedRows() const { return m_changedRows; }

    template <typename R>
    std::optional<R> fetchOne(std::string_view sql, const DatabaseArguments &arguments = {})
    {
        std::optional<R> record;
        run(sql, arguments, R::databaseColumns, [&](const DatabaseRow &row) {
            record = R::fromRow(row);
            return false;
        });
        return record;
    }

    // The first column of the first row; absent when there is no row or the value is NULL.
    std::optional<QString> fetchText(std::string_view sql, const DatabaseArguments &arguments = {});
    std::optional<qint64> fetchInteger(std::string_view sql, const DatabaseArguments &arguments = {});

    // Inserts every column of the record.
    template <typename R>
    void insert(const R &record)
    {
        static const std::string sql = insertStatement(R::databaseTableName, R::databaseColumns);
        execute(sql, record.databaseArguments());
    }

    // Inserts the record and returns the row as stored (dates cut to the millisecond).
    template <typename R>
    R insertAndFetch(const R &record)
    {
        static const std::string sql = std::string("SELECT * FROM ") + R::databaseTableName + " WHERE "
            + R::databaseColumns.front() + " = ?";
        insert(record);
        return *fetchOne<R>(sql, {record.id});
    }

    // Writes every column of the record but the id into the row of its id; returns whether a row
    // had that id.
    template <typename R>
    bool update(const R &record)
    {
        static const std::string sql = updateStatement(R::databaseTableName, R::databaseColumns);
        const DatabaseArguments columns = record.databaseArguments();
        // The id binds last, after the assigned columns. Built anew rather than rotated in place:
        // moving the arguments' variants about makes GCC 12 warn of uninitialised reads.
        DatabaseArguments arguments;
        arguments.reserve(columns.size());
        arguments.insert(arguments.end(), columns.begin() + 1, columns.end());
        arguments.push_back(columns.front());
        return execute(sql, arguments) > 0;
    }

    bool tableExists(const QString &name);

    // SQLite's limit on "?" arguments in one statement on this connection.
    int variableLimit() const;

    SQLite::Database &database() { return m_database; }
    sqlite3 *handle() const;

    // Finalizes every kept statement (after schema changes, before closing).
    void clearStatementCache();

    // While set (inside a read), a statement that would change the file is refused before it runs,
    // with SQLITE_READONLY as SQLite refuses a write to a read-only file. A pragma would do the same
    // but expire every kept statement each time it is switched.
    void setRefusesWrites(bool refuses) { m_refusesWrites = refuses; }

private:
    class Lease;
    // Adds a statement's own rows to changedRows as it ends.
    class CountChangedRows {
    public:
        CountChangedRows(DatabaseConnection &connection, sqlite3_stmt *statement);
        ~CountChangedRows();
        CountChangedRows(const CountChangedRows &) = delete;
        CountChangedRows &operator=(const CountChangedRows &) = delete;

    private:
        DatabaseConnection &m_connection;
        bool m_writes;
        qint64 m_allBefore;
    };

    void run(std::string_view sql, const DatabaseArguments &arguments, std::span<const char *const> recordColumns,
             const std::function<bool(const DatabaseRow &)> &onRow);
    Lease prepare(std::string_view sql);
    Lease prepareOrReuse(std::string_view sql);
    void bind(sqlite3_stmt *statement, const DatabaseArguments &arguments);
    [[noreturn]] void fail(int resultCode);
    // Returns the row's id when it can be read.
    std::optional<QString> skipRow(const char *table, const DatabaseRow &row, const DatabaseRowDecodingError &error);

    static std::string insertStatement(const char *table, std::span<const char *const> columns);
    static std::string updateStatement(const char *table, std::span<const char *const> columns);

    SQLite::Database &m_database;
    std::unordered_map<std::string, sqlite3_stmt *> m_statements;
    qint64 m_skippedRows = 0;
    qint64 m_changedRows = 0;
    bool m_refusesWrites = false;
};

} // namespace tallowmark
