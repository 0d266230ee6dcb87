#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace tallowmark {

// Turns this thread's events until the condition holds, as QTest::qWaitFor does, but sleeps in the
// event loop rather than in its 10 ms naps: a reader that calls into this process (a screen reader,
// a tree read over AT-SPI) is answered as each call arrives, not up to 10 ms later, and a read of
// a whole window makes thousands of calls. The condition is looked at every 10 ms, as there, not
// after each of those calls.
template <typename Predicate>
[[nodiscard]] bool waitAnswering(Predicate predicate, int timeoutMs = 5000)
{
    // Not a turn of the loop when it holds already: events could undo it.
    if (predicate())
        return true;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    bool due = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&due] { due = true; });
    look.start(10);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (std::exchange(due, false) && predicate())
            return true;
    } while (!deadline.hasExpired());
    return predicate();
}

} // namespace tallowmark
