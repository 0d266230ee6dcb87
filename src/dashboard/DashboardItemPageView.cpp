#include "dashboard/DashboardItemPageView.h"

#include "dashboard/DashboardContentScaffold.h"

#include <QVBoxLayout>

namespace tallowmark {

DashboardItemPageView::DashboardItemPageView(ImageCache &images, DashboardItemListView::Callbacks callbacks,
                                             QWidget *parent)
    : QWidget(parent)
    , m_scaffold(new DashboardContentScaffold({}, this))
    , m_content(new DashboardItemContentView(images, std::move(callbacks)))
{
    m_scaffold->setContent(m_content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
}

void DashboardItemPageView::apply(const Props &props)
{
    const DashboardPage &page = props.page;
    m_scaffold->apply({page.title, page.subtitle, page.errorMessage, props.offersStoreRecovery});
    m_content->apply(page, props.selectedItemId);
}

} // namespace tallowmark

#include "moc_DashboardItemPageView.cpp"
