#pragma once

#include "core/GuardedCompletion.h"
#include "transfer/TallowMarkDataTransferProgress.h"

#include <QString>

#include <exception>
#include <expected>
#include <functional>
#include <stdexcept>
#include <stop_token>

namespace tallowmark {

// Receives each progress step: on the main thread from the services' asynchronous calls, on the
// calling thread from their synchronous ones.
using TransferProgressHandler = std::function<void(const TallowMarkDataTransferProgress &)>;

// The value of a finished transfer, or the error it threw, unchanged.
template <typename T>
using TransferOutcome = std::expected<T, std::exception_ptr>;

// A transfer asked to stop (the program is quitting); it has undone its work before this arrives.
class TransferCancelled final : public std::runtime_error {
public:
    TransferCancelled();
};

namespace TransferWork {

// The readable description of a thrown error.
QString description(const std::exception_ptr &error);

// Throws TransferCancelled once a stop was asked for. Transfers call it between steps.
void throwIfStopRequested(const std::stop_token &stop);

// A progress handler to call from a worker: each step reaches `progress` on the main thread, in
// order, unless the context object is gone by then.
TransferProgressHandler postingProgress(QObject *context, TransferProgressHandler progress);

} // namespace TransferWork

} // namespace tallowmark
