#include "settings/SettingsPageHeader.h"

#include "views/AccessibleControls.h"
#include "views/SettingsTheme.h"
#include "views/TextLabel.h"

#include <QVBoxLayout>

namespace tallowmark {

namespace Page = Theme::SettingsPage;

SettingsPageHeader::SettingsPageHeader(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_title(new TextLabel({props.title, Theme::font(Page::titleFontSize, QFont::DemiBold), Page::title, 0}, this))
    , m_subtitle(new TextLabel({props.subtitle, Theme::font(Page::subtitleFontSize), Page::subtitle, 0}, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Page::headerSpacing));
    AccessibleControls::markHeading(m_title);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
}

void SettingsPageHeader::apply(Props props)
{
    m_props = std::move(props);
    m_title->apply({m_props.title, Theme::font(Page::titleFontSize, QFont::DemiBold), Page::title, 0});
    m_subtitle->apply({m_props.subtitle, Theme::font(Page::subtitleFontSize), Page::subtitle, 0});
}

} // namespace tallowmark

#include "moc_SettingsPageHeader.cpp"
