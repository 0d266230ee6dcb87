#include "dashboard/DashboardMediaPageView.h"

#include "dashboard/DashboardContentScaffold.h"
#include "dashboard/DashboardEmptyStateView.h"
#include "dashboard/DashboardItemContentView.h"
#include "dashboard/DashboardMediaDetailPane.h"
#include "dashboard/DashboardMediaGridView.h"
#include "dashboard/DashboardTheme.h"
#include "views/ScrollBarStyle.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>

namespace tallowmark {

DashboardMediaPageView::DashboardMediaPageView(ImageCache &images, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_scaffold(new DashboardContentScaffold({}, this))
    , m_emptyState(new DashboardEmptyStateView({}))
{
    m_grid = new DashboardMediaGridView(images, {[this](DashboardItemAction action, const DashboardItem &item) {
                                            if (m_callbacks.onAction)
                                                m_callbacks.onAction(action, item);
                                        }});
    // The item is copied first: the action reloads the page, which replaces the selected item.
    m_pane = new DashboardMediaDetailPane(images, {[this](const QString &caption) {
                                                       if (!m_selected || !m_callbacks.onSaveCaption)
                                                           return;
                                                       const DashboardItem item = *m_selected;
                                                       m_callbacks.onSaveCaption(item, caption);
                                                   },
                                                   [this](DashboardItemAction action) {
                                                       if (!m_selected || !m_callbacks.onAction)
                                                           return;
                                                       const DashboardItem item = *m_selected;
                                                       m_callbacks.onAction(action, item);
                                                   },
                                                   [this](const QString &text) { m_draft.setText(text); }});

    // The pane is as tall as what it holds, and scrolls by itself when the window is lower than it.
    auto *paneScroll = new QScrollArea;
    paneScroll->setWidget(topAligned(m_pane));
    paneScroll->setWidgetResizable(true);
    paneScroll->setFrameShape(QFrame::NoFrame);
    // The pane's own controls are the Tab stops, not the area that scrolls them.
    paneScroll->setFocusPolicy(Qt::NoFocus);
    paneScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paneScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paneScroll->setFixedWidth(int(DashboardTheme::MediaPane::width));
    paneScroll->setAttribute(Qt::WA_TranslucentBackground);
    paneScroll->viewport()->setAutoFillBackground(false);
    paneScroll->widget()->setAutoFillBackground(false);
    // The pane's lower buttons may be out of sight: a thin bar says so while they are.
    ScrollBarStyle::overlay(*paneScroll);

    auto *library = new QWidget;
    auto *row = new QHBoxLayout(library);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(DashboardTheme::MediaGrid::paneGap));
    row->addWidget(m_grid, 1);
    row->addWidget(paneScroll);

    auto *content = new QWidget;
    m_content = new QStackedLayout(content);
    m_content->addWidget(topAligned(m_emptyState));
    m_content->addWidget(library);
    m_scaffold->setContent(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
}

void DashboardMediaPageView::startShowing()
{
    m_draft.reset();
}

void DashboardMediaPageView::apply(const Props &props)
{
    const DashboardPage &page = props.page;
    // The page shows no error sentence.
    m_scaffold->apply({page.title, page.subtitle, std::nullopt});
    const DashboardItem *selected = DashboardMediaPage::selectedItem(page.items, props.selectedItemId);
    m_selected = selected ? std::optional(*selected) : std::nullopt;
    if (m_draft.follow(selected))
        m_pane->setDraft(m_draft.text());
    if (page.emptyState) {
        m_emptyState->apply(*page.emptyState);
        m_grid->apply({}, {});
        m_content->setCurrentIndex(0);
        return;
    }
    m_grid->apply(page.items, selected->id());
    m_pane->apply({*selected, DashboardMediaPage::offersContextKey(*selected, props.verboseLoggingEnabled)});
    m_content->setCurrentIndex(1);
}

bool DashboardMediaPageView::showsEmptyState() const
{
    return m_content->currentIndex() == 0;
}

} // namespace tallowmark

#include "moc_DashboardMediaPageView.cpp"
