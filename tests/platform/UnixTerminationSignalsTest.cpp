#include "platform/linux/UnixTerminationSignals.h"

#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace tallowmark;

TEST(UnixTerminationSignalsTest, EachSignalBecomesOneCallOnTheMainThread)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        int calls = 0;
        UnixTerminationSignals watcher([&calls] { ++calls; });
        ASSERT_TRUE(watcher.isActive());
        ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(QTest::qWaitFor([&calls] { return calls == 1; }));
    }
}
