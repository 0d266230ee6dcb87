#include "onboarding/TriggerValuePill.h"

#include "views/OnboardingTheme.h"

namespace tallowmark {

TriggerValuePill::TriggerValuePill(const QString &text, Callbacks callbacks, QWidget *parent)
    : CapsuleButton(capsule(text, bool(callbacks.onClick)), callbacks, parent)
    , m_interactive(bool(callbacks.onClick))
{
    // Tab reaches every pill: one that opens a menu to open it with Return or Space, the shortcut's
    // to read it.
    setFocusPolicy(Qt::TabFocus);
}

void TriggerValuePill::setValue(const QString &text, bool enabled)
{
    CapsuleButton::Props props = capsule(text, m_interactive);
    props.enabled = enabled;
    apply(std::move(props));
    setFocusPolicy(Qt::TabFocus);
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
