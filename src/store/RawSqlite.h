#pragma once

#include <QString>

#include <sqlite3.h>

namespace tallowmark::RawSqlite {

// SQLite's own handles, closed when they go: recovery reads damaged files on connections of its
// own, outside the store's queue.
struct Connection {
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

struct Statement {
    sqlite3_stmt *statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

// A table's or column's name as SQL quotes it.
inline QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace tallowmark::RawSqlite
