#pragma once

#include "onboarding/OnboardingPage.h"

class QMenu;

namespace tallowmark {

class OnboardingSecondaryButton;
class ToggleSwitch;
class TriggerValuePill;

// The trigger setup: the hot corner's switch and corner menu write the hot-corner settings; the
// shortcut is shown, and changed in the settings' Triggers page.
class OnboardingTriggerSetupPage final : public OnboardingPage {
    Q_OBJECT

public:
    OnboardingTriggerSetupPage(const OnboardingViewState &state, const OnboardingPageActions &actions,
                               QWidget *parent = nullptr);

    void apply(const OnboardingViewState &state) override;

    ToggleSwitch *hotCornerSwitch() const { return m_switch; }
    TriggerValuePill *cornerPill() const { return m_cornerPill; }
    QMenu *cornerMenu() const { return m_cornerMenu; }
    TriggerValuePill *shortcutPill() const { return m_shortcutPill; }
    OnboardingSecondaryButton *shortcutSettingsButton() const { return m_shortcutSettings; }

private:
    ToggleSwitch *m_switch;
    TriggerValuePill *m_cornerPill;
    QMenu *m_cornerMenu;
    TriggerValuePill *m_shortcutPill;
    OnboardingSecondaryButton *m_shortcutSettings;
};

} // namespace tallowmark
