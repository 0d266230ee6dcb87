#pragma once

#include "core/GuardedCompletion.h"

#include <QThreadPool>

#include <chrono>
#include <exception>
#include <expected>
#include <functional>
#include <optional>

namespace tallowmark {

// One thread for the store's writes that need not finish before the next frame: they run one
// after another in the order given, and another program's lock is waited out there, never on the
// thread that draws. Its end waits for the work given to it.
class StoreWorker final {
public:
    template <typename T>
    using Outcome = std::expected<T, std::exception_ptr>;

    StoreWorker();
    ~StoreWorker();
    StoreWorker(const StoreWorker &) = delete;
    StoreWorker &operator=(const StoreWorker &) = delete;

    // Runs `work` on the worker; its value, or what it threw, reaches `completion` on the main
    // thread in a later turn of the loop. Main thread.
    template <typename T>
    void run(std::function<T()> work, GuardedCompletion<Outcome<T>> completion)
    {
        m_thread.start([work = std::move(work), completion = std::move(completion)] {
            std::optional<Outcome<T>> outcome;
            try {
                outcome.emplace(work());
            } catch (...) {
                outcome.emplace(std::unexpected(std::current_exception()));
            }
            completion.post(std::move(*outcome));
        });
    }

    // Waits until everything given so far has run.
    void waitForDone();
    // The same for at most `limit`: whether it has all run.
    bool waitForDone(std::chrono::milliseconds limit);

private:
    QThreadPool m_thread;
};

} // namespace tallowmark
