#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tallowmark {

// One value of a row read straight from a page of the file.
struct FieldValue {
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};

// A row of a table's leaf page, as the file holds it.
struct PageRow {
    qint64 rowid = 0;
    QList<FieldValue> fields;
};

// Reads a database file page by page, without SQLite: the rows of table leaf pages that no path
// through the tree reaches any more (a damaged interior page, a lost root) are still there. The
// file's bytes are outside input: every length and offset is checked against the page, a page's
// cells are read once each, an overflow page is walked at most once in the reader's life (so no
// chain loops or is longer than the file) and no row is larger than the largest the store allows.
// Reading the whole file thus costs time in proportion to its size. Nothing is written.
class DatabasePageFile {
public:
    // The page sizes a database file may have.
    static constexpr int pageSizes[] = {512, 1024, 2048, 4096, 8192, 16384, 32768, 65536};
    // SQLite's own bound on one value, so on a row the store takes.
    static constexpr qint64 largestRow = 1000000000;

    enum class Kind { none, tableLeaf, tableInterior, indexLeaf, indexInterior };

    // Pages of `pageSize` bytes, or of the size the file's header names when it is 0.
    explicit DatabasePageFile(const QString &path, int pageSize = 0);
    // The same over bytes in memory.
    explicit DatabasePageFile(const QByteArray &bytes, int pageSize = 0);
    ~DatabasePageFile();
    DatabasePageFile(const DatabasePageFile &) = delete;
    DatabasePageFile &operator=(const DatabasePageFile &) = delete;

    // The page size that a database header names, 0 when it names none (or is no header).
    static int headerPageSize(const QByteArray &header);

    // The file opened and its pages have a size a database may have.
    bool isReadable() const { return m_pageSize > 0; }
    int pageSize() const { return m_pageSize; }
    qint64 pageCount() const { return m_pageCount; }
    // Pages read from the file so far, for the bound above to be checked.
    qint64 pagesRead() const { return m_pagesRead; }

    // Calls found(row) for every row that reads whole from page `number` when it is a table leaf;
    // wanted(rowid) says beforehand whether a row is read at all, so that rows read already cost
    // nothing.
    void forEachRow(qint64 number, const std::function<bool(qint64 rowid)> &wanted,
                    const std::function<void(const PageRow &)> &found);
    // How many of the page's cells read as rows of a table leaf, without following their overflow.
    int readableRowCount(qint64 number);

    // The b-tree pages' shape, for finding tables whose schema was lost.
    Kind kindOf(qint64 number);
    // The pages an interior page points at, in order (nothing for other pages).
    QList<qint64> childrenOf(qint64 number);
    // The records of an index leaf page that lie whole on it.
    QList<QList<FieldValue>> indexEntries(qint64 number);
    // The row `rowid` of the table whose tree begins at `root`, found through its interior pages.
    std::optional<PageRow> rowInTree(qint64 root, qint64 rowid);

private:
    struct Page;
    void open(int pageSize);
    QByteArray read(qint64 number);
    std::optional<Page> parse(qint64 number);
    std::optional<PageRow> rowAt(const Page &page, int offset, const std::function<bool(qint64)> &wanted, int &budget);
    qint64 localSize(qint64 payloadSize) const;
    bool readOverflow(qint64 first, qint64 bytes, QByteArray &payload);

    std::unique_ptr<QIODevice> m_device;
    int m_pageSize = 0;
    int m_usable = 0;
    qint64 m_pageCount = 0;
    qint64 m_pagesRead = 0;
    // Overflow pages walked so far: a legal file has each in one chain only.
    std::vector<bool> m_walked;
};

} // namespace tallowmark
