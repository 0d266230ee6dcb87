#include "transfer/TransferWork.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

namespace tallowmark::TransferWork {

QThreadPool &pool()
{
    static QThreadPool *const transferPool = [] {
        auto *created = new QThreadPool;
        created->setObjectName(QStringLiteral("TallowMarkTransfer"));
        created->setMaxThreadCount(2);
        created->setThreadPriority(QThread::LowPriority);
        return created;
    }();
    return *transferPool;
}

void start(std::function<void()> job)
{
    pool().start(std::move(job));
}

void postToMainThread(std::function<void()> work)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

void postProgress(const TransferProgressHandler &handler, TallowMarkDataTransferProgress progress)
{
    if (!handler)
        return;
    postToMainThread([handler, progress = std::move(progress)] { handler(progress); });
}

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

} // namespace tallowmark::TransferWork
