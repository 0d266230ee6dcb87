#pragma once

#include "onboarding/OnboardingPage.h"

#include <QWidget>

namespace tallowmark {

class DashboardBackdropView;
class OnboardingNoticeBanner;
class Workspace;

// The onboarding window's whole content: the window backdrop under the page of the current step.
// A change of step cross-fades to a newly built page; any other change updates the page in place.
class OnboardingView final : public QWidget {
    Q_OBJECT

public:
    OnboardingView(Workspace &workspace, OnboardingViewState state, OnboardingPageActions actions,
                   QWidget *parent = nullptr);

    void apply(const OnboardingViewState &state);
    const OnboardingViewState &state() const { return m_state; }
    OnboardingPage *page() const { return m_page; }
    OnboardingNoticeBanner *notice() const { return m_notice; }

    QSize minimumSizeHint() const override;

private:
    OnboardingPage *makePage();
    void refreshNotice();

    Workspace &m_workspace;
    OnboardingViewState m_state;
    OnboardingPageActions m_actions;
    DashboardBackdropView *m_backdrop;
    OnboardingPage *m_page = nullptr;
    OnboardingNoticeBanner *m_notice = nullptr;
};

} // namespace tallowmark
