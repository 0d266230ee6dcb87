#include "onboarding/OnboardingView.h"

#include "onboarding/OnboardingCrossFade.h"
#include "onboarding/OnboardingIntroPage.h"
#include "onboarding/OnboardingNoticeBanner.h"
#include "onboarding/OnboardingPermissionsPage.h"
#include "onboarding/OnboardingReadyPage.h"
#include "onboarding/OnboardingStepView.h"
#include "onboarding/OnboardingTriggerSetupPage.h"
#include "views/AccessibleControls.h"
#include "views/KeyboardNavigation.h"
#include "views/OnboardingTheme.h"
#include "views/WindowBackdrop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

OnboardingView::OnboardingView(Workspace &workspace, OnboardingViewState state, OnboardingPageActions actions,
                               QWidget *parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_state(std::move(state))
    , m_actions(std::move(actions))
    , m_backdrop(new DashboardBackdropView(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_backdrop);
    auto *pageLayout = new QVBoxLayout(m_backdrop);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_notice = new OnboardingNoticeBanner(m_backdrop);
    auto *noticeRow = new QHBoxLayout;
    using namespace Theme::OnboardingNotice;
    noticeRow->setContentsMargins(int(marginX), int(marginTop), int(marginX), 0);
    noticeRow->addWidget(m_notice);
    pageLayout->addLayout(noticeRow);
    m_page = makePage();
    pageLayout->addWidget(m_page, 1);
    refreshNotice();
}

// Said on the welcome page only: once read, it would crowd every later step.
void OnboardingView::refreshNotice()
{
    const bool shown = m_state.notice && m_state.step == OnboardingFlowStep::welcome;
    m_notice->setText(m_state.notice.value_or(QString()));
    m_notice->setVisible(shown);
}

QSize OnboardingView::minimumSizeHint() const
{
    using namespace Theme::OnboardingWindow;
    return {contentMinimumWidth, contentMinimumHeight};
}

void OnboardingView::apply(const OnboardingViewState &state)
{
    if (state == m_state)
        return;
    const bool stepChanged = state.step != m_state.step;
    m_state = state;
    refreshNotice();
    if (!stepChanged) {
        m_page->apply(m_state);
        return;
    }
    OnboardingCrossFade::start(this, Theme::OnboardingWindow::stepChangeMs);
    OnboardingPage *previous = m_page;
    m_page = makePage();
    m_backdrop->layout()->replaceWidget(previous, m_page);
    const bool focusWasHere = !QApplication::focusWidget() || isAncestorOf(QApplication::focusWidget());
    previous->hide();
    previous->deleteLater();
    m_page->show();
    // Return goes on from every step: the new page's default button takes the focus the old page
    // had, rather than the first control in the chain (often "Back").
    if (QAbstractButton *next = KeyboardNavigation::defaultButton(m_page); next && focusWasHere)
        next->setFocus(Qt::OtherFocusReason);
    // The button keeps its name from step to step: the step the user is on now is said.
    if (m_page->stepView())
        AccessibleControls::announce(m_page, m_page->stepView()->props().title);
}

OnboardingPage *OnboardingView::makePage()
{
    switch (m_state.step) {
    case OnboardingFlowStep::welcome:
    case OnboardingFlowStep::howItWorks:
    case OnboardingFlowStep::localPrivacy:
        return new OnboardingIntroPage(m_state.step, m_workspace, m_actions, m_backdrop);
    case OnboardingFlowStep::permissions:
        return new OnboardingPermissionsPage(m_state, m_actions, m_backdrop);
    case OnboardingFlowStep::triggerSetup:
        return new OnboardingTriggerSetupPage(m_state, m_actions, m_backdrop);
    case OnboardingFlowStep::ready:
        break;
    }
    return new OnboardingReadyPage(m_state, m_actions, m_backdrop);
}

} // namespace tallowmark

#include "moc_OnboardingView.cpp"
