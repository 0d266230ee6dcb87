#include "core/GuardedCompletion.h"
#include "core/RunAndPost.h"

#include <QObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <thread>

using namespace tallowmark;

TEST(GuardedCompletionTest, RunsWhileItsContextLivesAndNeverAfter)
{
    auto context = std::make_unique<QObject>();
    QStringList calls;
    const GuardedCompletion<QString> completion(context.get(), [&](QString value) { calls.append(value); });
    const GuardedCompletion<QString> unguarded(nullptr, [&](QString value) { calls.append(QStringLiteral("free ") + value); });

    completion(QStringLiteral("one"));
    EXPECT_TRUE(completion.isWanted());
    context.reset();
    EXPECT_FALSE(completion.isWanted());
    completion(QStringLiteral("two"));
    unguarded(QStringLiteral("three"));
    EXPECT_FALSE(GuardedCompletion<QString>().isWanted()) << "an empty completion is wanted by no one";
    GuardedCompletion<QString>()(QStringLiteral("four"));

    EXPECT_EQ(calls, (QStringList{QStringLiteral("one"), QStringLiteral("free three")}));
}

TEST(GuardedCompletionTest, PostsFromAnyThreadToTheMainThreadInOrder)
{
    auto gone = std::make_unique<QObject>();
    QObject kept;
    QStringList calls;
    std::vector<bool> onMainThread;
    const auto record = [&](const QString &value) {
        calls.append(value);
        onMainThread.push_back(QThread::currentThread() == kept.thread());
    };
    const GuardedCompletion<const QString &> toGone(gone.get(), record);
    const GuardedCompletion<const QString &> toKept(&kept, record);
    gone.reset();

    std::thread worker([&] {
        toKept.post(QStringLiteral("first"));
        toGone.post(QStringLiteral("dropped"));
        toKept.post(QStringLiteral("last"));
    });
    worker.join();
    EXPECT_TRUE(calls.isEmpty()) << "always in a later turn of the loop";

    // The worker posted "last" after the dropped call, so once it arrives every call has.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.contains(QStringLiteral("last")); }, 5000));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("last")}));
    EXPECT_EQ(onMainThread, (std::vector<bool>{true, true}));
}

TEST(GuardedCompletionTest, WorkRunOnAPoolHandsEachResultOnceToTheMainThread)
{
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    auto gone = std::make_unique<QObject>();
    QObject kept;
    constexpr int jobs = 500;
    std::vector<int> results;
    bool allOnMainThread = true;
    for (int job = 0; job < jobs; ++job) {
        runAndPost(&pool, &kept, [job] { return job; }, [&](int result) {
            results.push_back(result);
            allOnMainThread = allOnMainThread && QThread::currentThread() == kept.thread();
        });
    }
    runAndPost(&pool, gone.get(), [] { return -1; }, [&](int result) { results.push_back(result); });
    gone.reset();
    pool.waitForDone();

    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() >= std::size_t(jobs); }, 10000));
    QCoreApplication::sendPostedEvents();
    std::sort(results.begin(), results.end());
    std::vector<int> each(jobs);
    std::iota(each.begin(), each.end(), 0);
    EXPECT_EQ(results, each) << "each once, none for a receiver that is gone";
    EXPECT_TRUE(allOnMainThread);
}
