#include "settings/SettingsChoiceButton.h"

#include "views/AccessibleControls.h"
#include "views/SettingsTheme.h"

namespace tallowmark {

namespace Choice = Theme::SettingsChoice;

SettingsChoiceButton::SettingsChoiceButton(Props props, Callbacks callbacks, QWidget *parent)
    : CapsuleButton(capsule(props), {std::move(callbacks.action)}, parent)
    , m_choiceProps(std::move(props))
{
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab like the page's other controls; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    AccessibleControls::markChoice(this, m_choiceProps.isSelected);
}

void SettingsChoiceButton::apply(Props props)
{
    m_choiceProps = std::move(props);
    CapsuleButton::apply(capsule(m_choiceProps));
    AccessibleControls::markChoice(this, m_choiceProps.isSelected);
}

CapsuleButton::Props SettingsChoiceButton::capsule(const Props &props)
{
    CapsuleButton::Props result;
    result.text = props.title;
    result.style = {Choice::fontSize,
                    QFont::Medium,
                    props.isSelected ? Choice::selectedText : Choice::text,
                    props.isSelected ? Choice::selectedFill : Choice::fill,
                    std::nullopt,
                    Choice::paddingX,
                    Choice::paddingY};
    return result;
}

} // namespace tallowmark

#include "moc_SettingsChoiceButton.cpp"
