#include "transfer/TransferWork.h"

namespace tallowmark {

TransferCancelled::TransferCancelled()
    : std::runtime_error("The transfer was stopped because TallowMark is quitting.")
{
}

namespace TransferWork {

QString description(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &thrown) {
        return QString::fromUtf8(thrown.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void throwIfStopRequested(const std::stop_token &stop)
{
    if (stop.stop_requested())
        throw TransferCancelled();
}

TransferProgressHandler postingProgress(QObject *context, TransferProgressHandler progress)
{
    if (!progress)
        return {};
    const GuardedCompletion<const TallowMarkDataTransferProgress &> toMainThread(context, std::move(progress));
    return [toMainThread](const TallowMarkDataTransferProgress &step) { toMainThread.post(step); };
}

} // namespace TransferWork

} // namespace tallowmark
