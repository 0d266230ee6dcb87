#include "store/StoreUpkeep.h"

#include "platform/BackgroundThread.h"
#include "store/DatabaseManager.h"
#include "store/NoteSearchIndex.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tallowmark {

namespace {

// Indexes the rows stored before the search index, one short write at a time, each followed by a
// pause as long as it took: the windows' reads and the card's saves find the store free at least half
// the time. Ends once all are indexed, the store is gone or damaged, or the program quits.
void buildSearchIndex(DatabaseManager &database, const std::stop_token &stop)
{
    std::mutex pausing;
    std::condition_variable_any pause;
    while (!stop.stop_requested()) {
        const std::shared_ptr<DatabaseQueue> queue = database.queue();
        if (!queue || queue->isReadOnly() || queue->isDamaged())
            return;
        const auto started = std::chrono::steady_clock::now();
        bool more = false;
        try {
            more = queue->write([&](DatabaseConnection &db) {
                // The index's rows leave every item as it was: the lists read before stay good.
                queue->leavesItems(db);
                return queue->countInPlace(
                    db, [&](DatabaseConnection &step) { return NoteSearchIndex::buildStep(step, StoreUpkeep::rowsPerBuildStep); });
            });
        } catch (const std::exception &) {
            // Busy, full or damaged: the next run goes on from here; searches walk their lists meanwhile.
            return;
        }
        if (!more)
            return;
        std::unique_lock lock(pausing);
        pause.wait_for(lock, stop, std::chrono::steady_clock::now() - started, [] { return false; });
    }
}

} // namespace

StoreUpkeep::StoreUpkeep(DatabaseManager &database, const Clock &clock)
    : m_database(database)
    , m_clock(clock)
{
}

StoreUpkeep::~StoreUpkeep()
{
    stop();
}

void StoreUpkeep::start(std::function<void()> afterCheck)
{
    if (const std::optional<QString> path = m_database.databaseURL(); path && !m_schedule) {
        m_schedule = std::make_unique<StoreCheckSchedule>(*path, m_clock);
        if (m_schedule->startRun()) {
            m_check = std::jthread([this, afterCheck = std::move(afterCheck)](const std::stop_token &stop) {
                BackgroundThread::makeIdle();
                if (!m_database.checkForDamage([&stop] { return stop.stop_requested(); }))
                    return;
                m_schedule->noteChecked();
                if (afterCheck && !m_database.problem() && !stop.stop_requested())
                    afterCheck();
            });
        }
    }
    m_build = std::jthread([this](const std::stop_token &stop) { buildSearchIndex(m_database, stop); });
}

void StoreUpkeep::stop()
{
    for (std::jthread *thread : {&m_check, &m_build}) {
        thread->request_stop();
        if (thread->joinable())
            thread->join();
    }
}

void StoreUpkeep::noteCleanEnd()
{
    if (m_schedule)
        m_schedule->endRun();
}

void StoreUpkeep::waitForDone()
{
    for (std::jthread *thread : {&m_check, &m_build}) {
        if (thread->joinable())
            thread->join();
    }
}

} // namespace tallowmark
