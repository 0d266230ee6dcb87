#pragma once

#include "onboarding/OnboardingPage.h"

#include <array>

namespace tallowmark {

class CompactPermissionRow;

// The optional permissions: project-aware notes (reading other programs' windows), website notes
// and launch at login, each asked for or opened in the settings from its row. "Skip setup" marks
// all three skipped and moves on.
class OnboardingPermissionsPage final : public OnboardingPage {
    Q_OBJECT

public:
    OnboardingPermissionsPage(const OnboardingViewState &state, const OnboardingPageActions &actions,
                              QWidget *parent = nullptr);

    void apply(const OnboardingViewState &state) override;

    CompactPermissionRow *row(OnboardingPermission permission) const { return m_rows.at(std::size_t(permission)); }

private:
    std::array<CompactPermissionRow *, 3> m_rows{};
};

} // namespace tallowmark
