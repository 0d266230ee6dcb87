#include "store/DatabaseManager.h"
#include "support/ManualClock.h"
#include "support/ProgramTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>

using namespace tallowmark;

namespace {

// A small store whose file is damaged behind the program's back, with the images its rows name:
// whatever the damage and the Recover bring back, no image file goes, at the start that finds the
// damage, at the next one and at the one after.
class ProgramDamagedStoreMediaX11Test : public ProgramTest {
protected:
    static constexpr int noteCount = 25;
    static constexpr int imageCount = 8;

    ProgramDamagedStoreMediaX11Test()
        : ProgramTest(QStringLiteral(TALLOWMARK_PROGRAM), 40000)
    {
    }

    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        ASSERT_NO_FATAL_FAILURE(prepareHome(true));
        environment = homeEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }

    QString dataHome() const { return home.filePath(QStringLiteral("data")); }
    QString folder() const { return QDir(dataHome()).filePath(QStringLiteral("TallowMark")); }

    // Notes over a few pages, media items with their images and thumbnails (named apart from the
    // items, as an import names them).
    void makeStore()
    {
        {
            DatabaseManager first(dataHome(), m_clock);
            ASSERT_TRUE(first.queue());
        }
        QDir(folder()).mkpath(QStringLiteral("Attachments"));
        QDir(folder()).mkpath(QStringLiteral("Thumbnails"));
        QStringList sql{QStringLiteral("BEGIN"),
                        QStringLiteral("INSERT INTO contexts (id, type, key, title, created_at, updated_at) VALUES ('c', "
                                       "'app', 'app:x', 'X', '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')")};
        for (int index = 0; index < noteCount; ++index) {
            sql << QStringLiteral("INSERT INTO notes (id, context_id, type, content, created_at, updated_at) VALUES "
                                  "('n%1', 'c', '%2', 'caption-%1 %3', '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')")
                       .arg(index)
                       .arg(index < imageCount ? QStringLiteral("media") : QStringLiteral("note"))
                       .arg(QString(400, QLatin1Char('x')));
        }
        for (int index = 0; index < imageCount; ++index) {
            const QString image = QDir(folder()).filePath(QStringLiteral("Attachments/image-%1.png").arg(index));
            const QString thumbnail = QDir(folder()).filePath(QStringLiteral("Thumbnails/image-%1.png").arg(index));
            for (const QString &path : {image, thumbnail}) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("\x89PNG " + path.toUtf8());
            }
            sql << QStringLiteral("INSERT INTO attachments (id, note_id, context_id, file_path, thumbnail_path, mime_type, "
                                  "created_at, updated_at) VALUES ('a%1', 'n%1', 'c', '%2', '%3', 'image/png', "
                                  "'2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')")
                       .arg(index)
                       .arg(image, thumbnail);
        }
        sql << QStringLiteral("COMMIT");
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
        for (const QString &statement : std::as_const(sql))
            ASSERT_EQ(sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    int rootPage(const char *table) const
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(databasePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *statement = nullptr;
        int page = 0;
        if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            page = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return page;
    }

    // 16 bytes of garbage over the start of a table's root page, as a bad sector would write.
    void damageRootOf(const char *table)
    {
        const int page = rootPage(table);
        ASSERT_GT(page, 1);
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(qint64(page - 1) * 4096);
        file.write(QByteArray(16, '\xa5'));
    }

    void truncateToHalf()
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.resize(file.size() / 2 / 4096 * 4096));
    }

    // Every file under "Attachments" and "Thumbnails" with a digest of its bytes.
    std::map<QString, QByteArray> imageFiles() const
    {
        std::map<QString, QByteArray> files;
        for (const char *name : {"Attachments", "Thumbnails"}) {
            QDirIterator entries(QDir(folder()).filePath(QLatin1String(name)), QDir::Files | QDir::Hidden);
            while (entries.hasNext()) {
                QFile file(entries.next());
                EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
                files[QLatin1String(name) + QLatin1Char('/') + entries.fileName()] =
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
            }
        }
        return files;
    }

    void checkAtNextStart() { QFile::remove(QDir(folder()).filePath(QStringLiteral("tallowmark.sqlite-checked"))); }

    // Starts the program, waits until it has gone through `what` and quits it.
    void startAndQuit(const QString &what)
    {
        QProcess &program = start(environment);
        EXPECT_TRUE(waitForLine(program, what)) << logOf(program).toStdString();
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(30000));
    }

    QProcessEnvironment environment;
    ManualClock m_clock;
};

} // namespace

TEST_F(ProgramDamagedStoreMediaX11Test, NoImageFileGoesAfterDamageAndRecover)
{
    struct Case {
        const char *name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"attachments page damaged", [this] { damageRootOf("attachments"); }},
        {"notes root page damaged", [this] { damageRootOf("notes"); }},
        {"truncated to half", [this] { truncateToHalf(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        ASSERT_NO_FATAL_FAILURE(makeStore());
        const std::map<QString, QByteArray> before = imageFiles();
        ASSERT_EQ(before.size(), size_t(2 * imageCount));
        c.damage();

        startAndQuit(QStringLiteral("damaged database copied aside"));
        EXPECT_EQ(imageFiles(), before) << "at the start that found the damage";

        // Recover, as the window's button runs it.
        {
            DatabaseManager manager(dataHome(), m_clock);
            manager.checkForDamage();
            ASSERT_TRUE(manager.isDamaged());
            EXPECT_NO_THROW(manager.recover());
        }
        EXPECT_EQ(imageFiles(), before) << "by the Recover";

        // The sweep follows the start's check of the whole file, which a clean quit lets the next week's
        // starts skip: each of these starts is one a week later.
        checkAtNextStart();
        startAndQuit(QStringLiteral("start-up sweep"));
        EXPECT_EQ(imageFiles(), before) << "at the next start";
        checkAtNextStart();
        startAndQuit(QStringLiteral("start-up sweep"));
        EXPECT_EQ(imageFiles(), before) << "at the start after";
    }
}
