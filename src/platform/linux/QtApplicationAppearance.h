#pragma once

#include "platform/ApplicationAppearance.h"

class QPalette;

namespace tallowmark {

// Dark is one dark palette for the whole application; the system appearance is the palette the
// desktop's theme gives, taken back by dropping ours. Main thread.
class QtApplicationAppearance final : public ApplicationAppearance {
public:
    void setAppearance(Appearance appearance) override;

    static QPalette darkPalette();
};

} // namespace tallowmark
