#include "transfer/OrderedParallelWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace tallowmark;

namespace {

// Later inputs finish first, so any ordering by completion would show.
int slowFirst(const int &input)
{
    std::this_thread::sleep_for(std::chrono::milliseconds((40 - input) / 4));
    if (input >= 1000)
        throw std::runtime_error("failed " + std::to_string(input));
    return input * 2;
}

} // namespace

TEST(OrderedParallelWork, ResultsAndCallbacksFollowTheInputOrder)
{
    std::vector<int> inputs(40);
    for (int i = 0; i < 40; ++i)
        inputs[static_cast<size_t>(i)] = i;
    std::vector<int> seen;
    const std::vector<int> results = orderedParallelWork<int>(inputs, std::function<int(const int &)>(slowFirst),
                                                              std::function<void(const int &)>([&](const int &r) { seen.push_back(r); }));
    ASSERT_EQ(results.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(results[static_cast<size_t>(i)], i * 2);
    EXPECT_EQ(seen, results);
    EXPECT_TRUE(orderedParallelWork<int>(std::vector<int>{}, std::function<int(const int &)>(slowFirst),
                                         std::function<void(const int &)>([](const int &) {}))
                    .empty());
}

TEST(OrderedParallelWork, TheFirstFailureInInputOrderIsRethrownAfterEarlierResults)
{
    const std::vector<int> inputs{1, 2, 1003, 4, 1005, 6};
    std::vector<int> seen;
    try {
        orderedParallelWork<int>(inputs, std::function<int(const int &)>(slowFirst),
                                 std::function<void(const int &)>([&](const int &r) { seen.push_back(r); }));
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "failed 1003");
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 4}));
}
