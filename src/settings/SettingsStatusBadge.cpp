#include "settings/SettingsStatusBadge.h"

#include "views/SettingsTheme.h"

namespace tallowmark {

namespace Badge = Theme::SettingsBadge;

SettingsStatusBadge::SettingsStatusBadge(Props props, QWidget *parent)
    : CapsuleButton(capsule(props), {}, parent)
    , m_badgeProps(std::move(props))
{
    // A Tab stop, though it does nothing: the state it shows is read by the keyboard too.
    setFocusPolicy(Qt::TabFocus);
}

void SettingsStatusBadge::apply(Props props)
{
    m_badgeProps = std::move(props);
    CapsuleButton::apply(capsule(m_badgeProps));
    setFocusPolicy(Qt::TabFocus);
}

CapsuleButton::Props SettingsStatusBadge::capsule(const Props &props)
{
    Tint text = Badge::neutralText;
    Tint fill = Badge::neutralFill;
    switch (props.tone) {
    case SettingsStatusTone::enabled:
        text = Badge::enabledText;
        fill = Badge::enabledFill;
        break;
    case SettingsStatusTone::attention:
        text = Badge::attentionText;
        fill = Badge::attentionFill;
        break;
    case SettingsStatusTone::neutral:
        break;
    }
    CapsuleButton::Props result;
    result.text = props.text;
    result.style = {Badge::fontSize, QFont::DemiBold, text, fill, std::nullopt, Badge::paddingX, Badge::paddingY};
    result.interactive = false;
    return result;
}

} // namespace tallowmark

#include "moc_SettingsStatusBadge.cpp"
