#include "transfer/TransferPool.h"

namespace tallowmark {

TransferPool::TransferPool()
{
    m_threads.setObjectName(QStringLiteral("TallowMarkTransfer"));
    m_threads.setMaxThreadCount(2);
    m_threads.setThreadPriority(QThread::LowPriority);
}

TransferPool::~TransferPool()
{
    stopAndWait();
}

void TransferPool::start(std::function<void(const std::stop_token &)> work)
{
    m_threads.start([work = std::move(work), stop = m_stop.get_token()] { work(stop); });
}

void TransferPool::stopAndWait()
{
    m_stop.request_stop();
    m_threads.clear();
    m_threads.waitForDone();
}

} // namespace tallowmark
