#include "store/StoreWorker.h"

namespace tallowmark {

StoreWorker::StoreWorker()
{
    m_thread.setObjectName(QStringLiteral("TallowMarkStore"));
    m_thread.setMaxThreadCount(1);
}

StoreWorker::~StoreWorker()
{
    waitForDone();
}

void StoreWorker::waitForDone()
{
    m_thread.waitForDone();
}

bool StoreWorker::waitForDone(std::chrono::milliseconds limit)
{
    return m_thread.waitForDone(int(limit.count()));
}

} // namespace tallowmark
