#pragma once

#include "store/DatabaseConnection.h"
#include "store/DatabaseQueue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tallowmark {

// Applies registered schema migrations in registration order, each at most once per database.
// Applied identifiers are kept in a bookkeeping table (one TEXT NOT NULL PRIMARY KEY column).
class DatabaseMigrator final {
public:
    // The bookkeeping table has the name and layout that the access layer of the macOS build uses,
    // so a database file carried over from there is never migrated a second time.
    static constexpr const char *bookkeepingTableName = "grdb_migrations";

    using Migration = std::function<void(DatabaseConnection &)>;

    void registerMigration(QString identifier, Migration migration);

    // Each pending migration runs with foreign-key enforcement off, inside its own immediate
    // transaction that also records its identifier; any foreign-key violation found before the
    // commit fails it. Enforcement is switched on again whatever happened. The first failure
    // rolls its migration back, stops, and is thrown.
    void migrate(DatabaseQueue &queue) const;

    static QStringList appliedIdentifiers(DatabaseQueue &queue);

private:
    struct Entry {
        QString identifier;
        Migration migration;
    };
    std::vector<Entry> m_migrations;
};

} // namespace tallowmark
