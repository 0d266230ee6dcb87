#include "transfer/PacedProgress.h"

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(PacedProgressTest, AStepIsToldAtEachHundredthEachSecondAndAtTheEnd)
{
    struct Case {
        const char *name;
        qint64 completed;
        qint64 lastTold;
        qint64 total;
        qint64 sinceLastMs;
        bool due;
    };
    const Case cases[] = {
        {"less than a hundredth, at once", 1005, 1000, 100'000, 10, false},
        {"a hundredth grown", 2000, 1000, 100'000, 10, true},
        {"a second gone by", 1001, 1000, 100'000, 1000, true},
        {"the end", 100'000, 99'999, 100'000, 0, true},
        {"every step of a short task", 3, 2, 50, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PacedProgress::due(c.completed, c.lastTold, c.total, c.sinceLastMs), c.due);
    }
}

TEST(PacedProgressTest, AdvancingToACountNeverGoesBackNorPastTheWhole)
{
    std::vector<qint64> told;
    PacedProgress progress([&](const TallowMarkDataTransferProgress &step) { told.push_back(step.completedUnitCount); },
                           TallowMarkDataTransferProgress::Kind::importBackup, QStringLiteral("t"), 1000);
    progress.advanceTo(5, QString());
    progress.advanceTo(20, QString());
    progress.advanceTo(10, QString());
    progress.advanceTo(5000, QString());
    EXPECT_EQ(told, (std::vector<qint64>{20, 1000}));
    EXPECT_EQ(progress.completed(), 1000);
}
