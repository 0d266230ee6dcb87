#include "store/StoreUpkeep.h"

#include "platform/BackgroundThread.h"
#include "store/DatabaseManager.h"
#include "store/MemoryChangeNotifier.h"
#include "store/NoteSearchIndex.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tallowmark {

StoreUpkeep::StoreUpkeep(DatabaseManager &database, MemoryChangeNotifier &changes, const Clock &clock)
    : m_database(database)
    , m_clock(clock)
{
    // On the writer's thread: only the flag and the wake-up.
    m_hearing = QObject::connect(&changes, &MemoryChangeNotifier::tallowMarkMemoryDidChange, [this] {
        {
            const std::lock_guard lock(m_writtenMutex);
            m_written = true;
        }
        m_writtenSignal.notify_all();
    });
}

StoreUpkeep::~StoreUpkeep()
{
    QObject::disconnect(m_hearing);
    stop();
}

void StoreUpkeep::keepIndex(const std::stop_token &stop)
{
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(m_writtenMutex);
            if (!m_writtenSignal.wait(lock, stop, [this] { return m_written; }))
                return;
            m_written = false;
        }
        const std::shared_ptr<DatabaseQueue> queue = m_database.queue();
        if (!queue || queue->isReadOnly() || queue->isDamaged())
            continue;
        try {
            if (queue->read([](DatabaseConnection &db) { return NoteSearchIndex::waiting(db, rowsLeftWaiting); })
                < rowsLeftWaiting)
                continue;
            // Each step followed by a pause as long as it took: the windows' reads and the card's saves
            // find the store free at least half the time.
            std::mutex pausing;
            std::condition_variable_any pause;
            bool more = true;
            while (more && !stop.stop_requested()) {
                const auto started = std::chrono::steady_clock::now();
                more = queue->write([&](DatabaseConnection &db) {
                    // The index's rows leave every item as it was: the lists read before stay good.
                    queue->leavesItems(db);
                    return queue->countInPlace(db, [](DatabaseConnection &step) {
                        return NoteSearchIndex::foldStep(step, rowsPerStep);
                    });
                });
                std::unique_lock lock(pausing);
                pause.wait_for(lock, stop, std::chrono::steady_clock::now() - started, [] { return false; });
            }
        } catch (const std::exception &) {
            // Busy, full or damaged: searches read the rows still waiting; a later write tries again.
        }
    }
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
    m_index = std::jthread([this](const std::stop_token &stop) { keepIndex(stop); });
}

void StoreUpkeep::stop()
{
    for (std::jthread *thread : {&m_check, &m_index}) {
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
    if (m_check.joinable())
        m_check.join();
    const std::shared_ptr<DatabaseQueue> queue = m_database.queue();
    while (queue && m_index.joinable()) {
        const bool settled = queue->read([](DatabaseConnection &db) { return NoteSearchIndex::waiting(db, rowsLeftWaiting); })
            < rowsLeftWaiting;
        const std::lock_guard lock(m_writtenMutex);
        if (settled && !m_written)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace tallowmark
