#include "store/StoreRecovery.h"

#include "store/DatabasePageFile.h"
#include "store/DatabaseQueue.h"
#include "store/RawSqlite.h"
#include "store/TallowMarkDatabaseError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace tallowmark {

namespace {

// The tables of the store, parents before the rows that refer to them.
constexpr const char *tables[] = {"projects", "contexts", "notes", "attachments", "context_project_links"};

using RawSqlite::Connection;
using RawSqlite::Statement;
using RawSqlite::quotedName;

// Opens the file itself read-only. Links in the folders above it are followed (a linked home or data
// folder is common); a link in the file's own place is refused, as it may point at any file.
void openReadOnly(Connection &connection, const QString &path)
{
    if (QFileInfo(path).isSymLink())
        throw TallowMarkDatabaseError::unavailable(QCoreApplication::translate(
            "Store", "The database file is a link to another file, so it was not opened: %1").arg(path));
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &connection.db, SQLITE_OPEN_READONLY, nullptr);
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

// The index of a table's key alone: every row's id beside its row id. SQLite keeps one for a text
// primary key; a schema rebuilt from the pages names it as a plain index.
QString keyIndexOf(sqlite3 *db, const char *table)
{
    Statement list;
    const std::string sql = std::string("SELECT name FROM pragma_index_list('") + table + "')";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &list.statement, nullptr) != SQLITE_OK)
        return {};
    while (sqlite3_step(list.statement) == SQLITE_ROW) {
        const QByteArray name(reinterpret_cast<const char *>(sqlite3_column_text(list.statement, 0)));
        Statement info;
        if (sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM pragma_index_info(?)", -1, &info.statement, nullptr) != SQLITE_OK)
            continue;
        sqlite3_bind_text(info.statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(info.statement) == SQLITE_ROW && sqlite3_column_type(info.statement, 0) == SQLITE_TEXT
            && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(info.statement, 0)), "id") == 0)
            return QString::fromUtf8(name);
    }
    return {};
}

// Tells how far the copy has come now and then, and ends it when a stop was asked.
class Pace {
public:
    Pace(const std::function<void(const StoreRecovery::Progress &)> &progressed, const std::stop_token &stop)
        : m_progressed(progressed)
        , m_stop(stop)
    {
    }

    // A row was read (copied or not).
    void rowRead()
    {
        if (++m_reads % 1024 == 0)
            tell();
    }
    void rowCopied() { ++m_progress.rows; }
    void startTable(const QString &table, int number, int count)
    {
        m_progress.table = table;
        m_progress.tableNumber = number;
        m_progress.tableCount = count;
        tell();
    }
    void pageRead(qint64 read, qint64 count)
    {
        m_progress.table.clear();
        m_progress.pagesRead = read;
        m_progress.pageCount = count;
        if (read % 256 == 0 || read == count)
            tell();
    }

private:
    void tell()
    {
        if (m_stop.stop_requested())
            throw StoreRecovery::Stopped();
        if (m_progressed)
            m_progressed(m_progress);
    }

    const std::function<void(const StoreRecovery::Progress &)> &m_progressed;
    std::stop_token m_stop;
    StoreRecovery::Progress m_progress;
    qint64 m_reads = 0;
};

// Whether SQLite refused a row for its values (the store's rules), rather than failed to store it.
bool refusedForItsValues(int result)
{
    switch (result & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE: return true;
    default: return false;
    }
}

QString quotedText(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Copies the rows of one table from `source` into `target`: what whole scans read in both
// directions, each row any index of the table names that they missed, the rows found by probing the
// gaps between, then (fed by the page reader) the rows that no path through the tree reaches but the
// key index vouches for.
class TableCopy {
public:
    TableCopy(sqlite3 *source, sqlite3 *target, const char *table, Pace &pace)
        : m_source(source)
        , m_target(target)
        , m_table(QString::fromLatin1(table))
        , m_pace(pace)
    {
        const QStringList targetColumns = columnsOf(target, table);
        m_sourceColumns = columnsOf(source, table);
        for (int index = 0; index < m_sourceColumns.size(); ++index) {
            if (targetColumns.contains(m_sourceColumns.at(index)))
                m_common.append(index);
        }
        m_keyField = int(m_sourceColumns.indexOf(QStringLiteral("id")));
        if (m_common.isEmpty())
            return;
        QStringList quotedColumns;
        for (const int index : std::as_const(m_common))
            quotedColumns.append(quotedName(m_sourceColumns.at(index)));
        m_columnList = quotedColumns.join(QLatin1Char(','));
        m_columnCount = int(m_common.size());
        const QString name = quotedName(m_table);
        const QByteArray at = QStringLiteral("SELECT rowid,%1 FROM %2 WHERE rowid = ?").arg(m_columnList, name).toUtf8();
        if (sqlite3_prepare_v2(source, at.constData(), -1, &m_at.statement, nullptr) != SQLITE_OK
            || !(m_insert = insertStatement(int(m_sourceColumns.size()))))
            m_columnCount = 0;
    }

    TableCopy(const TableCopy &) = delete;
    TableCopy &operator=(const TableCopy &) = delete;

    const QString &table() const { return m_table; }

    // A row of the table that the key index names and no read has brought back yet.
    bool wants(qint64 rowid) const { return m_columnCount > 0 && m_keys.contains(rowid) && !m_seen.contains(rowid); }

    // Everything SQLite itself still reads of the table.
    void readThroughTheTree()
    {
        if (m_columnCount == 0)
            return;
        readKeyIndex();
        const QString name = quotedName(m_table);
        for (const char *order : {"ASC", "DESC"}) {
            Statement scan;
            const QByteArray sql = QStringLiteral("SELECT rowid,%1 FROM %2 ORDER BY rowid %3")
                                       .arg(m_columnList, name, QLatin1String(order))
                                       .toUtf8();
            if (sqlite3_prepare_v2(m_source, sql.constData(), -1, &scan.statement, nullptr) != SQLITE_OK)
                continue;
            while (sqlite3_step(scan.statement) == SQLITE_ROW)
                copy(scan.statement);
        }
        // Rows the scans could not reach but a path through the tree to each one still finds: those
        // any index of the table names, then those found by probing the gaps between the rows read.
        QSet<qint64> listed = rowidsListedByIndexes();
        for (auto row = m_keys.cbegin(); row != m_keys.cend(); ++row)
            listed.insert(row.key());
        // In row id order: each page of the damaged file is read once, and the new store's indexes
        // grow as in a plain copy rather than at random places, which would spill its page cache.
        QList<qint64> missed;
        for (const qint64 rowid : std::as_const(listed)) {
            if (!m_seen.contains(rowid))
                missed.append(rowid);
        }
        std::ranges::sort(missed);
        for (const qint64 rowid : std::as_const(missed))
            readAt(rowid);
        probeGaps();
    }

    // A row found on a page: copied when the key index holds its key under its row id, so that a
    // row of another table, or an old row whose page was let go, never comes back as this one.
    void offer(const PageRow &row)
    {
        if (m_columnCount == 0 || m_keyField < 0 || m_seen.contains(row.rowid) || row.fields.size() > m_sourceColumns.size()
            || row.fields.size() <= m_keyField)
            return;
        const auto key = m_keys.constFind(row.rowid);
        const FieldValue &field = row.fields.at(m_keyField);
        if (key == m_keys.cend() || field.type != SQLITE_TEXT || field.bytes != *key)
            return;
        m_seen.insert(row.rowid);
        // A row written before a column was added lacks it: the new store's default stands in.
        sqlite3_stmt *insert = insertStatement(int(row.fields.size()));
        if (!insert)
            return;
        int mark = 0;
        for (const int index : std::as_const(m_common)) {
            if (index >= row.fields.size())
                continue;
            const FieldValue &value = row.fields.at(index);
            ++mark;
            switch (value.type) {
            case SQLITE_INTEGER: sqlite3_bind_int64(insert, mark, value.integer); break;
            case SQLITE_FLOAT: sqlite3_bind_double(insert, mark, value.real); break;
            case SQLITE_TEXT: sqlite3_bind_text(insert, mark, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT); break;
            case SQLITE_BLOB: sqlite3_bind_blob(insert, mark, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT); break;
            default: sqlite3_bind_null(insert, mark); break;
            }
        }
        step(insert);
    }

    StoreRecovery::TableOutcome outcome() const
    {
        QSet<qint64> known = m_seen;
        for (auto row = m_keys.cbegin(); row != m_keys.cend(); ++row)
            known.insert(row.key());
        return {m_table, m_copied, qint64(known.size()) - m_copied};
    }

private:
    // Row ids every index of the table still lists, each read in both directions.
    QSet<qint64> rowidsListedByIndexes()
    {
        QSet<qint64> rowids;
        QStringList indexes;
        {
            Statement list;
            const QByteArray sql = QStringLiteral("SELECT name FROM pragma_index_list(%1)").arg(quotedText(m_table)).toUtf8();
            if (sqlite3_prepare_v2(m_source, sql.constData(), -1, &list.statement, nullptr) != SQLITE_OK)
                return rowids;
            while (sqlite3_step(list.statement) == SQLITE_ROW)
                indexes.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list.statement, 0))));
        }
        for (const QString &index : std::as_const(indexes)) {
            for (const char *order : {"ASC", "DESC"}) {
                Statement scan;
                const QByteArray sql = QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2 ORDER BY rowid %3")
                                           .arg(quotedName(m_table), quotedName(index), QLatin1String(order))
                                           .toUtf8();
                if (sqlite3_prepare_v2(m_source, sql.constData(), -1, &scan.statement, nullptr) != SQLITE_OK)
                    break;
                while (sqlite3_step(scan.statement) == SQLITE_ROW) {
                    m_pace.rowRead();
                    rowids.insert(sqlite3_column_int64(scan.statement, 0));
                }
            }
        }
        return rowids;
    }

    bool readAt(qint64 rowid)
    {
        sqlite3_reset(m_at.statement);
        sqlite3_bind_int64(m_at.statement, 1, rowid);
        if (sqlite3_step(m_at.statement) != SQLITE_ROW)
            return false;
        copy(m_at.statement);
        return true;
    }

    struct Run {
        // The last row id read, nothing when none was.
        std::optional<qint64> last;
        // The reading stopped at a row it could not read, short of its bound.
        bool failed = false;
    };

    // Reads from `from` on, upwards or downwards, until a read fails or passes `bound`.
    Run readRun(qint64 from, qint64 bound, bool upwards)
    {
        Statement &run = upwards ? m_runUp : m_runDown;
        if (!run.statement) {
            const QByteArray sql = QStringLiteral("SELECT rowid,%1 FROM %2 WHERE rowid %3 ? ORDER BY rowid %4")
                                       .arg(m_columnList, quotedName(m_table), QLatin1String(upwards ? ">=" : "<="),
                                            QLatin1String(upwards ? "ASC" : "DESC"))
                                       .toUtf8();
            if (sqlite3_prepare_v2(m_source, sql.constData(), -1, &run.statement, nullptr) != SQLITE_OK)
                return {std::nullopt, true};
        }
        sqlite3_reset(run.statement);
        sqlite3_bind_int64(run.statement, 1, from);
        Run outcome;
        for (;;) {
            const int result = sqlite3_step(run.statement);
            if (result == SQLITE_DONE)
                return outcome;
            if (result != SQLITE_ROW) {
                outcome.failed = true;
                return outcome;
            }
            const qint64 rowid = sqlite3_column_int64(run.statement, 0);
            if (upwards ? rowid > bound : rowid < bound)
                return outcome;
            outcome.last = rowid;
            copy(run.statement);
        }
    }

    // The row ids between the rows read are probed in halves, each probe reading both ways from its
    // middle, so the rows between two unreadable stretches come back too. A side that reads to its
    // end is done; a side that fails is probed again. Bounded, so a large table with many gaps
    // costs a moment at most.
    void probeGaps()
    {
        if (m_seen.isEmpty())
            return;
        QList<qint64> read(m_seen.cbegin(), m_seen.cend());
        std::sort(read.begin(), read.end());
        QList<std::pair<qint64, qint64>> gaps; // bounds not included
        if (read.front() > 1)
            gaps.append({0, read.front()});
        for (qsizetype index = 1; index < read.size(); ++index) {
            if (read.at(index) > read.at(index - 1) + 1)
                gaps.append({read.at(index - 1), read.at(index)});
        }
        if (read.back() < std::numeric_limits<qint64>::max())
            gaps.append({read.back(), std::numeric_limits<qint64>::max()});
        for (int budget = 1 << 16; !gaps.isEmpty() && budget > 0; --budget) {
            m_pace.rowRead();
            const auto [low, high] = gaps.takeLast();
            // Counted without a sign, so ids far apart do not overflow.
            const quint64 width = quint64(high) - quint64(low);
            if (width < 2)
                continue;
            const qint64 middle = low + qint64(width / 2);
            const Run up = readRun(middle, high - 1, true);
            if (up.failed)
                gaps.append({up.last.value_or(middle), high});
            const Run down = readRun(middle - 1, low + 1, false);
            if (down.failed)
                gaps.append({low, down.last.value_or(middle - 1)});
        }
    }

    // The key of every row the key index still reads, by row id, read in both directions.
    void readKeyIndex()
    {
        const QString index = keyIndexOf(m_source, m_table.toUtf8().constData());
        if (index.isEmpty() || m_keyField < 0)
            return;
        for (const char *order : {"ASC", "DESC"}) {
            Statement scan;
            const QByteArray sql = QStringLiteral("SELECT rowid,id FROM %1 INDEXED BY %2 ORDER BY id %3")
                                       .arg(quotedName(m_table), quotedName(index), QLatin1String(order))
                                       .toUtf8();
            if (sqlite3_prepare_v2(m_source, sql.constData(), -1, &scan.statement, nullptr) != SQLITE_OK)
                return;
            while (sqlite3_step(scan.statement) == SQLITE_ROW) {
                m_pace.rowRead();
                if (sqlite3_column_type(scan.statement, 1) != SQLITE_TEXT)
                    continue;
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(scan.statement, 1));
                m_keys.insert(sqlite3_column_int64(scan.statement, 0), QByteArray(text, sqlite3_column_bytes(scan.statement, 1)));
            }
        }
    }

    // The insert of the columns a row of `fields` values holds; kept for reuse.
    sqlite3_stmt *insertStatement(int fields)
    {
        auto &kept = m_inserts[fields];
        if (kept)
            return kept->statement;
        QStringList columns;
        QStringList marks;
        for (const int index : std::as_const(m_common)) {
            if (index < fields) {
                columns.append(quotedName(m_sourceColumns.at(index)));
                marks.append(QStringLiteral("?"));
            }
        }
        if (columns.isEmpty())
            return nullptr;
        kept = std::make_unique<Statement>();
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quotedName(m_table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                   .toUtf8();
        if (sqlite3_prepare_v2(m_target, sql.constData(), -1, &kept->statement, nullptr) != SQLITE_OK)
            return nullptr;
        return kept->statement;
    }

    void copy(sqlite3_stmt *row)
    {
        m_pace.rowRead();
        const qint64 rowid = sqlite3_column_int64(row, 0);
        if (m_seen.contains(rowid))
            return;
        m_seen.insert(rowid);
        for (int index = 0; index < m_columnCount; ++index)
            sqlite3_bind_value(m_insert, index + 1, sqlite3_column_value(row, index + 1));
        step(m_insert);
    }

    void step(sqlite3_stmt *insert)
    {
        // A row the store refuses (a value out of its rules, a key twice) is left out and counted so;
        // a reference to a lost row is mended once every table is in (see mendLostReferences). A row
        // that cannot be stored (a full disk) ends the copy: SQLite has rolled it back by then.
        const int result = sqlite3_step(insert);
        if (result != SQLITE_DONE && !refusedForItsValues(result)) {
            const SQLite::Exception failure(m_target, result);
            sqlite3_reset(insert);
            throw failure;
        }
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        if (result == SQLITE_DONE) {
            ++m_copied;
            m_pace.rowCopied();
        }
    }

    sqlite3 *m_source;
    sqlite3 *m_target;
    QString m_table;
    Pace &m_pace;
    QStringList m_sourceColumns;
    // Indexes into m_sourceColumns of the columns the new store has too.
    QList<int> m_common;
    QString m_columnList;
    int m_keyField = -1;
    int m_columnCount = 0;
    Statement m_at;
    Statement m_runUp;
    Statement m_runDown;
    sqlite3_stmt *m_insert = nullptr;
    std::map<int, std::unique_ptr<Statement>> m_inserts;
    QHash<qint64, QByteArray> m_keys;
    QSet<qint64> m_seen;
    qint64 m_copied = 0;
};

// Rows whose parent row was lost still come back: an image whose item was lost gets an empty media
// item of its own, an item whose context was lost a stand-in context; a lost project is let go of,
// as deleting it would. Returns how many stand-ins were made.
qint64 mendLostReferences(sqlite3 *target)
{
    const QByteArray title = QCoreApplication::translate("Store", "Recovered").toUtf8();
    qint64 made = 0;
    auto run = [&](const char *sql, bool counts) {
        Statement statement;
        if (sqlite3_prepare_v2(target, sql, -1, &statement.statement, nullptr) != SQLITE_OK)
            return;
        sqlite3_bind_text(statement.statement, 1, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        const int result = sqlite3_step(statement.statement);
        if (result == SQLITE_DONE && counts)
            made += sqlite3_changes(target);
        else if (result != SQLITE_DONE && !refusedForItsValues(result))
            throw SQLite::Exception(target, result);
    };
    run("DELETE FROM context_project_links WHERE context_id NOT IN (SELECT id FROM contexts) "
        "OR project_id NOT IN (SELECT id FROM projects)", false);
    run("UPDATE notes SET project_id = NULL WHERE project_id IS NOT NULL AND project_id NOT IN (SELECT id FROM projects)", false);
    run("INSERT INTO notes (id, context_id, type, content, created_at, updated_at) "
        "SELECT note_id, min(context_id), 'media', '', min(created_at), max(updated_at) FROM attachments "
        "WHERE note_id NOT IN (SELECT id FROM notes) GROUP BY note_id", true);
    run("INSERT INTO contexts (id, type, key, title, created_at, updated_at) "
        "SELECT context_id, 'app', 'recovered:' || context_id, ?1, min(created_at), max(updated_at) FROM "
        "(SELECT context_id, created_at, updated_at FROM notes UNION ALL SELECT context_id, created_at, updated_at FROM attachments) "
        "WHERE context_id NOT IN (SELECT id FROM contexts) GROUP BY context_id", true);
    return made;
}

// What still refers to a row that is not there after the mending (a stand-in refused): left out, so
// the new store holds to its own rules.
QHash<QString, qint64> dropBrokenReferences(sqlite3 *target)
{
    QHash<QString, qint64> dropped;
    for (;;) {
        QList<QPair<QString, qint64>> broken;
        {
            Statement check;
            if (sqlite3_prepare_v2(target, "PRAGMA foreign_key_check", -1, &check.statement, nullptr) != SQLITE_OK)
                return dropped;
            while (sqlite3_step(check.statement) == SQLITE_ROW)
                broken.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check.statement, 0))),
                               sqlite3_column_int64(check.statement, 1)});
        }
        if (broken.isEmpty())
            return dropped;
        for (const auto &[table, rowid] : std::as_const(broken)) {
            Statement remove;
            const QByteArray sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedName(table)).toUtf8();
            if (sqlite3_prepare_v2(target, sql.constData(), -1, &remove.statement, nullptr) != SQLITE_OK)
                return dropped;
            sqlite3_bind_int64(remove.statement, 1, rowid);
            const int result = sqlite3_step(remove.statement);
            if (result != SQLITE_DONE)
                throw SQLite::Exception(target, result);
            dropped[table] += sqlite3_changes(target);
        }
    }
}

void removeScratchCopy(const QString &path)
{
    for (const QLatin1String suffix : {QLatin1String(""), QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal")})
        QFile::remove(path + suffix);
}

// Copies a file and the write-ahead log beside it to `copyPath` and folds the log into the copy;
// false (nothing left behind) when there is no log. The file and its log are not written.
bool foldedLogCopy(const QString &path, const QString &copyPath)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    if (!log.isFile() || log.isSymLink() || log.size() == 0)
        return false;
    removeScratchCopy(copyPath);
    if (!QFile::copy(path, copyPath) || !QFile::copy(log.filePath(), copyPath + QStringLiteral("-wal"))) {
        removeScratchCopy(copyPath);
        return false;
    }
    Connection connection;
    if (sqlite3_open_v2(QFile::encodeName(copyPath).constData(), &connection.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(connection.db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        // Folded as far as it goes: a damaged page may stop it, the pages before are in.
        sqlite3_exec(connection.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    return true;
}

} // namespace

std::optional<QString> StoreRecovery::damageFound(const QString &path, const std::function<bool()> &stopped)
{
    Connection connection;
    openReadOnly(connection, path);
    std::function<bool()> asked = stopped;
    if (asked) {
        constexpr int stepsBetweenAsks = 10'000;
        sqlite3_progress_handler(
            connection.db, stepsBetweenAsks,
            [](void *ask) { return (*static_cast<std::function<bool()> *>(ask))() ? 1 : 0; }, &asked);
    }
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

StoreRecovery::Outcome StoreRecovery::copyReadableRows(const QString &damagedPath, DatabaseQueue &target,
                                                       const std::function<void(const Progress &)> &progressed,
                                                       const std::stop_token &stop)
{
    Connection source;
    openReadOnly(source, damagedPath);
    // Otherwise SQLite refuses a file shorter than its header says before reading a page; the
    // connection stays read-only.
    sqlite3_exec(source.db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    Pace pace(progressed, stop);
    return target.write([&](DatabaseConnection &db) {
        // A row whose parent was lost is taken in all the same and mended before the end.
        sqlite3_exec(db.handle(), "PRAGMA defer_foreign_keys = ON", nullptr, nullptr, nullptr);
        std::vector<std::unique_ptr<TableCopy>> copies;
        const int tableCount = int(std::size(tables));
        for (const char *table : tables) {
            copies.push_back(std::make_unique<TableCopy>(source.db, db.handle(), table, pace));
            pace.startTable(copies.back()->table(), int(copies.size()), tableCount);
            copies.back()->readThroughTheTree();
        }
        // The latest pages of a file in write-ahead-log mode lie in its log: a scratch copy with the
        // log folded in is what the pages are read from.
        const QString scratch = damagedPath + QStringLiteral(".pages");
        const bool folded = foldedLogCopy(damagedPath, scratch);
        const auto removeScratch = qScopeGuard([&] {
            if (folded)
                removeScratchCopy(scratch);
        });
        DatabasePageFile pages(folded ? scratch : damagedPath);
        // Only rows the key index names and no read brought back are read off the pages.
        const auto wanted = [&](qint64 rowid) {
            return std::ranges::any_of(copies, [&](const auto &copy) { return copy->wants(rowid); });
        };
        for (qint64 page = 1; page <= pages.pageCount(); ++page) {
            pages.forEachRow(page, wanted, [&](const PageRow &row) {
                for (const auto &copy : copies)
                    copy->offer(row);
            });
            pace.pageRead(page, pages.pageCount());
        }
        Outcome outcome;
        outcome.standIns = mendLostReferences(db.handle());
        const QHash<QString, qint64> dropped = dropBrokenReferences(db.handle());
        for (const auto &copy : copies) {
            TableOutcome table = copy->outcome();
            const qint64 left = dropped.value(table.table);
            table.recovered -= left;
            table.lost += left;
            outcome.recovered += table.recovered;
            outcome.tables.append(table);
        }
        return outcome;
    });
}

} // namespace tallowmark
