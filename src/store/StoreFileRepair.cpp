#include "store/StoreFileRepair.h"

#include "store/DatabaseSchema.h"
#include "store/Migrations.h"
#include "store/RawSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <sqlite3.h>

#include <map>
#include <vector>

namespace tallowmark::StoreFileRepair {

namespace {

using Kind = DatabasePageFile::Kind;

// The tables whose rows a recovery copies.
constexpr const char *ourTables[] = {"projects", "contexts", "notes", "attachments", "context_project_links"};

using RawSqlite::Connection;
using RawSqlite::Statement;
using RawSqlite::quotedName;

bool isText(const FieldValue &value)
{
    return value.type == SQLITE_TEXT;
}

bool isTextAmong(const FieldValue &value, std::initializer_list<const char *> words)
{
    return isText(value) && std::ranges::any_of(words, [&](const char *word) { return value.bytes == word; });
}

bool isTable(Kind kind)
{
    return kind == Kind::tableLeaf || kind == Kind::tableInterior;
}

bool isIndex(Kind kind)
{
    return kind == Kind::indexLeaf || kind == Kind::indexInterior;
}

bool isInterior(Kind kind)
{
    return kind == Kind::tableInterior || kind == Kind::indexInterior;
}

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

// Our tables the file's schema names, with their first pages; nothing when the schema does not read.
std::map<QString, qint64> tableRoots(const QString &path)
{
    std::map<QString, qint64> roots;
    Connection connection;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &connection.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return roots;
    Statement list;
    if (sqlite3_prepare_v2(connection.db, "SELECT name, rootpage FROM sqlite_master WHERE type = 'table'", -1,
                           &list.statement, nullptr)
        != SQLITE_OK)
        return roots;
    while (sqlite3_step(list.statement) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list.statement, 0)));
        if (std::ranges::any_of(ourTables, [&](const char *table) { return name == QLatin1String(table); }))
            roots[name] = sqlite3_column_int64(list.statement, 1);
    }
    return roots;
}

// The header's page size is the file's when the schema reads with it and names our tables at
// table pages: a wrong size still reads the first page, never the tables' pages.
bool headerFitsThePages(const QString &path)
{
    const std::map<QString, qint64> roots = tableRoots(path);
    DatabasePageFile pages(path);
    return !roots.empty() && std::ranges::all_of(roots, [&](const auto &root) { return isTable(pages.kindOf(root.second)); });
}

// How many rows the file's table pages read as pages of `pageSize`; stopped early, what was counted.
qint64 readableRows(const QString &path, int pageSize, const std::stop_token &stop)
{
    DatabasePageFile pages(path, pageSize);
    qint64 rows = 0;
    for (qint64 page = 2; page <= pages.pageCount() && !stop.stop_requested(); ++page)
        rows += pages.readableRowCount(page);
    return rows;
}

// The column names of our tables, in their order, as the current schema has them.
QHash<QString, QStringList> ourColumns()
{
    QHash<QString, QStringList> columns;
    Connection connection;
    if (sqlite3_open(":memory:", &connection.db) != SQLITE_OK)
        return columns;
    for (const std::string &statement :
         {DatabaseSchema::contextsTable(), DatabaseSchema::projectsTable(), DatabaseSchema::notesTable(),
          DatabaseSchema::attachmentsTable(), DatabaseSchema::contextProjectLinksTable()})
        sqlite3_exec(connection.db, statement.c_str(), nullptr, nullptr, nullptr);
    for (const char *table : ourTables) {
        Statement info;
        const std::string sql = std::string("SELECT name FROM pragma_table_info('") + table + "')";
        if (sqlite3_prepare_v2(connection.db, sql.c_str(), -1, &info.statement, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(info.statement) == SQLITE_ROW)
            columns[QLatin1String(table)].append(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.statement, 0))));
    }
    return columns;
}

// A table found among the pages: its first page and how many pages its tree has.
struct FoundTree {
    qint64 root = 0;
    qint64 pages = 0;
};

// Finds the trees of our tables and their key indexes among the pages of a file whose schema page
// is lost: the pages no interior page points at are the trees' first pages; a table's is told by
// the shape of its rows, its key index by the keys it pairs with the table's row ids. Each page is
// read a bounded number of times.
class TreeSearch {
public:
    TreeSearch(const QString &path, int pageSize, const std::stop_token &stop)
        : m_pages(path, pageSize)
        , m_stop(stop)
    {
        const qint64 count = m_pages.pageCount();
        m_kinds.assign(size_t(count) + 1, Kind::none);
        std::vector<bool> pointedAt(size_t(count) + 1, false);
        for (qint64 page = 2; page <= count && !m_stop.stop_requested(); ++page) {
            m_kinds[size_t(page)] = m_pages.kindOf(page);
            if (isInterior(m_kinds[size_t(page)])) {
                for (const qint64 child : m_pages.childrenOf(page)) {
                    if (inFile(child))
                        pointedAt[size_t(child)] = true;
                }
            }
        }
        std::vector<bool> counted(size_t(count) + 1, false);
        for (qint64 page = 2; page <= count && !m_stop.stop_requested(); ++page) {
            if (pointedAt[size_t(page)] || !isTable(m_kinds[size_t(page)]))
                continue;
            const std::optional<QString> table = tableUnder(page);
            if (!table)
                continue;
            const qint64 size = treeSize(page, counted);
            // A table's tree is its largest: what else has the shape is let go of, old pages.
            if (size > m_tables[*table].pages)
                m_tables[*table] = {page, size};
        }
        for (qint64 page = 2; page <= count && !m_stop.stop_requested(); ++page) {
            if (!pointedAt[size_t(page)] && isIndex(m_kinds[size_t(page)]))
                m_indexRoots.append(page);
        }
    }

    const std::map<QString, FoundTree> &tables() const { return m_tables; }

    // The key index of a table found: the index whose first keys name the table's rows by id.
    std::optional<qint64> keyIndexOf(const FoundTree &table)
    {
        std::optional<qint64> best;
        int bestMatches = 0;
        for (const qint64 root : std::as_const(m_indexRoots)) {
            const QList<QList<FieldValue>> keys = firstIndexEntries(root);
            int matches = 0;
            int tried = 0;
            for (const QList<FieldValue> &key : keys) {
                if (key.size() != 2 || !isText(key.at(0)) || key.at(1).type != SQLITE_INTEGER || tried == 16)
                    continue;
                ++tried;
                const std::optional<PageRow> row = m_pages.rowInTree(table.root, key.at(1).integer);
                if (row && !row->fields.isEmpty() && isText(row->fields.at(0)) && row->fields.at(0).bytes == key.at(0).bytes)
                    ++matches;
            }
            if (matches > bestMatches && matches * 2 >= tried) {
                best = root;
                bestMatches = matches;
            }
        }
        return best;
    }

private:
    bool inFile(qint64 page) const { return page >= 2 && page <= m_pages.pageCount(); }

    // The leaf the leftmost path from `root` ends at; nothing when the path leaves the file or loops.
    std::optional<qint64> leftmostLeaf(qint64 root)
    {
        qint64 page = root;
        for (int depth = 0; depth < 32; ++depth) {
            if (!inFile(page))
                return std::nullopt;
            const Kind kind = m_kinds[size_t(page)];
            if (kind == Kind::tableLeaf || kind == Kind::indexLeaf)
                return page;
            if (!isInterior(kind))
                return std::nullopt;
            const QList<qint64> children = m_pages.childrenOf(page);
            if (children.isEmpty())
                return std::nullopt;
            page = children.front();
        }
        return std::nullopt;
    }

    // The table of ours whose rows the tree's first leaf holds, by the shape most of them have.
    std::optional<QString> tableUnder(qint64 root)
    {
        const std::optional<qint64> leaf = leftmostLeaf(root);
        if (!leaf)
            return std::nullopt;
        QHash<QString, int> votes;
        int rows = 0;
        m_pages.forEachRow(*leaf, [&](qint64) { return rows < 8; },
                           [&](const PageRow &row) {
                               ++rows;
                               if (const std::optional<QString> table = tableOfRow(row.fields))
                                   ++votes[*table];
                           });
        std::optional<QString> table;
        for (auto vote = votes.cbegin(); vote != votes.cend(); ++vote) {
            if (vote.key() != QLatin1String("grdb_migrations") && vote.value() * 2 > rows)
                table = vote.key();
        }
        return table;
    }

    // The pages of the tree; each page of the file is counted for one tree only.
    qint64 treeSize(qint64 root, std::vector<bool> &counted)
    {
        qint64 size = 0;
        QList<qint64> pending{root};
        while (!pending.isEmpty() && !m_stop.stop_requested()) {
            const qint64 page = pending.takeLast();
            if (!inFile(page) || counted[size_t(page)] || !isTable(m_kinds[size_t(page)]))
                continue;
            counted[size_t(page)] = true;
            ++size;
            if (m_kinds[size_t(page)] == Kind::tableInterior)
                pending.append(m_pages.childrenOf(page));
        }
        return size;
    }

    QList<QList<FieldValue>> firstIndexEntries(qint64 root)
    {
        const std::optional<qint64> leaf = leftmostLeaf(root);
        return leaf && m_kinds[size_t(*leaf)] == Kind::indexLeaf ? m_pages.indexEntries(*leaf) : QList<QList<FieldValue>>();
    }

    DatabasePageFile m_pages;
    std::stop_token m_stop;
    std::vector<Kind> m_kinds;
    std::map<QString, FoundTree> m_tables;
    QList<qint64> m_indexRoots;
};

// Gives the copy at `path`, whose schema page is lost, a schema naming the trees found: its first
// page becomes an empty schema page, and SQLite itself writes the schema's rows into it.
bool rebuildSchema(const QString &path, int pageSize, const std::stop_token &stop)
{
    TreeSearch search(path, pageSize, stop);
    if (search.tables().empty() || stop.stop_requested())
        return false;
    struct Entry {
        QByteArray type;
        QString name;
        QString table;
        qint64 root;
        QString sql;
    };
    QList<Entry> entries;
    const QHash<QString, QStringList> columns = ourColumns();
    for (const auto &[table, tree] : search.tables()) {
        QStringList names;
        for (const QString &column : columns.value(table))
            names.append(quotedName(column));
        // Only the columns: the copy is read, never written, so the rules of the table do not matter.
        entries.append({"table", table, table, tree.root,
                        QStringLiteral("CREATE TABLE %1(%2)").arg(quotedName(table), names.join(QLatin1Char(',')))});
        if (const std::optional<qint64> index = search.keyIndexOf(tree)) {
            const QString name = QStringLiteral("recovered_") + table + QStringLiteral("_id");
            entries.append({"index", name, table, *index,
                            QStringLiteral("CREATE INDEX %1 ON %2(\"id\")").arg(quotedName(name), quotedName(table))});
        }
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || !file.seek(100))
            return false;
        QByteArray emptyLeaf(pageSize - 100, '\0');
        emptyLeaf[0] = char(0x0d);
        putBigEndian(emptyLeaf, 5, pageSize == 65536 ? 0 : quint32(pageSize), 2);
        if (file.write(emptyLeaf) != emptyLeaf.size())
            return false;
    }
    Connection connection;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &connection.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(connection.db, "PRAGMA writable_schema = ON; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    Statement insert;
    if (sqlite3_prepare_v2(connection.db, "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES (?, ?, ?, ?, ?)",
                           -1, &insert.statement, nullptr)
        != SQLITE_OK)
        return false;
    for (const Entry &entry : std::as_const(entries)) {
        const QByteArray name = entry.name.toUtf8();
        const QByteArray table = entry.table.toUtf8();
        const QByteArray sql = entry.sql.toUtf8();
        sqlite3_bind_text(insert.statement, 1, entry.type.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.statement, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.statement, 3, table.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert.statement, 4, entry.root);
        sqlite3_bind_text(insert.statement, 5, sql.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert.statement) != SQLITE_DONE)
            return false;
        sqlite3_reset(insert.statement);
    }
    return sqlite3_exec(connection.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void removeCopy(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

std::optional<QString> tableOfRow(const QList<FieldValue> &fields)
{
    const qsizetype count = fields.size();
    if (count == 1 && isText(fields.at(0)) && Migrations::identifiers().contains(QString::fromUtf8(fields.at(0).bytes)))
        return QStringLiteral("grdb_migrations");
    if (count < 4 || !isText(fields.at(0)) || fields.at(0).bytes.isEmpty())
        return std::nullopt;
    if (count == 16 && isTextAmong(fields.at(3), {"note", "task", "link", "media"}))
        return QStringLiteral("notes");
    if (count == 11 && isTextAmong(fields.at(1), {"app", "project", "browser_domain", "browser_url", "global"}))
        return QStringLiteral("contexts");
    if (count == 11 && isText(fields.at(1)) && isText(fields.at(3)) && isText(fields.at(5)))
        return QStringLiteral("attachments");
    if (count == 7 && isText(fields.at(1)) && isText(fields.at(2)))
        return QStringLiteral("projects");
    if (count == 4 && isText(fields.at(1)) && isText(fields.at(2)) && isText(fields.at(3)))
        return QStringLiteral("context_project_links");
    return std::nullopt;
}

bool looksLikeOurDamagedStore(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(1024 * 1024);
    if (start.startsWith(QByteArrayLiteral("SQLite format 3")))
        return true;
    // Page 1 past its 100-byte header begins with the schema's b-tree page (leaf or interior),
    // and the schema's own text lies in it.
    const bool schemaPage = start.size() > 100 && (start.at(100) == 0x0d || start.at(100) == 0x05);
    if (schemaPage && start.contains(QByteArrayLiteral("CREATE TABLE")))
        return true;
    // A copy kept aside when this file was found damaged before.
    const QFileInfo store(path);
    if (!store.dir().entryList({store.fileName() + QStringLiteral(".damaged-*")}, QDir::Files).isEmpty())
        return true;
    // Rows of our tables on the first pages, whatever size the pages have.
    for (const int pageSize : DatabasePageFile::pageSizes) {
        DatabasePageFile pages(start, pageSize);
        bool ours = false;
        for (qint64 page = 2; page <= pages.pageCount() && !ours; ++page)
            pages.forEachRow(page, nullptr, [&](const PageRow &row) { ours = ours || tableOfRow(row.fields).has_value(); });
        if (ours)
            return true;
    }
    return false;
}

bool writeReadableCopy(const QString &damagedPath, const QString &copyPath, const std::stop_token &stop)
{
    QFile damaged(damagedPath);
    if (QFileInfo(damagedPath).isSymLink() || !damaged.open(QIODevice::ReadOnly))
        return false;
    const int named = DatabasePageFile::headerPageSize(damaged.read(100));
    const qint64 size = damaged.size();
    damaged.close();
    if (named != 0 && headerFitsThePages(damagedPath))
        return false;
    // The size that reads the most rows; SQLite's own default first where several read as many.
    int best = 0;
    qint64 bestRows = 0;
    QList<int> sizes{4096};
    for (const int pageSize : DatabasePageFile::pageSizes) {
        if (pageSize != 4096)
            sizes.append(pageSize);
    }
    for (const int pageSize : std::as_const(sizes)) {
        if (size < 2 * qint64(pageSize))
            continue;
        const qint64 rows = readableRows(damagedPath, pageSize, stop);
        if (rows > bestRows) {
            best = pageSize;
            bestRows = rows;
        }
    }
    if (best == 0 || stop.stop_requested() || (best == named && !tableRoots(damagedPath).empty()))
        return false;
    removeCopy(copyPath);
    bool readable = false;
    if (QFile::copy(damagedPath, copyPath)) {
        QFile copy(copyPath);
        copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        readable = copy.open(QIODevice::ReadWrite) && copy.write(rebuiltHeader(best, size)) == 100;
        copy.close();
        readable = readable && (!tableRoots(copyPath).empty() || rebuildSchema(copyPath, best, stop));
        readable = readable && !tableRoots(copyPath).empty();
    }
    if (!readable)
        removeCopy(copyPath);
    return readable;
}

} // namespace tallowmark::StoreFileRepair
