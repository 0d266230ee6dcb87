#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sqlite3.h>

#include <functional>
#include <optional>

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
// through the tree reaches any more (a damaged interior page, a lost root) are still there. Every
// length and offset read from the file is checked against the page; nothing is written.
class DatabasePageFile {
public:
    explicit DatabasePageFile(const QString &path);

    // The file opened and its header names a page size a database may have.
    bool isReadable() const { return m_pageSize > 0 && m_usable >= 480; }
    qint64 pageCount() const { return m_pageCount; }

    // Calls found(row) for every row that reads whole from page `number` when it is a table leaf.
    void forEachRow(qint64 number, const std::function<void(const PageRow &)> &found);

private:
    QByteArray read(qint64 number);
    std::optional<PageRow> rowAt(const QByteArray &page, int offset);

    QFile m_file;
    int m_pageSize = 0;
    int m_usable = 0;
    qint64 m_pageCount = 0;
};

} // namespace tallowmark
