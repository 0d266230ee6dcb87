// The parsers of outside text must grow linearly: each hostile shape is read at 64 Ki and 512 Ki
// characters, and an eightfold input may cost at most three and a half times what linear growth
// allows. The bound is loose on purpose (processor time of this thread, the better of two runs, and
// small times are never judged), so that a loaded machine or a sanitizer build passes (growth up to
// 2.5 times linear was seen there) while a return to quadratic growth (sixty-fourfold) fails.
#include "support/HostileParserInput.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <time.h>

using namespace tallowmark;

namespace {

constexpr qsizetype smallSize = 64 * 1024;
constexpr qsizetype largeSize = 512 * 1024;
// Below this a time says more about the machine than about the parser.
constexpr double judgedMilliseconds = 100.0;
constexpr double allowedGrowth = 28.0;

// Processor time of this thread: time the machine gives to others does not count.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double bestMilliseconds(const hostile::Shape &shape, const QString &text)
{
    double best = 0;
    for (int run = 0; run < 2; ++run) {
        const double start = threadMilliseconds();
        const QString result = hostile::read(shape.reader, text);
        const double elapsed = threadMilliseconds() - start;
        EXPECT_EQ(result, shape.expected);
        best = run == 0 ? elapsed : std::min(best, elapsed);
        if (best > 20 * judgedMilliseconds)
            break; // slow beyond doubt: no second run of what may take minutes
    }
    return best;
}

} // namespace

TEST(ParserGrowthTest, HostileShapesGrowLinearly)
{
    for (const hostile::Shape &shape : hostile::shapes()) {
        SCOPED_TRACE(shape.name);
        const double small = bestMilliseconds(shape, shape.build(smallSize));
        const double large = bestMilliseconds(shape, shape.build(largeSize));
        if (large < judgedMilliseconds)
            continue;
        EXPECT_LT(large, allowedGrowth * std::max(small, judgedMilliseconds / 4))
            << shape.name << ": " << small << " ms at " << smallSize << " characters, " << large << " ms at "
            << largeSize;
    }
}
