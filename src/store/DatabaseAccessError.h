#pragma once

#include <stdexcept>

namespace tallowmark {

// A failure of the database access layer that SQLite itself did not report: a row that cannot be
// decoded, a foreign-key violation found before a migration commits, an access started inside
// another access of the same queue. what() is its description.
class DatabaseAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A stored row whose values do not decode as its record (a date another tool wrote past year 9999,
// an unknown item kind). Reads of many rows skip such a row instead of failing for all the others.
class DatabaseRowDecodingError final : public DatabaseAccessError {
public:
    using DatabaseAccessError::DatabaseAccessError;
};

} // namespace tallowmark
