#include "settings/SettingsGroupTitle.h"

#include "views/AccessibleControls.h"
#include "views/SettingsTheme.h"
#include "views/TextLabel.h"

#include <QVBoxLayout>

namespace tallowmark {

namespace Group = Theme::SettingsGroup;

namespace {

TextLabel::Props titleProps(const QString &text)
{
    return {text, Theme::font(Group::titleFontSize, QFont::DemiBold), Group::title, 0};
}

TextLabel::Props detailProps(const std::optional<QString> &text)
{
    return {text.value_or(QString()), Theme::font(Group::detailFontSize), Group::detail, 0};
}

} // namespace

SettingsGroupTitle::SettingsGroupTitle(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_title(new TextLabel(titleProps(props.title), this))
    , m_detail(new TextLabel(detailProps(props.detail), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Group::spacing));
    AccessibleControls::markHeading(m_title);
    column->addWidget(m_title);
    column->addWidget(m_detail);
    m_detail->setVisible(m_props.detail.has_value());
}

void SettingsGroupTitle::apply(Props props)
{
    m_props = std::move(props);
    m_title->apply(titleProps(m_props.title));
    m_detail->apply(detailProps(m_props.detail));
    m_detail->setVisible(m_props.detail.has_value());
}

} // namespace tallowmark

#include "moc_SettingsGroupTitle.cpp"
