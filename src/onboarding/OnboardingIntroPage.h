#pragma once

#include "onboarding/OnboardingPage.h"

namespace tallowmark {

class OnboardingAnimatedIconStrip;
class OnboardingQuickCardMock;
class Workspace;

// The three pages that introduce the product before anything is asked: welcome (a sample quick
// card playing over a band of app icons), how it works, and local privacy. Each has one action,
// "Continue".
class OnboardingIntroPage final : public OnboardingPage {
    Q_OBJECT

public:
    // step is welcome, howItWorks or localPrivacy.
    OnboardingIntroPage(OnboardingFlowStep step, Workspace &workspace, const OnboardingPageActions &actions,
                        QWidget *parent = nullptr);

    // The welcome page's demonstration; null on the other pages.
    OnboardingQuickCardMock *quickCardMock() const { return m_mock; }
    OnboardingAnimatedIconStrip *iconStrip() const { return m_strip; }

private:
    QWidget *welcomeContent(Workspace &workspace);
    QWidget *howItWorksContent();
    QWidget *localPrivacyContent();

    OnboardingQuickCardMock *m_mock = nullptr;
    OnboardingAnimatedIconStrip *m_strip = nullptr;
};

} // namespace tallowmark
