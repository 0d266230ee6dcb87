#include "core/UtcDateTime.h"
#include "store/DatabaseAccessError.h"
#include "store/DatabaseDateFormat.h"
#include "store/DatabaseQueue.h"
#include "store/StoreProblem.h"

#include <QDir>
#include <QTimeZone>
#include <QTemporaryDir>

#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

using namespace tallowmark;

namespace {

class DatabaseQueueTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_queue = std::make_unique<DatabaseQueue>(QDir(m_folder.path()).filePath(QStringLiteral("q.sqlite")));
        m_queue->write([](DatabaseConnection &db) {
            db.execute("CREATE TABLE parents (id TEXT PRIMARY KEY)");
            db.execute("CREATE TABLE children (id INTEGER PRIMARY KEY, parent TEXT NOT NULL REFERENCES parents(id))");
            db.execute("INSERT INTO parents (id) VALUES ('p')");
        });
    }

    qint64 childCount()
    {
        return m_queue->read([](DatabaseConnection &db) { return *db.fetchInteger("SELECT COUNT(*) FROM children"); });
    }

    QTemporaryDir m_folder;
    std::unique_ptr<DatabaseQueue> m_queue;
};

} // namespace

TEST_F(DatabaseQueueTest, ReadRefusesWritesAndLeavesTheConnectionWritableAfterwards)
{
    EXPECT_THROW(m_queue->read([](DatabaseConnection &db) {
        db.execute("INSERT INTO children (parent) VALUES ('p')");
    }),
                 SQLite::Exception);
    EXPECT_EQ(childCount(), 0);
    m_queue->write([](DatabaseConnection &db) { db.execute("INSERT INTO children (parent) VALUES ('p')"); });
    EXPECT_EQ(childCount(), 1);
}

// Every kind of write is refused inside a read before it changes anything, in the words a read-only
// file gets, and the same statement still writes in a write afterwards.
TEST_F(DatabaseQueueTest, EveryWritingStatementInsideAReadIsRefusedAsReadOnly)
{
    struct Case {
        const char *name;
        const char *sql;
    };
    const Case writes[] = {
        {"insert", "INSERT INTO children (parent) VALUES ('p')"},
        {"update", "UPDATE parents SET id = 'q'"},
        {"delete", "DELETE FROM parents"},
        {"create table", "CREATE TABLE more (id INTEGER)"},
        {"create temporary table", "CREATE TEMP TABLE scratch (id INTEGER)"},
        {"drop table", "DROP TABLE children"},
        {"header field", "PRAGMA user_version = 7"},
    };
    for (const Case &write : writes) {
        SCOPED_TRACE(write.name);
        const DatabaseQueue::ChangeCounts before = m_queue->changeCounts();
        bool readBefore = false;
        try {
            m_queue->read([&](DatabaseConnection &db) {
                readBefore = db.fetchInteger("SELECT COUNT(*) FROM parents") == 1;
                db.execute(write.sql);
                ADD_FAILURE() << "written";
            });
            ADD_FAILURE() << "not refused";
        } catch (const SQLite::Exception &error) {
            EXPECT_EQ(error.getErrorCode(), SQLITE_READONLY);
            EXPECT_EQ(storeProblemOf(error), StoreProblem::readOnly);
        }
        EXPECT_TRUE(readBefore);
        EXPECT_EQ(m_queue->changeCounts(), before);
        EXPECT_EQ(m_queue->read([](DatabaseConnection &db) {
            return db.fetchText("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master"
                                " UNION ALL SELECT name FROM sqlite_temp_master)");
        }),
                  QStringLiteral("parents,sqlite_autoindex_parents_1,children"));
        EXPECT_EQ(m_queue->read([](DatabaseConnection &db) { return db.fetchInteger("PRAGMA user_version"); }), 0);
    }
    m_queue->write([&](DatabaseConnection &db) { db.execute(writes[0].sql); });
    EXPECT_EQ(childCount(), 1);
}

// Reads run every kept statement as prepared: nothing they do expires one and makes SQLite compile
// it again at its next run.
TEST_F(DatabaseQueueTest, ReadsAndWritesKeepTheirStatementsPrepared)
{
    // What SetUp kept was compiled before its tables existed.
    ASSERT_TRUE(m_queue->releaseCachedPages());
    const auto recompiled = [this] {
        return m_queue->read([](DatabaseConnection &db) {
            QStringList texts;
            for (sqlite3_stmt *statement = sqlite3_next_stmt(db.handle(), nullptr); statement;
                 statement = sqlite3_next_stmt(db.handle(), statement)) {
                if (sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0) > 0)
                    texts.append(QString::fromUtf8(sqlite3_sql(statement)));
            }
            return texts;
        });
    };
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(childCount(), round);
        m_queue->write([](DatabaseConnection &db) { db.execute("INSERT INTO children (parent) VALUES ('p')"); });
        EXPECT_THROW(m_queue->read([](DatabaseConnection &db) { db.execute("DELETE FROM children"); }), SQLite::Exception);
    }
    EXPECT_EQ(recompiled(), QStringList());
}

// A read holds no lock before its first statement, and from it on sees one state until it ends.
TEST_F(DatabaseQueueTest, AReadIsOneDeferredTransaction)
{
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(m_folder.path()).filePath(QStringLiteral("q.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
    const auto otherWrites = [other] {
        return sqlite3_exec(other, "INSERT INTO children (parent) VALUES ('p')", nullptr, nullptr, nullptr);
    };
    const auto counts = m_queue->read([&](DatabaseConnection &db) {
        EXPECT_FALSE(sqlite3_get_autocommit(db.handle()));
        EXPECT_EQ(otherWrites(), SQLITE_OK) << "no lock taken yet";
        const qint64 first = *db.fetchInteger("SELECT COUNT(*) FROM children");
        EXPECT_NE(otherWrites(), SQLITE_OK) << "the read's state is held until it ends";
        return std::pair(first, *db.fetchInteger("SELECT COUNT(*) FROM children"));
    });
    EXPECT_EQ(counts, std::pair(qint64(1), qint64(1)));
    EXPECT_EQ(otherWrites(), SQLITE_OK);
    EXPECT_EQ(childCount(), 2);
    sqlite3_close(other);
}

TEST_F(DatabaseQueueTest, WriteIsOneTransactionRolledBackWhenTheBlockThrows)
{
    EXPECT_THROW(m_queue->write([](DatabaseConnection &db) {
        db.execute("INSERT INTO children (parent) VALUES ('p')");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(childCount(), 0);

    // Foreign keys are enforced on every write.
    EXPECT_THROW(m_queue->write([](DatabaseConnection &db) {
        db.execute("INSERT INTO children (parent) VALUES ('p')");
        db.execute("INSERT INTO children (parent) VALUES ('missing')");
    }),
                 SQLite::Exception);
    EXPECT_EQ(childCount(), 0);
}

// A long read leaves the file's pages cached and its statement kept; letting go of both keeps every
// row readable.
TEST_F(DatabaseQueueTest, CachedPagesAndStatementsAreLetGoAndReadAgainWhenNeeded)
{
    m_queue->write([](DatabaseConnection &db) {
        for (int i = 0; i < 2000; ++i)
            db.execute("INSERT INTO children (parent) VALUES ('p')");
        db.execute("CREATE TABLE texts (body TEXT)");
        db.execute("INSERT INTO texts SELECT printf('%.500c', 'x') FROM children");
    });
    const auto readEverything = [this] {
        return m_queue->read([](DatabaseConnection &db) { return *db.fetchInteger("SELECT SUM(LENGTH(body)) FROM texts"); });
    };
    ASSERT_EQ(readEverything(), 2000 * 500);
    const qint64 filled = m_queue->cachedPageBytes();
    ASSERT_GT(filled, 500 * 1024);

    const auto keepsTheLongRead = [this] {
        return m_queue->read([](DatabaseConnection &db) {
            for (sqlite3_stmt *statement = sqlite3_next_stmt(db.handle(), nullptr); statement;
                 statement = sqlite3_next_stmt(db.handle(), statement)) {
                if (QByteArray(sqlite3_sql(statement)).contains("SUM(LENGTH(body))"))
                    return true;
            }
            return false;
        });
    };
    ASSERT_TRUE(keepsTheLongRead());

    EXPECT_TRUE(m_queue->releaseCachedPages());
    EXPECT_LT(m_queue->cachedPageBytes(), filled / 10);
    EXPECT_FALSE(keepsTheLongRead());
    EXPECT_EQ(readEverything(), 2000 * 500);
    EXPECT_EQ(childCount(), 2000);
}

TEST_F(DatabaseQueueTest, NestedAccessThrowsInsteadOfDeadlocking)
{
    EXPECT_THROW(m_queue->write([&](DatabaseConnection &) { m_queue->read([](DatabaseConnection &) {}); }),
                 DatabaseAccessError);
    EXPECT_THROW(m_queue->read([&](DatabaseConnection &) { m_queue->read([](DatabaseConnection &) {}); }),
                 DatabaseAccessError);
    EXPECT_EQ(childCount(), 0) << "the queue stays usable";
}

TEST_F(DatabaseQueueTest, TwoThreadsWritingAtOnceAreSerialised)
{
    constexpr int perThread = 200;
    const auto writer = [&] {
        for (int i = 0; i < perThread; ++i) {
            m_queue->write([](DatabaseConnection &db) {
                const qint64 before = *db.fetchInteger("SELECT COUNT(*) FROM children");
                db.execute("INSERT INTO children (parent) VALUES ('p')");
                // Nothing of the other thread can fall between the two statements.
                EXPECT_EQ(*db.fetchInteger("SELECT COUNT(*) FROM children"), before + 1);
            });
        }
    };
    std::thread first(writer);
    std::thread second(writer);
    first.join();
    second.join();
    EXPECT_EQ(childCount(), 2 * perThread);
}

TEST_F(DatabaseQueueTest, TheSameStatementRunFromInsideItsOwnRowsKeepsBothRunsApart)
{
    m_queue->write([](DatabaseConnection &db) {
        db.execute("INSERT INTO parents (id) VALUES ('q')");
        db.execute("INSERT INTO parents (id) VALUES ('r')");
    });
    const QStringList pairs = m_queue->read([](DatabaseConnection &db) {
        QStringList seen;
        db.forEachRow("SELECT id FROM parents ORDER BY id", {}, [&](const DatabaseRow &outer) {
            const QString first = outer.text(0);
            db.forEachRow("SELECT id FROM parents ORDER BY id", {}, [&](const DatabaseRow &inner) {
                seen.append(first + inner.text(0));
                return true;
            });
            return true;
        });
        return seen;
    });
    EXPECT_EQ(pairs, (QStringList{"pp", "pq", "pr", "qp", "qq", "qr", "rp", "rq", "rr"}));
}

TEST_F(DatabaseQueueTest, ArgumentsAreBoundNeverSpliced)
{
    const QString hostile = QStringLiteral("p'); DROP TABLE children; --");
    m_queue->write([&](DatabaseConnection &db) { db.execute("INSERT INTO parents (id) VALUES (?)", {hostile}); });
    EXPECT_EQ(m_queue->read([&](DatabaseConnection &db) {
        return db.fetchText("SELECT id FROM parents WHERE id = ?", {hostile});
    }),
              hostile);
    EXPECT_EQ(childCount(), 0);
}

TEST_F(DatabaseQueueTest, ADateThatCannotBeReadBackFailsTheWholeWrite)
{
    m_queue->write([](DatabaseConnection &db) { db.execute("CREATE TABLE stamps (at TEXT NOT NULL)"); });
    const auto stamps = [&] {
        return m_queue->read([](DatabaseConnection &db) {
            QList<QDateTime> read;
            db.forEachRow("SELECT at FROM stamps ORDER BY at", {}, [&](const DatabaseRow &row) {
                read.append(row.date(0));
                return true;
            });
            return read;
        });
    };

    struct Case {
        const char *name;
        QDateTime date;
    };
    const Case unwritable[] = {
        {"year -1", QDateTime(QDate(-1, 6, 1), QTime(12, 0), QTimeZone::utc())},
        {"year 10000", QDateTime(QDate(10000, 1, 1), QTime(0, 0), QTimeZone::utc())},
        {"year 10000 in UTC only", QDateTime(QDate(9999, 12, 31), QTime(23, 30), QTimeZone(-3600))},
        {"invalid", QDateTime()},
    };
    for (const Case &testCase : unwritable) {
        SCOPED_TRACE(testCase.name);
        try {
            m_queue->write([&](DatabaseConnection &db) {
                db.execute("INSERT INTO stamps (at) VALUES (?)", {QDateTime(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc())});
                db.execute("INSERT INTO stamps (at) VALUES (?)", {testCase.date});
            });
            ADD_FAILURE() << "written";
        } catch (const DatabaseAccessError &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String("cannot be stored"))) << error.what();
        }
        EXPECT_TRUE(stamps().isEmpty()) << "the write is rolled back";
    }

    const QList<QDateTime> edges{QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()),
                                 QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc())};
    m_queue->write([&](DatabaseConnection &db) {
        for (const QDateTime &edge : edges)
            db.execute("INSERT INTO stamps (at) VALUES (?)", {edge});
    });
    EXPECT_EQ(stamps(), edges);
}

TEST(DatabaseDateFormatTest, WritesFixedWidthUtcAndReadsSQLiteForms)
{
    const QDateTime date = utcDateTime(QDate(2025, 3, 1), QTime(9, 5, 7, 42));
    EXPECT_EQ(DatabaseDateFormat::text(date), QStringLiteral("2025-03-01 09:05:07.042"));
    EXPECT_EQ(DatabaseDateFormat::text(date.toOffsetFromUtc(3600)), QStringLiteral("2025-03-01 09:05:07.042"))
        << "always written in UTC";

    struct Case {
        const char *text;
        std::optional<QDateTime> expected;
    };
    const Case cases[] = {
        {"2025-03-01 09:05:07.042", date},
        {"2025-03-01T09:05:07.0429", date},
        {"2025-03-01 09:05:07", utcDateTime(QDate(2025, 3, 1), QTime(9, 5, 7))},
        {"2025-03-01 09:05", utcDateTime(QDate(2025, 3, 1), QTime(9, 5))},
        {"2025-03-01", utcDateTime(QDate(2025, 3, 1), QTime(0, 0))},
        {"1969-12-31 23:59:59.999", utcDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999))},
        {"2025-02-30 00:00:00.000", std::nullopt},
        {"2025-03-01 24:00:00.000", std::nullopt},
        {"2025-03-01 09:05:07.", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DatabaseDateFormat::parse(QByteArrayView(c.text)), c.expected);
    }
}

TEST(DatabaseDateFormatTest, TextOrderIsTimeOrder)
{
    QDateTime moment = utcDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 998));
    QString previous = DatabaseDateFormat::text(moment);
    for (const qint64 step : {1LL, 1LL, 999LL, 60'000LL, 86'400'000LL * 400}) {
        moment = moment.addMSecs(step);
        const QString next = DatabaseDateFormat::text(moment);
        EXPECT_LT(previous, next);
        previous = next;
    }
}
