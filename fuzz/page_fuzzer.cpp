// Database files through the page reader Recover uses on a damaged store: read as pages of the size
// their header names and as pages of 512 bytes, every page's rows, its readable-row count, its
// children, its index entries and a walk down from it. Whatever the bytes, each pass reads each
// page for its cells once and each overflow page once at most, and a walk down the tree ends within
// its depth; every row read has a table of ours or none.
#include "FuzzSupport.h"
#include "store/DatabasePageFile.h"
#include "store/StoreFileRepair.h"

#include <QByteArray>

using namespace tallowmark;
using fuzz::require;

namespace {

void readAllPages(const QByteArray &bytes, int pageSize)
{
    DatabasePageFile rows(bytes, pageSize);
    qint64 found = 0;
    for (qint64 page = 1; page <= rows.pageCount(); ++page) {
        rows.forEachRow(page, [](qint64) { return true; }, [&](const PageRow &row) {
            ++found;
            static_cast<void>(StoreFileRepair::tableOfRow(row.fields));
        });
    }
    require(rows.pagesRead() <= 2 * rows.pageCount(), "a pass over the rows reads each page at most twice");

    DatabasePageFile shape(bytes, pageSize);
    for (qint64 page = 1; page <= shape.pageCount(); ++page) {
        require(shape.readableRowCount(page) >= 0, "a count of rows is a count");
        static_cast<void>(shape.kindOf(page));
        static_cast<void>(shape.childrenOf(page));
        static_cast<void>(shape.indexEntries(page));
        const qint64 before = shape.pagesRead();
        static_cast<void>(shape.rowInTree(page, found));
        require(shape.pagesRead() - before <= 32 + shape.pageCount(), "a walk down the tree ends within its depth");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    readAllPages(bytes, 0);
    readAllPages(bytes, 512);
    return 0;
}
