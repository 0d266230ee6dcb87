#include "onboarding/OnboardingTriggerSetupPage.h"

#include "onboarding/OnboardingLabels.h"
#include "onboarding/OnboardingSetupTexts.h"
#include "onboarding/OnboardingSurface.h"
#include "onboarding/OnboardingText.h"
#include "onboarding/TriggerSetupRow.h"
#include "onboarding/TriggerValuePill.h"
#include "views/BrandViews.h"
#include "views/MenuStyle.h"
#include "views/OnboardingTheme.h"
#include "views/PlatformTexts.h"
#include "views/ToggleSwitch.h"

#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QVBoxLayout>

namespace tallowmark {

OnboardingTriggerSetupPage::OnboardingTriggerSetupPage(const OnboardingViewState &state,
                                                       const OnboardingPageActions &actions, QWidget *parent)
    : OnboardingPage(OnboardingFlowStep::triggerSetup, parent)
    , m_switch(new ToggleSwitch({state.hotCornerEnabled, true}, {actions.onHotCornerEnabled}))
    , m_cornerMenu(new QMenu(this))
    , m_shortcutPill(new TriggerValuePill(state.shortcutText))
    , m_shortcutSettings(new OnboardingSecondaryButton(OnboardingText::tr("Settings")))
{
    using namespace Theme::OnboardingPages;
    MenuStyle::apply(*m_cornerMenu);
    for (const HotCorner corner : allHotCorners) {
        m_cornerMenu->addAction(OnboardingSetupTexts::hotCornerName(corner), this,
                                [onCorner = actions.onHotCornerCorner, corner] {
                                    if (onCorner)
                                        onCorner(corner);
                                });
    }
    m_cornerPill = new TriggerValuePill(state.hotCornerText, {[this] {
                                            // Opened by the keyboard too: the arrows start at the corner set now.
                                            for (QAction *action : m_cornerMenu->actions()) {
                                                if (action->text() == m_cornerPill->props().text)
                                                    m_cornerMenu->setActiveAction(action);
                                            }
                                            m_cornerMenu->popup(MenuStyle::placeUnder(
                                                *m_cornerMenu, *m_cornerPill, 0, m_cornerPill->width(),
                                                m_cornerPill->height()));
                                        }});
    // The switch and the corner are read with the row's subject.
    m_switch->setAccessibleName(OnboardingText::tr("Hot corner"));
    m_cornerPill->setAccessibleDescription(OnboardingText::tr("Hot corner"));
    m_cornerPill->setGraphicsEffect(new QGraphicsOpacityEffect(m_cornerPill));
    onPress(m_shortcutSettings, actions.onOpenTriggerSettings);

    QVBoxLayout *column = contentColumn(triggerSetupSpacing);
    QWidget *content = column->parentWidget();
    auto *surface = new OnboardingSurface(content);
    surface->setMaximumWidth(int(setupMaximumWidth));
    surface->addRow(new TriggerSetupRow(OnboardingText::tr("Hot corner"),
                                        OnboardingText::tr("Open TallowMark by resting your cursor in a screen corner."),
                                        sideBySide({m_switch, m_cornerPill}, Theme::TriggerSetupRow::controlSpacing)));
    surface->addRow(new TriggerSetupRow(OnboardingText::tr("Keyboard shortcut"),
                                        PlatformTexts::text(u"Press this anywhere on your Mac."),
                                        sideBySide({m_shortcutPill, m_shortcutSettings}, Theme::TriggerSetupRow::controlSpacing)));
    column->addWidget(surface);
    column->addWidget(new TextLabel(OnboardingLabels::text(OnboardingText::tr("You can change Hot Corner and Shortcut "
                                                                              "later in Settings."),
                                                           noteFontSize, QFont::Normal, note),
                                    content));
    column->addStretch(1);

    setFrame(OnboardingText::tr("Open TallowMark instantly."),
             OnboardingText::tr("Keep the defaults, or make a quick adjustment now."), content, continueButton(actions),
             actions);
    apply(state);
}

void OnboardingTriggerSetupPage::apply(const OnboardingViewState &state)
{
    m_switch->apply({state.hotCornerEnabled, true});
    // The corner menu is dimmed and closed while the hot corner is off.
    m_cornerPill->setValue(state.hotCornerText, state.hotCornerEnabled);
    static_cast<QGraphicsOpacityEffect *>(m_cornerPill->graphicsEffect())
        ->setOpacity(state.hotCornerEnabled ? 1.0 : Theme::TriggerSetupRow::disabledMenuOpacity);
    if (!state.hotCornerEnabled)
        m_cornerMenu->hide();
    m_shortcutPill->setValue(state.shortcutText);
}

} // namespace tallowmark

#include "moc_OnboardingTriggerSetupPage.cpp"
