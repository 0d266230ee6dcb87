#include "onboarding/TriggerValuePill.h"

#include "views/OnboardingTheme.h"

namespace tallowmark {

TriggerValuePill::TriggerValuePill(const QString &text, Callbacks callbacks, QWidget *parent)
    : CapsuleButton(capsule(text, bool(callbacks.onClick)), callbacks, parent)
    , m_interactive(bool(callbacks.onClick))
{
    // A pill that opens a menu is a control: Tab reaches it, Return or Space opens the menu.
    if (m_interactive)
        setFocusPolicy(Qt::TabFocus);
}

void TriggerValuePill::setValue(const QString &text, bool enabled)
{
    CapsuleButton::Props props = capsule(text, m_interactive);
    props.enabled = enabled;
    apply(std::move(props));
}

CapsuleButton::Props TriggerValuePill::capsule(const QString &text, bool interactive)
{
    using namespace Theme::TriggerValuePill;
    CapsuleButton::Props props;
    props.text = text;
    props.style = {fontSize, QFont::DemiBold, Theme::TriggerValuePill::text, fill, stroke, paddingX, paddingY};
    props.interactive = interactive;
    return props;
}

} // namespace tallowmark

#include "moc_TriggerValuePill.cpp"
