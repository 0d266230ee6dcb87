#include "dashboard/DashboardRootView.h"

#include "dashboard/DashboardController.h"
#include "dashboard/DashboardEmptyStateView.h"
#include "dashboard/DashboardItemPageView.h"
#include "dashboard/DashboardSearchView.h"
#include "dashboard/DashboardTheme.h"
#include "views/WindowBackdrop.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tallowmark {

DashboardRootView::DashboardRootView(DashboardController &controller, ImageCache &images,
                                     std::function<void()> onShowSettings, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_onShowSettings(std::move(onShowSettings))
{
    using namespace DashboardTheme::Root;
    auto *backdrop = new DashboardBackdropView(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(backdrop);

    auto *sidebar = new QWidget;
    sidebar->setMinimumWidth(int(sidebarMinimumWidth));
    sidebar->setMaximumWidth(int(sidebarMaximumWidth));
    auto *sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    m_search = new DashboardSearchView(
        {controller.globalSearchQuery(), QStringLiteral("Search all memory")},
        {[this](const QString &query) { m_controller.setGlobalSearchQuery(query); }});
    sidebarLayout->addWidget(m_search);
    sidebarLayout->addStretch(1);

    const DashboardItemListView::Callbacks actions{
        [this](DashboardItemAction action, const DashboardItem &item) { m_controller.perform(action, item); },
        [this] { return m_controller.isVerboseLoggingEnabled(); }};
    m_itemPage = new DashboardItemPageView(images, actions);
    m_notFound = new DashboardEmptyStateView({});
    auto *notFoundHolder = new QWidget;
    auto *notFoundLayout = new QVBoxLayout(notFoundHolder);
    const int padding = int(DashboardTheme::Scaffold::padding);
    notFoundLayout->setContentsMargins(padding, padding, padding, padding);
    notFoundLayout->addWidget(m_notFound);
    notFoundLayout->addStretch(1);
    m_unbuiltPage = new QWidget;

    auto *pageColumn = new QWidget;
    pageColumn->setMinimumWidth(int(pageMinimumWidth));
    m_pages = new QStackedLayout(pageColumn);
    m_pages->addWidget(m_itemPage);
    m_pages->addWidget(notFoundHolder);
    m_pages->addWidget(m_unbuiltPage);

    auto *columns = new QHBoxLayout(backdrop);
    columns->setContentsMargins(int(paddingX), int(paddingY), int(paddingX), int(paddingY));
    columns->setSpacing(int(columnSpacing));
    columns->addWidget(sidebar, 0);
    columns->addWidget(pageColumn, 1);
    sidebar->resize(int(sidebarIdealWidth), sidebar->height());

    connect(&m_controller, &DashboardController::changed, this, &DashboardRootView::refresh);
    refresh();
}

void DashboardRootView::refresh()
{
    DashboardPage page = m_controller.currentPage();
    const bool pageChanged = page.kind != m_page.kind || page.context != m_page.context;
    m_search->apply({m_controller.globalSearchQuery(), m_search->props().placeholder});
    switch (page.kind) {
    case DashboardPageKind::allMemory:
    case DashboardPageKind::tasks:
    case DashboardPageKind::links:
        m_itemPage->apply({page, m_controller.selectedItemId()});
        if (pageChanged)
            m_itemPage->list().scrollToTop();
        m_pages->setCurrentWidget(m_itemPage);
        break;
    case DashboardPageKind::contextNotFound:
        m_notFound->apply(*page.emptyState);
        m_pages->setCurrentIndex(1);
        break;
    case DashboardPageKind::media:
    case DashboardPageKind::context:
        m_pages->setCurrentWidget(m_unbuiltPage);
        break;
    }
    m_page = std::move(page);
}

void DashboardRootView::focusSearch()
{
    m_search->focusField();
}

} // namespace tallowmark
