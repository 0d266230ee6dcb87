#include "onboarding/OnboardingPermissionsPage.h"

#include "onboarding/CompactPermissionRow.h"
#include "onboarding/OnboardingLabels.h"
#include "onboarding/OnboardingSurface.h"
#include "onboarding/OnboardingText.h"
#include "views/BrandViews.h"
#include "views/OnboardingTheme.h"
#include "views/SymbolView.h"
#include "views/Symbols.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tallowmark {

OnboardingPermissionsPage::OnboardingPermissionsPage(const OnboardingViewState &state,
                                                     const OnboardingPageActions &actions, QWidget *parent)
    : OnboardingPage(OnboardingFlowStep::permissions, parent)
{
    using namespace Theme::OnboardingPages;
    QVBoxLayout *column = contentColumn(permissionsSpacing);
    QWidget *content = column->parentWidget();

    auto *surface = new OnboardingSurface(content);
    surface->setMaximumWidth(int(setupMaximumWidth));
    for (const OnboardingPermission permission : allOnboardingPermissions) {
        const std::size_t index = std::size_t(permission);
        m_rows[index] = new CompactPermissionRow(state.permissionRows[index], {[onAction = actions.onPermissionAction,
                                                                                permission] {
                                                     if (onAction)
                                                         onAction(permission);
                                                 }});
        surface->addRow(m_rows[index]);
    }
    column->addWidget(surface);

    auto *note = new QHBoxLayout;
    note->setContentsMargins(int(privacyNoteIndent), 0, 0, 0);
    note->setSpacing(int(privacyNoteSpacing));
    note->addWidget(new SymbolView({SymbolName::lockShield.toString(), privacyNoteSymbolFontSize, privacyNoteSymbol},
                                   content),
                    0, Qt::AlignVCenter);
    note->addWidget(OnboardingLabels::wrapping(OnboardingText::tr("TallowMark does not record your screen or read page "
                                                                  "content."),
                                               privacyNoteFontSize, QFont::Normal, privacyNote, content),
                    1, Qt::AlignVCenter);
    auto *noteHolder = new QWidget(content);
    noteHolder->setLayout(note);
    noteHolder->setMaximumWidth(int(setupMaximumWidth));
    column->addWidget(noteHolder);
    column->addStretch(1);

    auto *skip = new OnboardingSecondaryButton(OnboardingText::tr("Skip setup"));
    onPress(skip, actions.onSkipSetup);
    QWidget *footer = sideBySide({skip, continueButton(actions)}, Theme::OnboardingStep::buttonSpacing);

    setFrame(OnboardingText::tr("Enable smarter context"),
             OnboardingText::tr("These are optional. App memory still works without them."), content, footer, actions);
}

void OnboardingPermissionsPage::apply(const OnboardingViewState &state)
{
    for (std::size_t index = 0; index < m_rows.size(); ++index)
        m_rows[index]->apply(state.permissionRows[index]);
}

} // namespace tallowmark

#include "moc_OnboardingPermissionsPage.cpp"
