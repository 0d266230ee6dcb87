#include "onboarding/OnboardingPage.h"

#include "onboarding/OnboardingStepView.h"

#include <QVBoxLayout>

namespace tallowmark {

OnboardingPage::OnboardingPage(OnboardingFlowStep step, QWidget *parent)
    : QWidget(parent)
    , m_step(step)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void OnboardingPage::apply(const OnboardingViewState &)
{
}

void OnboardingPage::setFrame(const QString &title, const QString &subtitle, QWidget *content, QWidget *footer,
                              const OnboardingPageActions &actions, bool contentReachesEdges)
{
    OnboardingStepView::Props props = OnboardingStepView::Props::forStep(m_step, title, subtitle);
    props.contentReachesEdges = contentReachesEdges;
    m_stepView = new OnboardingStepView(props, {actions.onBack}, content, footer, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stepView);
}

} // namespace tallowmark
