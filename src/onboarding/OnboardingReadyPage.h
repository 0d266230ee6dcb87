#pragma once

#include "onboarding/OnboardingPage.h"

namespace tallowmark {

class OnboardingPrimaryButton;
class OnboardingSecondaryButton;
class ReadyInfoChip;

// The closing page: the two triggers as they are set, and the way out into the quick card or the
// dashboard. Both buttons go dim once the finish has begun.
class OnboardingReadyPage final : public OnboardingPage {
    Q_OBJECT

public:
    OnboardingReadyPage(const OnboardingViewState &state, const OnboardingPageActions &actions,
                        QWidget *parent = nullptr);

    void apply(const OnboardingViewState &state) override;

    static QString subtitle(const QString &shortcutText);
    static QString primaryTitle(const OnboardingViewState &state);

    OnboardingPrimaryButton *startButton() const { return m_start; }
    OnboardingSecondaryButton *dashboardButton() const { return m_dashboard; }
    ReadyInfoChip *hotCornerChip() const { return m_hotCorner; }
    ReadyInfoChip *shortcutChip() const { return m_shortcut; }

private:
    ReadyInfoChip *m_hotCorner;
    ReadyInfoChip *m_shortcut;
    OnboardingSecondaryButton *m_dashboard;
    OnboardingPrimaryButton *m_start;
    QWidget *m_footer;
};

} // namespace tallowmark
