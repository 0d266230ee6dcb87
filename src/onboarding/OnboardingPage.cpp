#include "onboarding/OnboardingPage.h"

#include "onboarding/OnboardingStepView.h"
#include "onboarding/OnboardingText.h"
#include "views/BrandViews.h"
#include "views/KeyboardNavigation.h"

#include <QHBoxLayout>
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

QVBoxLayout *OnboardingPage::contentColumn(double spacing)
{
    auto *content = new QWidget(this);
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(spacing));
    return column;
}

QWidget *OnboardingPage::sideBySide(std::initializer_list<QWidget *> widgets, double spacing)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));
    for (QWidget *widget : widgets) {
        widget->setParent(row);
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    }
    return row;
}

void OnboardingPage::onPress(QAbstractButton *button, std::function<void()> action)
{
    connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
}

OnboardingPrimaryButton *OnboardingPage::continueButton(const OnboardingPageActions &actions)
{
    auto *button = new OnboardingPrimaryButton(OnboardingText::tr("Continue"));
    KeyboardNavigation::markDefault(button);
    onPress(button, actions.onContinue);
    return button;
}

} // namespace tallowmark

#include "moc_OnboardingPage.cpp"
