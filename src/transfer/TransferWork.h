#pragma once

#include "transfer/TallowMarkDataTransferProgress.h"

#include <QString>

#include <exception>
#include <expected>
#include <functional>

class QThreadPool;

namespace tallowmark {

// Receives each progress step on the main thread.
using TransferProgressHandler = std::function<void(const TallowMarkDataTransferProgress &)>;

// The value of a finished transfer, or the error it threw, unchanged.
template <typename T>
using TransferOutcome = std::expected<T, std::exception_ptr>;

// The background side of exports and imports: one pool of worker threads and the hand-over of
// steps and results to the main thread.
namespace TransferWork {

// The pool transfers run on (low priority, its own threads so they never wait behind other work).
QThreadPool &pool();

// Runs `work` on the main thread in an event-loop turn of its own; the caller does not wait.
void postToMainThread(std::function<void()> work);

// Hands one step to `handler` on the main thread, when there is a handler.
void postProgress(const TransferProgressHandler &handler, TallowMarkDataTransferProgress progress);

// The readable description of a thrown error.
QString description(const std::exception_ptr &error);

// Runs `work` on the pool and hands its outcome to `completion` on the main thread.
template <typename T>
void run(std::function<T()> work, std::function<void(TransferOutcome<T>)> completion);

void start(std::function<void()> job);

} // namespace TransferWork

template <typename T>
void TransferWork::run(std::function<T()> work, std::function<void(TransferOutcome<T>)> completion)
{
    start([work = std::move(work), completion = std::move(completion)]() mutable {
        std::optional<TransferOutcome<T>> outcome;
        try {
            outcome.emplace(work());
        } catch (...) {
            outcome.emplace(std::unexpected(std::current_exception()));
        }
        postToMainThread([completion = std::move(completion), result = std::move(*outcome)]() mutable {
            if (completion)
                completion(std::move(result));
        });
    });
}

} // namespace tallowmark
