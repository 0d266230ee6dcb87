// The page reader over hostile bytes: whatever the cells claim, one pass over the file reads each
// page a bounded number of times and the rows that are whole still read.
#include "store/DatabaseManager.h"
#include "store/DatabasePageFile.h"
#include "support/CraftedStoreFile.h"
#include "support/ManualClock.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using namespace tallowmark;

namespace {

class DatabasePageFileTest : public testing::Test {
protected:
    // A store of `notes` notes, every tenth long enough to run onto overflow pages, closed again.
    QString makeStore(int notes)
    {
        {
            DatabaseManager manager(m_base.path(), m_clock);
            EXPECT_TRUE(manager.queue());
        }
        const QString path = QDir(m_base.path()).filePath(QStringLiteral("TallowMark/tallowmark.sqlite"));
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = DELETE; BEGIN; INSERT INTO contexts (id, type, key, title, created_at, updated_at) "
                         "VALUES ('c', 'app', 'app:x', 'X', '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')",
                     nullptr, nullptr, nullptr);
        for (int index = 0; index < notes; ++index) {
            const QByteArray sql = QStringLiteral("INSERT INTO notes (id, context_id, type, content, created_at, updated_at) "
                                                  "VALUES ('n%1', 'c', 'note', '%2', '2026-01-01 00:00:00.000', "
                                                  "'2026-01-01 00:00:00.000')")
                                       .arg(index)
                                       .arg(QString(index % 10 == 0 ? 9000 : 150, QLatin1Char('x')))
                                       .toUtf8();
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return path;
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // One pass as Recover makes it: every page, every row wanted.
    struct Pass {
        qint64 rows = 0;
        // Rows a page gave more than once (a cell read again for each pointer at it).
        qint64 repeated = 0;
        qint64 pagesRead = 0;
        qint64 pageCount = 0;
    };
    static Pass readWhole(const QByteArray &bytes)
    {
        DatabasePageFile pages(bytes);
        Pass pass;
        pass.pageCount = pages.pageCount();
        for (qint64 page = 1; page <= pages.pageCount(); ++page) {
            QSet<qint64> found;
            pages.forEachRow(page, [](qint64) { return true; }, [&](const PageRow &row) {
                ++pass.rows;
                if (found.contains(row.rowid))
                    ++pass.repeated;
                found.insert(row.rowid);
            });
        }
        pass.pagesRead = pages.pagesRead();
        return pass;
    }

    QTemporaryDir m_base;
    ManualClock m_clock;
};

} // namespace

// Each page is read for its cells once, and each overflow page at most once more, however the cells
// loop their chains or claim more than the file holds; a cell that many pointers name is read once;
// rows on pages the shape left alone still read.
TEST_F(DatabasePageFileTest, APassOverAnyBytesReadsEachPageABoundedNumberOfTimes)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> craft;
        // Rows the pass still finds at least, as a share of the whole store's.
        double rowsKept;
    };
    const auto onLeaf = [](const QString &path, const std::function<void(QByteArray &page)> &change) {
        const qint64 leaf = CraftedStoreFile::leafPagesOf(path, "notes").at(1);
        const int size = CraftedStoreFile::pageSize(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek((leaf - 1) * size);
        QByteArray page = file.read(size);
        change(page);
        file.seek((leaf - 1) * size);
        file.write(page);
    };
    const Case cases[] = {
        {"whole", [](const QString &) {}, 1.0},
        {"one page's cells claim a looping chain", [](const QString &path) { CraftedStoreFile::loopOverflowChains(path, 1); }, 0.9},
        {"every leaf's cells claim a looping chain",
         [](const QString &path) { CraftedStoreFile::loopOverflowChains(path, 1000); }, 0.0},
        {"every cell pointer at one cell",
         [&](const QString &path) {
             onLeaf(path, [](QByteArray &page) {
                 const int cells = qFromBigEndian<quint16>(page.constData() + 3);
                 const quint16 first = qFromBigEndian<quint16>(page.constData() + 8);
                 for (int cell = 1; cell < cells; ++cell)
                     qToBigEndian<quint16>(first, page.data() + 8 + 2 * cell);
             });
         },
         0.9},
        {"a cell count beyond the page, the free space full of pointers at one cell",
         [&](const QString &path) {
             onLeaf(path, [](QByteArray &page) {
                 const int cells = qFromBigEndian<quint16>(page.constData() + 3);
                 const quint16 first = qFromBigEndian<quint16>(page.constData() + 8);
                 const int content = qFromBigEndian<quint16>(page.constData() + 5);
                 for (int at = 8 + 2 * cells; at + 2 <= content; at += 2)
                     qToBigEndian<quint16>(first, page.data() + at);
                 qToBigEndian<quint16>(65535, page.data() + 3);
             });
         },
         0.9},
    };
    const Pass whole = readWhole(bytesOf(makeStore(600)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_base.path()).removeRecursively();
        const QString path = makeStore(600);
        c.craft(path);
        const Pass pass = readWhole(bytesOf(path));
        EXPECT_LE(pass.pagesRead, 2 * pass.pageCount);
        EXPECT_EQ(pass.repeated, 0);
        EXPECT_GE(pass.rows, qint64(c.rowsKept * double(whole.rows)));
    }
}

// A walk down the tree ends on interior pages that point back up at themselves.
TEST_F(DatabasePageFileTest, AWalkDownTheTreeEndsOnPagesThatPointAtThemselves)
{
    const QString path = makeStore(600);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *root = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'notes'", -1, &root, nullptr);
    ASSERT_EQ(sqlite3_step(root), SQLITE_ROW);
    const qint64 notesRoot = sqlite3_column_int64(root, 0);
    sqlite3_finalize(root);
    sqlite3_close(db);

    QByteArray bytes = bytesOf(path);
    const int size = CraftedStoreFile::pageSize(path);
    DatabasePageFile whole(bytes);
    ASSERT_EQ(whole.kindOf(notesRoot), DatabasePageFile::Kind::tableInterior);
    ASSERT_TRUE(whole.rowInTree(notesRoot, 599));
    // Every child and the right child of the root point back at the root.
    const qint64 at = (notesRoot - 1) * size;
    const int cells = qFromBigEndian<quint16>(bytes.constData() + at + 3);
    for (int cell = 0; cell < cells; ++cell) {
        const int offset = qFromBigEndian<quint16>(bytes.constData() + at + 12 + 2 * cell);
        qToBigEndian<quint32>(quint32(notesRoot), bytes.data() + at + offset);
    }
    qToBigEndian<quint32>(quint32(notesRoot), bytes.data() + at + 8);
    DatabasePageFile looping(bytes);
    EXPECT_FALSE(looping.rowInTree(notesRoot, 599));
    EXPECT_LE(looping.pagesRead(), 32);
}
