#include "onboarding/OnboardingReadyPage.h"

#include "onboarding/OnboardingStepView.h"
#include "onboarding/OnboardingText.h"
#include "onboarding/ReadyInfoChip.h"
#include "views/BrandViews.h"
#include "views/KeyboardNavigation.h"
#include "views/OnboardingTheme.h"
#include "views/UiWords.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

OnboardingReadyPage::OnboardingReadyPage(const OnboardingViewState &state, const OnboardingPageActions &actions,
                                         QWidget *parent)
    : OnboardingPage(OnboardingFlowStep::ready, parent)
    , m_hotCorner(new ReadyInfoChip(OnboardingText::tr("Hot corner"), state.hotCornerText))
    , m_shortcut(new ReadyInfoChip(OnboardingText::tr("Shortcut"), state.shortcutText))
    , m_dashboard(new OnboardingSecondaryButton(UiWords::openDashboard.toString()))
    , m_start(new OnboardingPrimaryButton(primaryTitle(state)))
{
    using namespace Theme::OnboardingPages;
    // The mark over the two chips, in the middle of the space the page leaves.
    QVBoxLayout *centre = contentColumn(readySpacing);
    QWidget *content = centre->parentWidget();
    centre->addStretch(1);
    centre->addWidget(new TallowMarkBrandMark({readyMarkSize, true}, content), 0, Qt::AlignHCenter);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(int(readyChipSpacing));
    chips->addStretch(1);
    m_hotCorner->setParent(content);
    m_shortcut->setParent(content);
    chips->addWidget(m_hotCorner, 0, Qt::AlignVCenter);
    chips->addWidget(m_shortcut, 0, Qt::AlignVCenter);
    chips->addStretch(1);
    centre->addLayout(chips);
    centre->addStretch(1);

    onPress(m_dashboard, [onFinish = actions.onFinish] {
        if (onFinish)
            onFinish(OnboardingDestination::dashboard);
    });
    KeyboardNavigation::markDefault(m_start);
    onPress(m_start, [onFinish = actions.onFinish] {
        if (onFinish)
            onFinish(OnboardingDestination::quickCard);
    });
    m_footer = sideBySide({m_dashboard, m_start}, Theme::OnboardingStep::buttonSpacing);

    setFrame(OnboardingText::tr("TallowMark is ready."), subtitle(state.shortcutText), content, m_footer, actions);
    apply(state);
}

QString OnboardingReadyPage::subtitle(const QString &shortcutText)
{
    return OnboardingText::tr("Open it from the corner or press %1.").arg(shortcutText);
}

QString OnboardingReadyPage::primaryTitle(const OnboardingViewState &state)
{
    if (state.isFinishing && state.finishDestination == OnboardingDestination::quickCard)
        return OnboardingText::tr("Opening TallowMark...");
    return OnboardingText::tr("Start using TallowMark");
}

void OnboardingReadyPage::apply(const OnboardingViewState &state)
{
    stepView()->setSubtitle(subtitle(state.shortcutText));
    m_hotCorner->setValue(state.hotCornerText);
    m_shortcut->setValue(state.shortcutText);
    // The pair goes dim together: the keyboard on the button pressed is let go, not handed to the
    // next button, whose name a reader would say before the window that opens.
    m_footer->setEnabled(!state.isFinishing);
    m_start->setText(primaryTitle(state));
}

} // namespace tallowmark

#include "moc_OnboardingReadyPage.cpp"
