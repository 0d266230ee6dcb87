#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Shapes a damaged disk or a hostile hand gives a closed store file, written over it in place.
namespace tallowmark::CraftedStoreFile {

// The page size the file's header names.
int pageSize(const QString &path);

// The leaf pages of a table's tree, walked from the root page its schema names.
QList<qint64> leafPagesOf(const QString &path, const char *table);

// Rewrites `count` leaf pages of the notes table (spread over the table; all of them when it has
// fewer): each holds one cell whose payload claims nearly 10^9 bytes, its overflow chain a page
// that points at itself, and every cell pointer the page has room for points at that one cell.
// The looping page is added at the file's end. Returns how many pages were rewritten.
int loopOverflowChains(const QString &path, int count);

// The two header bytes that name the page size.
void setHeaderPageSize(const QString &path, quint16 value);

// The whole first page (header and schema) overwritten with other bytes.
void overwriteFirstPage(const QString &path);

} // namespace tallowmark::CraftedStoreFile
