#include "dashboard/DashboardItemPageView.h"

#include "dashboard/DashboardContentScaffold.h"
#include "dashboard/DashboardEmptyStateView.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace tallowmark {

DashboardItemPageView::DashboardItemPageView(ImageCache &images, DashboardItemListView::Callbacks callbacks,
                                             QWidget *parent)
    : QWidget(parent)
    , m_scaffold(new DashboardContentScaffold({}, this))
    , m_list(new DashboardItemListView(images, std::move(callbacks)))
    , m_emptyState(new DashboardEmptyStateView({}))
{
    // The empty-state panel is as tall as its text and sits at the top of the content.
    auto *emptyHolder = new QWidget;
    auto *emptyLayout = new QVBoxLayout(emptyHolder);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->addWidget(m_emptyState);
    emptyLayout->addStretch(1);

    auto *content = new QWidget;
    m_content = new QStackedLayout(content);
    m_content->addWidget(m_list);
    m_content->addWidget(emptyHolder);
    m_scaffold->setContent(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
}

void DashboardItemPageView::apply(const Props &props)
{
    const DashboardPage &page = props.page;
    m_scaffold->apply({page.title, page.subtitle, page.errorMessage});
    if (page.emptyState) {
        m_emptyState->apply(*page.emptyState);
        m_list->apply({});
        m_content->setCurrentIndex(1);
    } else {
        m_list->apply({page.sections, page.showsContext, props.selectedItemId});
        m_content->setCurrentIndex(0);
    }
}

bool DashboardItemPageView::showsEmptyState() const
{
    return m_content->currentIndex() == 1;
}

} // namespace tallowmark
