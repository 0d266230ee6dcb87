#include "store/StoreRecovery.h"

#include "store/DatabaseQueue.h"

#include <QFile>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <limits>
#include <memory>

namespace tallowmark {

namespace {

// The tables of the store, parents before the rows that refer to them.
constexpr const char *tables[] = {"projects", "contexts", "notes", "attachments", "context_project_links"};

// A gap of unreadable row ids wider than this is not tried id by id: a damaged page holds far fewer rows.
constexpr qint64 widestGapTriedRowByRow = 4096;

struct Connection {
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

struct Statement {
    sqlite3_stmt *statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

void openReadOnly(Connection &connection, const QString &path)
{
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &connection.db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (result != SQLITE_OK)
        throw SQLite::Exception(connection.db, result);
}

QStringList columnsOf(sqlite3 *db, const char *table)
{
    QStringList columns;
    Statement info;
    const std::string sql = std::string("SELECT name FROM pragma_table_info('") + table + "')";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &info.statement, nullptr) != SQLITE_OK)
        return columns;
    while (sqlite3_step(info.statement) == SQLITE_ROW)
        columns.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.statement, 0))));
    return columns;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Copies the rows of one table from `source` into `target`, walking the row ids in order.
class TableCopy {
public:
    TableCopy(sqlite3 *source, sqlite3 *target, const char *table)
        : m_source(source)
        , m_target(target)
    {
        QStringList columns = columnsOf(target, table);
        const QStringList present = columnsOf(source, table);
        columns.removeIf([&](const QString &column) { return !present.contains(column); });
        if (columns.isEmpty())
            return;
        QStringList quotedColumns;
        for (const QString &column : columns)
            quotedColumns.append(quoted(column));
        const QString list = quotedColumns.join(QLatin1Char(','));
        const QString name = quoted(QString::fromLatin1(table));
        m_columnCount = int(columns.size());
        const QByteArray after =
            QStringLiteral("SELECT rowid,%1 FROM %2 WHERE rowid > ? ORDER BY rowid").arg(list, name).toUtf8();
        const QByteArray at = QStringLiteral("SELECT rowid,%1 FROM %2 WHERE rowid = ?").arg(list, name).toUtf8();
        const QByteArray next = QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1").arg(name).toUtf8();
        QStringList marks;
        for (int index = 0; index < m_columnCount; ++index)
            marks.append(QStringLiteral("?"));
        const QByteArray insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, list, marks.join(QLatin1Char(','))).toUtf8();
        if (sqlite3_prepare_v2(source, after.constData(), -1, &m_after.statement, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(source, at.constData(), -1, &m_at.statement, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(source, next.constData(), -1, &m_next.statement, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(target, insert.constData(), -1, &m_insert.statement, nullptr) != SQLITE_OK)
            m_columnCount = 0;
    }

    qint64 run()
    {
        if (m_columnCount == 0)
            return 0;
        qint64 last = std::numeric_limits<qint64>::min();
        for (;;) {
            if (readFrom(last))
                return m_copied;
            // The rows after `last` fail to read: find the next one that reads, then try the ids
            // between one by one.
            const std::optional<qint64> next = nextReadableAfter(last);
            if (!next)
                return m_copied;
            if (*next - last <= widestGapTriedRowByRow) {
                for (qint64 id = last + 1; id < *next; ++id)
                    readOne(id);
            }
            last = *next - 1;
        }
    }

private:
    // Copies rows after `last` in order; true when the table's end was reached, false when a
    // read failed (`last` then holds the last row read).
    bool readFrom(qint64 &last)
    {
        sqlite3_reset(m_after.statement);
        sqlite3_bind_int64(m_after.statement, 1, last);
        for (;;) {
            const int result = sqlite3_step(m_after.statement);
            if (result == SQLITE_DONE)
                return true;
            if (result != SQLITE_ROW)
                return false;
            last = sqlite3_column_int64(m_after.statement, 0);
            copy(m_after.statement);
        }
    }

    void readOne(qint64 id)
    {
        sqlite3_reset(m_at.statement);
        sqlite3_bind_int64(m_at.statement, 1, id);
        if (sqlite3_step(m_at.statement) == SQLITE_ROW)
            copy(m_at.statement);
    }

    // The first row id past `last` whose row can be found, probing ever further ahead; nothing when
    // the table ends (or every probe fails).
    std::optional<qint64> nextReadableAfter(qint64 last)
    {
        constexpr qint64 largest = std::numeric_limits<qint64>::max();
        for (qint64 step = 1; last <= largest - step; step = step > largest / 2 ? largest : step * 2) {
            sqlite3_reset(m_next.statement);
            sqlite3_bind_int64(m_next.statement, 1, last + step);
            const int result = sqlite3_step(m_next.statement);
            if (result == SQLITE_ROW)
                return sqlite3_column_int64(m_next.statement, 0);
            if (result == SQLITE_DONE || step == largest)
                return std::nullopt;
        }
        return std::nullopt;
    }

    void copy(sqlite3_stmt *row)
    {
        sqlite3_reset(m_insert.statement);
        sqlite3_clear_bindings(m_insert.statement);
        for (int index = 0; index < m_columnCount; ++index)
            sqlite3_bind_value(m_insert.statement, index + 1, sqlite3_column_value(row, index + 1));
        // A row the store refuses (a reference to a row that was lost, a value out of its rules) is
        // left out; the others go on.
        if (sqlite3_step(m_insert.statement) == SQLITE_DONE)
            ++m_copied;
    }

    sqlite3 *m_source;
    sqlite3 *m_target;
    int m_columnCount = 0;
    Statement m_after;
    Statement m_at;
    Statement m_next;
    Statement m_insert;
    qint64 m_copied = 0;
};

} // namespace

std::optional<QString> StoreRecovery::damageFound(const QString &path)
{
    Connection connection;
    openReadOnly(connection, path);
    Statement check;
    int result = sqlite3_prepare_v2(connection.db, "PRAGMA quick_check(8)", -1, &check.statement, nullptr);
    QStringList lines;
    while (result == SQLITE_OK && (result = sqlite3_step(check.statement)) == SQLITE_ROW)
        lines.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check.statement, 0))));
    if (result == SQLITE_DONE || result == SQLITE_ROW || result == SQLITE_OK) {
        if (lines == QStringList{QStringLiteral("ok")})
            return std::nullopt;
        return lines.join(QStringLiteral("; "));
    }
    const int code = result & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        return QString::fromUtf8(sqlite3_errstr(result));
    throw SQLite::Exception(connection.db, result);
}

bool StoreRecovery::looksLikeADamagedDatabase(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The schema's pages lie among the first ones made, each table's and index's first page between them.
    const QByteArray start = file.read(1024 * 1024);
    if (start.startsWith(QByteArrayLiteral("SQLite format 3")))
        return true;
    // Page 1 past its 100-byte header begins with the schema's b-tree page (leaf or interior),
    // and the schema's own text lies in it.
    const bool schemaPage = start.size() > 100 && (start.at(100) == 0x0d || start.at(100) == 0x05);
    return schemaPage && start.contains(QByteArrayLiteral("CREATE TABLE"));
}

namespace {

void putBigEndian(QByteArray &bytes, int offset, quint32 value, int width)
{
    for (int index = 0; index < width; ++index)
        bytes[offset + index] = char((value >> (8 * (width - 1 - index))) & 0xff);
}

// The 100 bytes SQLite writes at the start of a file of `pageSize` pages in rollback-journal mode.
QByteArray rebuiltHeader(int pageSize, qint64 fileSize)
{
    QByteArray header(100, '\0');
    header.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    putBigEndian(header, 16, pageSize == 65536 ? 1 : quint32(pageSize), 2);
    header[18] = 1; // write and read versions: rollback journal
    header[19] = 1;
    header[21] = 64; // payload fractions, fixed by the format
    header[22] = 32;
    header[23] = 32;
    putBigEndian(header, 24, 1, 4);                           // change counter
    putBigEndian(header, 28, quint32(fileSize / pageSize), 4); // pages, valid for change counter 1
    putBigEndian(header, 40, 1, 4);                           // schema cookie
    putBigEndian(header, 44, 4, 4);                           // schema format
    putBigEndian(header, 56, 1, 4);                           // UTF-8
    putBigEndian(header, 92, 1, 4);
    putBigEndian(header, 96, SQLITE_VERSION_NUMBER, 4);
    return header;
}

bool schemaReads(const QString &path)
{
    Connection connection;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &connection.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    Statement count;
    return sqlite3_prepare_v2(connection.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", -1,
                              &count.statement, nullptr)
        == SQLITE_OK
        && sqlite3_step(count.statement) == SQLITE_ROW && sqlite3_column_int(count.statement, 0) > 0;
}

} // namespace

bool StoreRecovery::copyWithRebuiltHeader(const QString &damagedPath, const QString &copyPath)
{
    QFile damaged(damagedPath);
    if (!damaged.open(QIODevice::ReadOnly) || damaged.peek(15) == QByteArrayLiteral("SQLite format 3"))
        return false;
    const qint64 size = damaged.size();
    damaged.close();
    for (const int pageSize : {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512}) {
        if (size < 2 * pageSize || size % pageSize != 0)
            continue;
        QFile::remove(copyPath);
        if (!QFile::copy(damagedPath, copyPath))
            return false;
        QFile copy(copyPath);
        if (!copy.open(QIODevice::ReadWrite) || copy.write(rebuiltHeader(pageSize, size)) != 100)
            break;
        copy.close();
        if (schemaReads(copyPath))
            return true;
    }
    QFile::remove(copyPath);
    return false;
}

qint64 StoreRecovery::copyReadableRows(const QString &damagedPath, DatabaseQueue &target)
{
    Connection source;
    openReadOnly(source, damagedPath);
    // Otherwise SQLite refuses a file shorter than its header says before reading a page; the
    // connection stays read-only.
    sqlite3_exec(source.db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    return target.write([&](DatabaseConnection &db) {
        qint64 copied = 0;
        for (const char *table : tables)
            copied += TableCopy(source.db, db.handle(), table).run();
        return copied;
    });
}

} // namespace tallowmark
