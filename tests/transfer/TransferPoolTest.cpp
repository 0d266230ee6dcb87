#include "transfer/TransferPool.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <optional>
#include <thread>

using namespace tallowmark;

TEST(TransferPoolTest, StoppingAsksRunningWorkToStopDropsQueuedWorkAndWaits)
{
    QObject receiver;
    std::optional<TransferPool> pool(std::in_place);
    std::latch bothRunning(2);
    std::atomic<int> finished = 0;
    std::vector<TransferOutcome<int>> outcomes;
    const auto untilStopped = [&](const std::stop_token &stop) {
        bothRunning.count_down();
        while (!stop.stop_requested())
            std::this_thread::yield();
        ++finished;
        TransferWork::throwIfStopRequested(stop);
        return 1;
    };
    for (int i = 0; i < 2; ++i)
        pool->run<int>(untilStopped, {&receiver, [&](TransferOutcome<int> outcome) { outcomes.push_back(outcome); }});
    bool queuedRan = false;
    pool->run<int>([&](const std::stop_token &) { queuedRan = true; return 3; }, {&receiver, [&](auto) { queuedRan = true; }});
    bothRunning.wait();

    pool.reset(); // as when the program quits

    EXPECT_EQ(finished, 2) << "both running jobs ended before the pool did";
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == 2; }, 5000));
    for (const TransferOutcome<int> &outcome : outcomes) {
        ASSERT_FALSE(outcome.has_value());
        EXPECT_THROW(std::rethrow_exception(outcome.error()), TransferCancelled);
    }
    EXPECT_FALSE(queuedRan) << "work that had not started is dropped";
}

TEST(TransferPoolTest, WorkAfterAStopEndsAtOnceAsCancelled)
{
    QObject receiver;
    TransferPool pool;
    pool.stopAndWait();
    bool ran = false;
    std::optional<TransferOutcome<int>> outcome;
    pool.run<int>([&](const std::stop_token &) { ran = true; return 1; },
                  {&receiver, [&](TransferOutcome<int> result) { outcome = result; }});
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(outcome->has_value());
}
