#pragma once

#include <sqlite3.h>

#include <functional>

namespace tallowmark {

// The most SQLite held while `read` ran, beyond what it held before: a value read whole is held whole.
inline sqlite3_int64 sqliteMemoryHeldWhile(const std::function<void()> &read)
{
    sqlite3_int64 current = 0;
    sqlite3_int64 highest = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &highest, 1);
    read();
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &highest, 0);
    return highest - current;
}

// SQLite counts its memory unless built not to (SQLITE_DEFAULT_MEMSTATUS=0).
inline bool sqliteCountsMemory()
{
    sqlite3_int64 current = 0;
    sqlite3_int64 highest = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &highest, 0);
    return current > 0;
}

} // namespace tallowmark
