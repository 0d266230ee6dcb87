#pragma once

#include "platform/ApplicationAppearance.h"

#include <vector>

namespace tallowmark {

// Remembers every appearance it was asked for.
class FakeApplicationAppearance final : public ApplicationAppearance {
public:
    std::vector<Appearance> applied;

    void setAppearance(Appearance appearance) override { applied.push_back(appearance); }
};

} // namespace tallowmark
