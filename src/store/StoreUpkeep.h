#pragma once

#include "platform/Clock.h"
#include "store/StoreCheckSchedule.h"

#include <functional>
#include <memory>
#include <thread>

namespace tallowmark {

class DatabaseManager;

// The store's background work whose cost grows with the store and that nothing waits for, each on a
// thread of its own that the program's quit stops: SQLite's check of the whole file when it is due
// (StoreCheckSchedule), at the lowest processor and disk priority, damage found handled as any damage
// (DatabaseManager::checkForDamage); and the search index's build for the rows stored before it
// (NoteSearchIndex), a step at a time, leaving the store to the windows between steps.
class StoreUpkeep final {
public:
    // Rows indexed by one step: one short write of the store's queue.
    static constexpr qint64 rowsPerBuildStep = 500;

    StoreUpkeep(DatabaseManager &database, const Clock &clock);
    ~StoreUpkeep();
    StoreUpkeep(const StoreUpkeep &) = delete;
    StoreUpkeep &operator=(const StoreUpkeep &) = delete;

    // At the start of a run, with the store opened. `afterCheck` runs on the check's thread once a
    // check found the store whole.
    void start(std::function<void()> afterCheck = {});
    // At quit: stops what runs and waits for it to end.
    void stop();
    // At quit, once the store was closed: the next run need not check the file for this one's sake.
    void noteCleanEnd();
    // Waits for what start() began to end by itself (tests).
    void waitForDone();

private:
    DatabaseManager &m_database;
    const Clock &m_clock;
    std::unique_ptr<StoreCheckSchedule> m_schedule;
    std::jthread m_check;
    std::jthread m_build;
};

} // namespace tallowmark
