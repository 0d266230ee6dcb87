#include "settings/SettingsSidebar.h"

#include "settings/SettingsSectionRow.h"
#include "settings/SettingsText.h"
#include "views/AccessibleControls.h"
#include "views/BrandViews.h"
#include "views/PlatformTexts.h"
#include "views/SettingsTheme.h"
#include "views/TextLabel.h"

#include <QVBoxLayout>

namespace tallowmark {

namespace SidebarStyle = Theme::Sidebar;

SettingsSidebar::SettingsSidebar(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_card(new SettingsSurface({props.surface, SidebarStyle::cornerRadius, SidebarStyle::padding, SidebarStyle::spacing}, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(int(Theme::SettingsFrame::sidebarWidth));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);

    QVBoxLayout *column = m_card->content();
    auto *lockup = new TallowMarkBrandLockup({SidebarStyle::lockupMarkSize, SidebarStyle::lockupFontSize}, m_card);
    lockup->setContentsMargins(0, 0, 0, int(SidebarStyle::lockupBottom));
    column->addWidget(lockup);

    // The rows switch the page shown: a tab list to a screen reader.
    auto *tabs = new QWidget(m_card);
    tabs->setAttribute(Qt::WA_TranslucentBackground);
    AccessibleControls::markPageTabList(tabs, SettingsText::tr("Settings pages"));
    auto *rows = new QVBoxLayout(tabs);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(int(SidebarStyle::rowsSpacing));
    for (const SettingsSection section : visibleSettingsSections) {
        auto *row = new SettingsSectionRow({section, section == props.selectedSection}, {callbacks.onSelect}, tabs);
        rows->addWidget(row);
        m_rows.push_back(row);
    }
    column->addWidget(tabs);
    column->addStretch(1);

    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(int(SidebarStyle::footerSpacing));
    footer->addWidget(new TextLabel(
        {SettingsText::tr("Local-first"), Theme::font(SidebarStyle::footerFontSize, QFont::DemiBold), SidebarStyle::footerTitle, 1}, m_card));
    footer->addWidget(new TextLabel({PlatformTexts::text(u"Your data stays on your Mac unless you export it."),
                                     Theme::font(SidebarStyle::footerFontSize), SidebarStyle::footerText, 0},
                                    m_card));
    column->addLayout(footer);
}

void SettingsSidebar::apply(Props props, bool animated)
{
    if (props == m_props)
        return;
    m_props = props;
    refresh(animated);
}

void SettingsSidebar::refresh(bool animated)
{
    m_card->setStyle(m_props.surface);
    for (SettingsSectionRow *row : m_rows)
        row->apply({row->props().section, row->props().section == m_props.selectedSection}, animated);
}

} // namespace tallowmark

#include "moc_SettingsSidebar.cpp"
