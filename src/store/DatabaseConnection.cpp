#include "store/DatabaseConnection.h"

#include "store/DatabaseAccessError.h"
#include "store/TallowMarkDiagnostics.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <cctype>

namespace tallowmark {

namespace {
// Statements are kept prepared between calls; texts built on the fly (long id lists) would grow
// the cache without end, so only this many are kept.
constexpr std::size_t maximumKeptStatements = 96;
} // namespace

// A prepared statement for one use: reset and unbound afterwards when kept, finalized otherwise.
class DatabaseConnection::Lease {
public:
    Lease(sqlite3_stmt *statement, bool kept)
        : m_statement(statement)
        , m_kept(kept)
    {
    }
    Lease(Lease &&other) noexcept
        : m_statement(std::exchange(other.m_statement, nullptr))
        , m_kept(other.m_kept)
    {
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    Lease &operator=(Lease &&) = delete;
    ~Lease()
    {
        if (!m_statement)
            return;
        if (m_kept) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        } else {
            sqlite3_finalize(m_statement);
        }
    }
    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement;
    bool m_kept;
};

DatabaseConnection::DatabaseConnection(SQLite::Database &database)
    : m_database(database)
{
}

DatabaseConnection::~DatabaseConnection()
{
    clearStatementCache();
}

sqlite3 *DatabaseConnection::handle() const
{
    return m_database.getHandle();
}

void DatabaseConnection::clearStatementCache()
{
    for (auto &[sql, statement] : m_statements)
        sqlite3_finalize(statement);
    m_statements.clear();
}

std::optional<QString> DatabaseConnection::skipRow(const char *table, const DatabaseRow &row,
                                                  const DatabaseRowDecodingError &error)
{
    ++m_skippedRows;
    std::optional<QString> id;
    try {
        id = row.text(0);
    } catch (const DatabaseRowDecodingError &) {
    }
    static const Logger logger(QStringLiteral("Database"));
    TallowMarkDiagnostics::log(QStringLiteral("skipped undecodable row table=") + QLatin1String(table)
                                   + QStringLiteral(" id=") + id.value_or(QStringLiteral("?"))
                                   + QStringLiteral(" error=") + QString::fromUtf8(error.what()),
                               QStringLiteral("[TallowMarkDatabase]"), logger, TallowMarkDiagnosticsLevel::error);
    return id;
}

void DatabaseConnection::fail(int resultCode)
{
    throw SQLite::Exception(handle(), resultCode);
}

DatabaseConnection::Lease DatabaseConnection::prepare(std::string_view sql)
{
    Lease lease = prepareOrReuse(sql);
    // The lease resets (or finalizes) the statement as the refusal leaves.
    if (m_refusesWrites && !sqlite3_stmt_readonly(lease.get()))
        throw SQLite::Exception(sqlite3_errstr(SQLITE_READONLY), SQLITE_READONLY);
    return lease;
}

DatabaseConnection::Lease DatabaseConnection::prepareOrReuse(std::string_view sql)
{
    std::string key(sql);
    const auto found = m_statements.find(key);
    // A kept statement still stepping (the same text run again from inside its own row callback)
    // is left alone; this use gets a statement of its own.
    const bool keptIsBusy = found != m_statements.end() && sqlite3_stmt_busy(found->second);
    if (found != m_statements.end() && !keptIsBusy)
        return Lease(found->second, true);

    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int result = sqlite3_prepare_v2(handle(), key.data(), static_cast<int>(key.size()), &statement, &tail);
    if (result != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(result);
    }
    if (!statement)
        throw DatabaseAccessError("empty statement");
    for (const char *rest = tail; rest && rest < key.data() + key.size(); ++rest) {
        if (!std::isspace(static_cast<unsigned char>(*rest)) && *rest != ';') {
            sqlite3_finalize(statement);
            throw DatabaseAccessError("one statement at a time: " + key);
        }
    }
    if (keptIsBusy || m_statements.size() >= maximumKeptStatements)
        return Lease(statement, false);
    m_statements.emplace(std::move(key), statement);
    return Lease(statement, true);
}

void DatabaseConnection::bind(sqlite3_stmt *statement, const DatabaseArguments &arguments)
{
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != static_cast<int>(arguments.size())) {
        throw DatabaseAccessError("statement expects " + std::to_string(expected) + " arguments, got "
                                  + std::to_string(arguments.size()));
    }
    int index = 1;
    for (const DatabaseArgument &argument : arguments) {
        int result = SQLITE_OK;
        const auto &value = argument.value();
        if (std::holds_alternative<std::monostate>(value)) {
            result = sqlite3_bind_null(statement, index);
        } else if (const auto *integer = std::get_if<qint64>(&value)) {
            result = sqlite3_bind_int64(statement, index, *integer);
        } else if (const auto *real = std::get_if<double>(&value)) {
            result = sqlite3_bind_double(statement, index, *real);
        } else if (const auto *text = std::get_if<QByteArray>(&value)) {
            // The argument list outlives the statement's use, so SQLite need not copy.
            result = sqlite3_bind_text64(statement, index, text->constData(), static_cast<sqlite3_uint64>(text->size()),
                                         SQLITE_STATIC, SQLITE_UTF8);
        } else if (const auto *blob = std::get_if<DatabaseArgument::Blob>(&value)) {
            result = sqlite3_bind_blob64(statement, index, blob->bytes.constData(),
                                         static_cast<sqlite3_uint64>(blob->bytes.size()), SQLITE_STATIC);
        }
        if (result != SQLITE_OK)
            fail(result);
        ++index;
    }
}

int DatabaseConnection::execute(std::string_view sql, const DatabaseArguments &arguments)
{
    Lease lease = prepare(sql);
    bind(lease.get(), arguments);
    const CountChangedRows count(*this, lease.get());
    int result;
    while ((result = sqlite3_step(lease.get())) == SQLITE_ROW) {
    }
    if (result != SQLITE_DONE)
        fail(result);
    return sqlite3_changes(handle());
}

DatabaseConnection::CountChangedRows::CountChangedRows(DatabaseConnection &connection, sqlite3_stmt *statement)
    : m_connection(connection)
    , m_writes(!sqlite3_stmt_readonly(statement))
    , m_allBefore(sqlite3_total_changes64(connection.handle()))
{
}

DatabaseConnection::CountChangedRows::~CountChangedRows()
{
    // SQLite's own count of a statement's rows leaves out what its triggers and foreign keys changed,
    // and keeps the last one's where a statement changes none (a schema change).
    if (m_writes && sqlite3_total_changes64(m_connection.handle()) != m_allBefore)
        m_connection.m_changedRows += sqlite3_changes64(m_connection.handle());
}

void DatabaseConnection::run(std::string_view sql, const DatabaseArguments &arguments,
                             std::span<const char *const> recordColumns,
                             const std::function<bool(const DatabaseRow &)> &onRow)
{
    Lease lease = prepare(sql);
    sqlite3_stmt *statement = lease.get();
    bind(statement, arguments);
    const CountChangedRows count(*this, statement);

    // Record columns are found by name once per run.
    std::vector<int> mapping;
    bool mapped = recordColumns.empty();
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!mapped) {
            DatabaseRow plain(statement);
            mapping.reserve(recordColumns.size());
            for (const char *name : recordColumns)
                mapping.push_back(plain.columnIndex(name));
            mapped = true;
        }
        if (!onRow(DatabaseRow(statement, mapping)))
            return;
    }
    if (result != SQLITE_DONE)
        fail(result);
}

void DatabaseConnection::forEachRow(std::string_view sql, const DatabaseArguments &arguments,
                                    const std::function<bool(const DatabaseRow &)> &onRow)
{
    run(sql, arguments, {}, onRow);
}

std::optional<QString> DatabaseConnection::fetchText(std::string_view sql, const DatabaseArguments &arguments)
{
    std::optional<QString> value;
    forEachRow(sql, arguments, [&](const DatabaseRow &row) {
        value = row.optionalText(0);
        return false;
    });
    return value;
}

std::optional<qint64> DatabaseConnection::fetchInteger(std::string_view sql, const DatabaseArguments &arguments)
{
    std::optional<qint64> value;
    forEachRow(sql, arguments, [&](const DatabaseRow &row) {
        value = row.optionalInteger(0);
        return false;
    });
    return value;
}

bool DatabaseConnection::tableExists(const QString &name)
{
    return fetchInteger("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {name}).has_value();
}

int DatabaseConnection::variableLimit() const
{
    return sqlite3_limit(handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
}

std::string DatabaseConnection::insertStatement(const char *table, std::span<const char *const> columns)
{
    std::string names;
    std::string marks;
    for (const char *column : columns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += column;
        marks += '?';
    }
    return std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")";
}

std::string DatabaseConnection::updateStatement(const char *table, std::span<const char *const> columns)
{
    std::string assignments;
    for (const char *column : columns.subspan(1)) {
        if (!assignments.empty())
            assignments += ", ";
        assignments += std::string(column) + " = ?";
    }
    return std::string("UPDATE ") + table + " SET " + assignments + " WHERE " + columns.front() + " = ?";
}

} // namespace tallowmark
