#pragma once

#include <stdexcept>

namespace tallowmark {

// A failure of the database access layer that SQLite itself did not report: a row that cannot be
// decoded, a foreign-key violation found before a migration commits, an access started inside
// another access of the same queue. what() is its description.
class DatabaseAccessError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tallowmark
