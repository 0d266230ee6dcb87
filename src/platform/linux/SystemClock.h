#pragma once

#include "platform/Clock.h"

namespace tallowmark {

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::chrono::steady_clock::time_point monotonicNow() const override;
};

} // namespace tallowmark
