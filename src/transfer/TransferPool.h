#pragma once

#include "core/GuardedCompletion.h"
#include "transfer/TransferWork.h"

#include <QThreadPool>

#include <functional>
#include <optional>
#include <stop_token>

namespace tallowmark {

// The worker threads of exports and imports, owned by whoever composes the program. Its end is
// the transfers' end: work not yet started is dropped, running work is asked to stop (it undoes
// what it did: an import rolls back, an export removes its staging folder) and waited for, so
// quitting never leaves a transfer half done.
class TransferPool final {
public:
    TransferPool();
    ~TransferPool();

    TransferPool(const TransferPool &) = delete;
    TransferPool &operator=(const TransferPool &) = delete;

    // Runs `work` on a worker thread; its value, or what it threw, reaches `completion` on the main
    // thread in a later turn of the loop. Main thread.
    template <typename T>
    void run(std::function<T(const std::stop_token &)> work, GuardedCompletion<TransferOutcome<T>> completion);
    // Runs `work` on a worker thread and reports nothing; it must not throw.
    void start(std::function<void(const std::stop_token &)> work);

    // Drops what has not started, asks running work to stop and waits for it. Later work is refused
    // at once: it ends with TransferCancelled.
    void stopAndWait();

private:
    QThreadPool m_threads;
    std::stop_source m_stop;
};

template <typename T>
void TransferPool::run(std::function<T(const std::stop_token &)> work, GuardedCompletion<TransferOutcome<T>> completion)
{
    m_threads.start([work = std::move(work), completion = std::move(completion), stop = m_stop.get_token()] {
        std::optional<TransferOutcome<T>> outcome;
        try {
            TransferWork::throwIfStopRequested(stop);
            outcome.emplace(work(stop));
        } catch (...) {
            outcome.emplace(std::unexpected(std::current_exception()));
        }
        completion.post(std::move(*outcome));
    });
}

} // namespace tallowmark
