// The parsers of outside text must grow linearly: each hostile shape is read at 64 Ki and 256 Ki
// characters, and a fourfold input may cost at most about twice what linear growth allows. The bound
// is loose on purpose (the best of three runs, and small times are never judged), so that a loaded
// machine or a sanitizer build passes while a return to quadratic growth (sixteenfold) fails.
#include "support/HostileParserInput.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tallowmark;

namespace {

constexpr qsizetype smallSize = 64 * 1024;
constexpr qsizetype largeSize = 256 * 1024;
// Below this a time says more about the machine than about the parser.
constexpr double judgedMilliseconds = 40.0;
constexpr double allowedGrowth = 8.0;

double bestMilliseconds(const hostile::Shape &shape, const QString &text)
{
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QString result = hostile::read(shape.reader, text);
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        EXPECT_EQ(result, shape.expected);
        best = run == 0 ? elapsed : std::min(best, elapsed);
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
