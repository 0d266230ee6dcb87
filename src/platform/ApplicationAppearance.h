#pragma once

namespace tallowmark {

// The look of every window of the application at once.
class ApplicationAppearance {
public:
    enum class Appearance {
        // Whatever the desktop's theme gives.
        system,
        dark,
    };

    virtual ~ApplicationAppearance() = default;

    virtual void setAppearance(Appearance appearance) = 0;

    static ApplicationAppearance &shared();
};

} // namespace tallowmark
