#pragma once

// A store made and damaged on disk, as tests of damage and recovery need it.
#include "store/DatabaseManager.h"
#include "support/ManualClock.h"
#include "support/VerboseLogCapture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>

namespace tallowmark {

class StoreDamageFixture : public testing::Test {
public:
    static constexpr int noteCount = 400;
    static constexpr int attachmentCount = 3;

    static QByteArray digest(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            return {};
        }
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    static qint64 countRows(const QString &path, const char *sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        qint64 count = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }

    QString folder() const { return QDir(m_base.path()).filePath(QStringLiteral("TallowMark")); }
    QString databasePath() const { return QDir(folder()).filePath(QStringLiteral("tallowmark.sqlite")); }
    QString attachmentPath(int index) const
    {
        return QDir(folder()).filePath(QStringLiteral("Attachments/image-%1.png").arg(index));
    }

    // A store of one context, many notes (spread over many pages) and a few images, closed again.
    // With `interleaved`, the images belong to notes spread over the table, each stored right after its
    // note, so the two tables' pages mix.
    void makeStore(int notes = noteCount, int attachments = attachmentCount, bool interleaved = false)
    {
        {
            DatabaseManager first(m_base.path(), m_clock);
            ASSERT_TRUE(first.queue());
        }
        QDir(folder()).mkpath(QStringLiteral("Attachments"));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN; INSERT INTO contexts (id, type, key, title, created_at, updated_at) VALUES "
                         "('c', 'app', 'app:x', 'X', '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')",
                     nullptr, nullptr, nullptr);
        const auto attach = [&](int index) {
            QFile image(attachmentPath(index));
            EXPECT_TRUE(image.open(QIODevice::WriteOnly));
            image.write("\x89PNG image bytes");
            const QByteArray sql = QStringLiteral("INSERT INTO attachments (id, note_id, context_id, file_path, mime_type, "
                                                  "created_at, updated_at) VALUES ('a%1', 'n%1', 'c', '%2', 'image/png', "
                                                  "'2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')")
                                       .arg(index)
                                       .arg(attachmentPath(index))
                                       .toUtf8();
            EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        };
        for (int index = 0; index < notes; ++index) {
            const QByteArray sql = QStringLiteral("INSERT INTO notes (id, context_id, type, content, created_at, updated_at) "
                                                  "VALUES ('n%1', 'c', 'note', 'marker-%1 %2', '2026-01-01 00:00:00.000', "
                                                  "'2026-01-01 00:00:00.000')")
                                       .arg(index)
                                       .arg(QString(200, QLatin1Char('x')))
                                       .toUtf8();
            ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            // Spread over the notes, each image named after its note.
            if (interleaved && index % (notes / attachments) == 0 && index / (notes / attachments) < attachments)
                attach(index);
        }
        for (int index = 0; index < attachments && !interleaved; ++index)
            attach(index);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // Writes 16 bytes of garbage over the start of the page that holds `marker`, as a bad sector or a
    // stray write would.
    void damagePageHolding(const QByteArray &marker)
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        const qsizetype at = bytes.indexOf(marker);
        ASSERT_GE(at, 0);
        const qint64 pageStart = at / 4096 * 4096;
        ASSERT_GT(pageStart, 0);
        file.seek(pageStart);
        file.write(QByteArray(16, '\xa5'));
    }

    // The same over the start of a table's first (root) page: no path through the table's tree is left.
    void damageRootPageOf(const char *table)
    {
        const QByteArray sql = QByteArray("SELECT rootpage FROM sqlite_master WHERE name = '") + table + "'";
        const qint64 root = countRows(databasePath(), sql.constData());
        ASSERT_GT(root, 1);
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek((root - 1) * 4096);
        file.write(QByteArray(16, '\xa5'));
    }

    // The same over the first page of every index of a table: no index lists its rows any more.
    void damageIndexesOf(const char *table)
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(databasePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *roots = nullptr;
        QList<qint64> pages;
        const QByteArray sql = QByteArray("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = '") + table + "'";
        sqlite3_prepare_v2(db, sql.constData(), -1, &roots, nullptr);
        while (sqlite3_step(roots) == SQLITE_ROW)
            pages.append(sqlite3_column_int64(roots, 0));
        sqlite3_finalize(roots);
        sqlite3_close(db);
        ASSERT_FALSE(pages.isEmpty());
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        for (const qint64 page : pages) {
            file.seek((page - 1) * 4096);
            file.write(QByteArray(16, '\xa5'));
        }
    }

    // Every row (its id and all its values) that plain SELECTs still read on the file: whole scans
    // either way, and a look-up of each row id the table's indexes still list or that lies below
    // `largestRowid`.
    static QMap<QString, QStringList> plainlyReadable(const QString &path, const char *table, qint64 largestRowid = 0)
    {
        QMap<QString, QStringList> rows;
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        // As a user with SQLite's shell would: a file shorter than its header says is read all the same.
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        const auto read = [&](const QByteArray &sql, std::optional<qint64> rowid = std::nullopt) {
            sqlite3_stmt *statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
                if (rowid)
                    sqlite3_bind_int64(statement, 1, *rowid);
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    QStringList values;
                    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                        if (qstrcmp(sqlite3_column_name(statement, column), "rowid") != 0)
                            values.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column))));
                    }
                    rows.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))), values);
                }
            }
            sqlite3_finalize(statement);
        };
        const QByteArray name(table);
        read("SELECT * FROM " + name + " ORDER BY rowid");
        read("SELECT * FROM " + name + " ORDER BY rowid DESC");
        QList<qint64> listed;
        sqlite3_stmt *ids = nullptr;
        if (sqlite3_prepare_v2(db, ("SELECT rowid FROM " + name + " INDEXED BY sqlite_autoindex_" + name + "_1").constData(), -1,
                               &ids, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(ids) == SQLITE_ROW)
                listed.append(sqlite3_column_int64(ids, 0));
        }
        sqlite3_finalize(ids);
        for (qint64 rowid = 1; rowid <= largestRowid; ++rowid)
            listed.append(rowid);
        for (const qint64 rowid : listed)
            read("SELECT * FROM " + name + " WHERE rowid = ?", rowid);
        sqlite3_close(db);
        return rows;
    }

    // What plain SELECTs read of the contexts, notes and images on the store file now.
    using ReadableRows = std::map<std::string, QMap<QString, QStringList>>;
    ReadableRows readableRows(qint64 largestRowid = 0) const
    {
        ReadableRows rows;
        for (const char *table : {"contexts", "notes", "attachments"})
            rows[table] = plainlyReadable(databasePath(), table, largestRowid);
        return rows;
    }

    // Every row read before reads the same from the store file now.
    void expectEveryRowBack(const ReadableRows &before) const
    {
        const ReadableRows now = readableRows();
        for (const auto &[table, rows] : before) {
            SCOPED_TRACE(table);
            for (auto row = rows.cbegin(); row != rows.cend(); ++row)
                EXPECT_EQ(now.at(table).value(row.key()), row.value()) << "row " << row.key().toStdString() << " was not brought back";
        }
    }

    static qint64 filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files).size();
    }

    void zeroHeader()
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(100, '\0'));
    }

    void truncateToHalf()
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.resize(file.size() / 2 / 4096 * 4096));
    }

    QStringList keptCopies() const
    {
        return QDir(folder()).entryList({QStringLiteral("tallowmark.sqlite.damaged-*")}, QDir::Files);
    }

protected:
    VerboseLogCapture m_log;
    QTemporaryDir m_base;
    ManualClock m_clock;
};

} // namespace tallowmark
