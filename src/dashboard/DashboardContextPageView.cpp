#include "dashboard/DashboardContextPageView.h"

#include "dashboard/DashboardContextHeader.h"
#include "dashboard/DashboardContextIcon.h"
#include "dashboard/DashboardContextIcons.h"
#include "dashboard/DashboardContextPage.h"
#include "dashboard/DashboardItemContentView.h"
#include "dashboard/DashboardSearchView.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "views/AccessibleControls.h"
#include "views/CapsuleButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

namespace ContextPage = DashboardTheme::ContextPage;

CapsuleButton::Props chipProps(DashboardItemFilter filter, bool selected)
{
    CapsuleButton::Props props;
    props.text = DashboardContextPage::chipTitle(filter);
    props.style = {ContextPage::chipFontSize,
                   QFont::DemiBold,
                   selected ? Theme::primaryText : Theme::secondaryText,
                   selected ? DashboardTheme::selected : ContextPage::chipFill,
                   DashboardTheme::softStroke,
                   ContextPage::chipPaddingX,
                   ContextPage::chipPaddingY};
    return props;
}

DashboardContextHeader::Props headerProps(const DashboardPage &page, DashboardContextIcons &icons)
{
    const ContextRecord context = page.context.value_or(ContextRecord{});
    return {context, DashboardContextIcon::props(context, ContextPage::iconSize, icons), page.title, dashboardTypeTitle(context),
            page.subtitle};
}

} // namespace

DashboardContextPageView::DashboardContextPageView(ImageCache &images, DashboardContextIcons &icons,
                                                   Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_icons(icons)
    , m_callbacks(std::move(callbacks))
{
    m_header = new DashboardContextHeader({}, {[this](const QString &title) {
                                              if (m_callbacks.onRename && m_headerPage.context)
                                                  m_callbacks.onRename(*m_headerPage.context, title);
                                          }},
                                          this);
    m_search = new DashboardSearchView({{}, DashboardTr::tr("Search this context")},
                                       {[this](const QString &query) {
                                           if (m_callbacks.onSearchQueryChanged)
                                               m_callbacks.onSearchQueryChanged(query);
                                       }},
                                       this);
    auto *chips = new QHBoxLayout;
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(int(ContextPage::chipSpacing));
    for (const DashboardItemFilter filter : allDashboardItemFilters) {
        auto *chip = new CapsuleButton(chipProps(filter, false), {[this, filter] {
                                           if (m_callbacks.onFilterChanged)
                                               m_callbacks.onFilterChanged(filter);
                                       }},
                                       this);
        chip->setCursor(Qt::PointingHandCursor);
        chips->addWidget(chip, 0, Qt::AlignVCenter);
        m_chips.push_back(chip);
    }
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->setSpacing(int(ContextPage::searchRowSpacing));
    searchRow->addWidget(m_search, 1, Qt::AlignVCenter);
    searchRow->addLayout(chips);

    m_content = new DashboardItemContentView(images, m_callbacks.items, this);
    m_content->setFocusWhenEmpty(&m_search->field());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(ContextPage::padding), int(ContextPage::padding), int(ContextPage::padding), int(ContextPage::padding));
    layout->setSpacing(int(ContextPage::spacing));
    layout->addWidget(m_header);
    layout->addLayout(searchRow);
    layout->addWidget(m_content, 1);

    connect(&m_icons, &DashboardContextIcons::iconsChanged, this, [this] {
        if (m_headerPage.context)
            m_header->apply(headerProps(m_headerPage, m_icons));
    });
}

void DashboardContextPageView::apply(const Props &props)
{
    // The header's part only: a copy of the rows would cost the window thread as much as the list's own.
    m_headerPage.title = props.page.title;
    m_headerPage.subtitle = props.page.subtitle;
    m_headerPage.context = props.page.context;
    m_header->apply(headerProps(props.page, m_icons));
    m_search->apply({props.searchQuery, m_search->props().placeholder});
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        const bool chosen = allDashboardItemFilters[i] == props.filter;
        m_chips[i]->apply(chipProps(allDashboardItemFilters[i], chosen));
        // One filter holds at a time: read as radio buttons, the one shown checked.
        AccessibleControls::markChoice(m_chips[i], chosen);
    }
    m_content->apply(props.page, props.selectedItemId);
}

CapsuleButton &DashboardContextPageView::chip(DashboardItemFilter filter)
{
    return *m_chips[std::size_t(std::ranges::find(allDashboardItemFilters, filter) - allDashboardItemFilters.begin())];
}

} // namespace tallowmark

#include "moc_DashboardContextPageView.cpp"
