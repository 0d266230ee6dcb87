#pragma once

#include "platform/Clock.h"
#include "store/StoreCheckSchedule.h"

#include <QMetaObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tallowmark {

class DatabaseManager;
class MemoryChangeNotifier;

// The store's background work that nothing waits for, each on a thread of its own that the program's
// quit stops: SQLite's check of the whole file when it is due (StoreCheckSchedule), at the lowest
// processor and disk priority, damage found handled as any damage (DatabaseManager::checkForDamage);
// and the search index's steps (NoteSearchIndex::foldStep), which take in the rows written since the
// last one once enough wait (at the start, all of a store made before the index), a short write at a
// time, leaving the store to the windows between steps.
class StoreUpkeep final {
public:
    // Rows taken into the index by one step: one short write of the store's queue.
    static constexpr qint64 rowsPerStep = 500;
    // Rows left waiting for a step: every search reads them besides what the index names, while the
    // index's flush of a step costs about the same for one row as for many.
    static constexpr qint64 rowsLeftWaiting = 256;

    // Hears of every write of items from `changes`.
    StoreUpkeep(DatabaseManager &database, MemoryChangeNotifier &changes, const Clock &clock);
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
    // Waits until the check has ended and no rows are left for the index (tests).
    void waitForDone();

private:
    // Takes in what waits, once enough does; then waits for writes.
    void keepIndex(const std::stop_token &stop);

    DatabaseManager &m_database;
    const Clock &m_clock;
    std::unique_ptr<StoreCheckSchedule> m_schedule;
    QMetaObject::Connection m_hearing;
    std::mutex m_writtenMutex;
    std::condition_variable_any m_writtenSignal;
    bool m_written = true;
    std::jthread m_check;
    std::jthread m_index;
};

} // namespace tallowmark
