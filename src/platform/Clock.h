#pragma once

#include <QDateTime>

#include <chrono>

namespace tallowmark {

// Wall time for stored dates and log text; monotonic time for every comparison of durations.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    virtual std::chrono::steady_clock::time_point monotonicNow() const = 0;

    static Clock &system();
};

} // namespace tallowmark
