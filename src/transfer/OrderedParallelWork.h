#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

namespace tallowmark {

// Runs `work` on every input on a few threads at once (file copies overlap well), while the
// caller sees the results strictly in input order through `onEach`, on its own thread. The first
// failure in input order stops the rest (work already started finishes) and is rethrown.
template <typename Out, typename In>
std::vector<Out> orderedParallelWork(const std::vector<In> &inputs, const std::function<Out(const In &)> &work,
                                     const std::function<void(const Out &)> &onEach, int maximumThreads = 4)
{
    const size_t count = inputs.size();
    std::vector<std::optional<Out>> results(count);
    std::vector<std::exception_ptr> errors(count);
    std::vector<bool> finished(count, false);
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    std::condition_variable changed;

    const auto worker = [&] {
        for (size_t index = next++; index < count && !stopped; index = next++) {
            std::optional<Out> result;
            std::exception_ptr error;
            try {
                result.emplace(work(inputs[index]));
            } catch (...) {
                error = std::current_exception();
            }
            {
                std::lock_guard lock(mutex);
                results[index] = std::move(result);
                errors[index] = error;
                finished[index] = true;
            }
            changed.notify_all();
        }
    };

    const int threads = static_cast<int>(std::min<size_t>(
        count, static_cast<size_t>(std::clamp(QThread::idealThreadCount(), 1, std::max(1, maximumThreads)))));
    std::vector<std::future<void>> workers;
    for (int i = 0; i < threads; ++i)
        workers.push_back(std::async(std::launch::async, worker));
    const auto stopAndWait = [&] {
        stopped = true;
        for (std::future<void> &running : workers)
            running.wait();
    };

    std::vector<Out> ordered;
    ordered.reserve(count);
    try {
        for (size_t index = 0; index < count; ++index) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return finished[index]; });
            }
            if (errors[index])
                std::rethrow_exception(errors[index]);
            ordered.push_back(std::move(*results[index]));
            onEach(ordered.back());
        }
    } catch (...) {
        stopAndWait();
        throw;
    }
    stopAndWait();
    return ordered;
}

} // namespace tallowmark
