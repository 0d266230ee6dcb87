#pragma once

#include "store/DatabaseConnection.h"
#include "store/DatabaseQueue.h"

namespace tallowmark {

// One read transaction that reads of several repositories share: each sees the same state of the
// store, and together they cost the one transaction. Valid only inside the read that gives it.
struct SharedRead {
    DatabaseQueue &queue;
    DatabaseConnection &db;
};

} // namespace tallowmark
