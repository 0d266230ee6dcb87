#include "store/DatabaseMigrator.h"

#include "store/DatabaseAccessError.h"

#include <sqlite3.h>

namespace tallowmark {

namespace {

void createBookkeepingTable(DatabaseConnection &db)
{
    db.execute(std::string("CREATE TABLE IF NOT EXISTS ") + DatabaseMigrator::bookkeepingTableName
               + " (identifier TEXT NOT NULL PRIMARY KEY)");
}

QStringList readIdentifiers(DatabaseConnection &db)
{
    QStringList identifiers;
    if (!db.tableExists(QString::fromLatin1(DatabaseMigrator::bookkeepingTableName)))
        return identifiers;
    db.forEachRow(std::string("SELECT identifier FROM ") + DatabaseMigrator::bookkeepingTableName, {},
                  [&](const DatabaseRow &row) {
                      identifiers.append(row.text(0));
                      return true;
                  });
    return identifiers;
}

void checkForeignKeys(DatabaseConnection &db)
{
    std::string violation;
    db.forEachRow("PRAGMA foreign_key_check", {}, [&](const DatabaseRow &row) {
        violation = "FOREIGN KEY constraint violation - from " + row.text(0).toStdString() + " to "
            + row.text(2).toStdString() + ", in rowid " + std::to_string(row.isNull(1) ? 0 : row.integer(1));
        return false;
    });
    if (!violation.empty())
        throw DatabaseAccessError(violation);
}

} // namespace

void DatabaseMigrator::registerMigration(QString identifier, Migration migration)
{
    m_migrations.push_back({std::move(identifier), std::move(migration)});
}

QStringList DatabaseMigrator::appliedIdentifiers(DatabaseQueue &queue)
{
    return queue.read([](DatabaseConnection &db) { return readIdentifiers(db); });
}

void DatabaseMigrator::migrate(DatabaseQueue &queue) const
{
    queue.writeWithoutTransaction([this](DatabaseConnection &db) {
        createBookkeepingTable(db);
        const QStringList applied = readIdentifiers(db);
        for (const Entry &entry : m_migrations) {
            if (applied.contains(entry.identifier))
                continue;
            db.execute("PRAGMA foreign_keys = OFF");
            try {
                db.execute("BEGIN IMMEDIATE TRANSACTION");
                entry.migration(db);
                db.execute(std::string("INSERT INTO ") + bookkeepingTableName + " (identifier) VALUES (?)",
                           {entry.identifier});
                checkForeignKeys(db);
                db.execute("COMMIT TRANSACTION");
            } catch (...) {
                if (!sqlite3_get_autocommit(db.handle()))
                    sqlite3_exec(db.handle(), "ROLLBACK TRANSACTION", nullptr, nullptr, nullptr);
                db.clearStatementCache();
                sqlite3_exec(db.handle(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
                throw;
            }
            // Tables may have been rebuilt; kept statements are prepared afresh.
            db.clearStatementCache();
            db.execute("PRAGMA foreign_keys = ON");
        }
    });
}

} // namespace tallowmark
