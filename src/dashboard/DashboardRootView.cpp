#include "dashboard/DashboardRootView.h"

#include "dashboard/DashboardContextHeader.h"
#include "dashboard/DashboardContentScaffold.h"
#include "dashboard/DashboardContextPageView.h"
#include "dashboard/DashboardController.h"
#include "dashboard/DashboardEmptyStateView.h"
#include "dashboard/DashboardItemContentView.h"
#include "dashboard/DashboardItemPageView.h"
#include "dashboard/DashboardMediaPageView.h"
#include "dashboard/DashboardNoticeBand.h"
#include "dashboard/DashboardSearchView.h"
#include "dashboard/DashboardSidebarRows.h"
#include "dashboard/DashboardSidebarView.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "views/AccessibleControls.h"
#include "views/KeyboardNavigation.h"
#include "views/WindowBackdrop.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tallowmark {

DashboardRootView::DashboardRootView(DashboardController &controller, ImageCache &images,
                                     DashboardContextIcons &contextIcons, std::function<void()> onShowSettings,
                                     QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_onShowSettings(std::move(onShowSettings))
{
    using namespace DashboardTheme::Root;
    auto *backdrop = new DashboardBackdropView(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(backdrop);

    m_sidebar = new DashboardSidebarView(
        contextIcons,
        {{[this](const DashboardSidebarSelection &selection) { m_controller.setSelection(selection); },
          [this](const ContextRecord &context) { m_controller.copyContextName(context); }},
         [this](const QString &query) { m_controller.setGlobalSearchQuery(query); },
         [this] {
             if (m_onShowSettings)
                 m_onShowSettings();
         }});
    m_sidebar->setMinimumWidth(int(sidebarMinimumWidth));
    m_sidebar->setMaximumWidth(int(sidebarMaximumWidth));

    const DashboardItemListView::Callbacks actions{
        [this](DashboardItemAction action, const DashboardItem &item) { m_controller.perform(action, item); },
        [this] { return m_controller.isVerboseLoggingEnabled(); },
        [this](const DashboardItem &item, const QString &text) { m_controller.updateItem(item, text); }};
    m_itemPage = new DashboardItemPageView(images, actions);
    m_contextPage = new DashboardContextPageView(
        images, contextIcons,
        {actions, [this](const QString &query) { m_controller.setContextSearchQuery(query); },
         [this](DashboardItemFilter filter) { m_controller.setContextFilter(filter); },
         [this](const ContextRecord &context, const QString &title) { m_controller.renamePageContext(context, title); }});
    m_mediaPage = new DashboardMediaPageView(
        images, {actions.onAction, [this](const DashboardItem &item, const QString &caption) {
                     m_controller.updateItem(item, caption);
                 }});
    m_notFound = new DashboardEmptyStateView({});
    m_notFoundHolder = topAligned(m_notFound);
    const int padding = int(DashboardTheme::Scaffold::padding);
    m_notFoundHolder->layout()->setContentsMargins(padding, padding, padding, padding);

    auto *pageColumn = new QWidget;
    pageColumn->setMinimumWidth(int(pageMinimumWidth));
    auto *column = new QVBoxLayout(pageColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The session's line sits above every page, lined up with the page's title.
    m_noticeHolder = new QWidget;
    m_notice = new DashboardNoticeBand(m_noticeHolder);
    auto *noticeRow = new QVBoxLayout(m_noticeHolder);
    noticeRow->setContentsMargins(padding, padding, padding, 0);
    noticeRow->addWidget(m_notice);
    m_noticeHolder->setVisible(false);
    column->addWidget(m_noticeHolder);
    m_pages = new QStackedLayout;
    column->addLayout(m_pages, 1);
    m_pages->addWidget(m_itemPage);
    m_pages->addWidget(m_contextPage);
    m_pages->addWidget(m_mediaPage);
    m_pages->addWidget(m_notFoundHolder);

    auto *columns = new QHBoxLayout(backdrop);
    columns->setContentsMargins(int(paddingX), int(paddingY), int(paddingX), int(paddingY));
    columns->setSpacing(int(columnSpacing));
    columns->addWidget(m_sidebar, 0);
    columns->addWidget(pageColumn, 1);
    m_sidebar->resize(int(sidebarIdealWidth), m_sidebar->height());

    m_itemPage->scaffold().setOnRecoverStore([this] { m_controller.recoverStore(); });
    // A page's list scrolled near its end asks for its next rows.
    for (QWidget *page : {static_cast<QWidget *>(m_itemPage), static_cast<QWidget *>(m_contextPage),
                          static_cast<QWidget *>(m_mediaPage)}) {
        for (QListView *list : page->findChildren<QListView *>()) {
            QScrollBar *bar = list->verticalScrollBar();
            connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
                if (bar->maximum() > 0 && value >= bar->maximum() - bar->pageStep())
                    m_controller.showMore();
            });
        }
    }
    connect(&m_controller, &DashboardController::changed, this, &DashboardRootView::refresh);
    // What a search found is shown as the list itself: said to a reader, where the keyboard is.
    connect(&m_controller, &DashboardController::searchOutcomeDue, this, [this](qsizetype matches, bool more) {
        AccessibleControls::announce(this, searchOutcomeSentence(matches, more));
    });
    refresh();
}

QString DashboardRootView::searchOutcomeSentence(qsizetype matches, bool more)
{
    if (matches == 0)
        return DashboardTr::tr("No matches");
    return more ? DashboardTr::tr("More than %Ln matches", nullptr, int(matches))
                : DashboardTr::tr("%Ln matches", nullptr, int(matches));
}

DashboardSearchView &DashboardRootView::searchField()
{
    return m_sidebar->searchField();
}

QWidget *DashboardRootView::currentPageWidget() const
{
    return m_pages->currentWidget();
}

void DashboardRootView::refresh()
{
    DashboardPage page = m_controller.takeCurrentPage();
    const bool pageChanged = page.kind != m_page.kind || page.context != m_page.context;
    const std::optional<QString> &selectedItemId = m_controller.selectedItemId();
    // The sidebar's thousand rows are built again only when they may have changed (not for a click
    // on a card, nor a search typed).
    std::optional<std::vector<DashboardSidebarRow>> sidebarRows;
    if (!m_sidebarVersion || *m_sidebarVersion != m_controller.sidebarVersion()) {
        m_sidebarVersion = m_controller.sidebarVersion();
        sidebarRows = m_controller.takeSidebarRows();
    }
    m_sidebar->apply({std::move(sidebarRows), m_controller.globalSearchQuery()});
    // Hidden, the line takes no room: the page sits where it always did.
    m_notice->apply(m_controller.notice());
    m_noticeHolder->setVisible(m_controller.notice().has_value());
    // The page the keyboard is in may be replaced (a context whose last item went): the keyboard
    // goes to the sidebar's row of the page shown instead, never to the page left or its frame.
    QWidget *shownBefore = m_pages->currentWidget();
    const QWidget *focus = QApplication::focusWidget();
    const bool keyboardInPage = focus && shownBefore && (focus == shownBefore || shownBefore->isAncestorOf(focus));
    switch (page.kind) {
    case DashboardPageKind::allMemory:
    case DashboardPageKind::tasks:
    case DashboardPageKind::links: {
        // The page is lent to the view and taken back: its rows are not copied.
        DashboardItemPageView::Props props{std::move(page), selectedItemId, m_controller.offersStoreRecovery()};
        m_itemPage->apply(props);
        page = std::move(props.page);
        if (pageChanged)
            m_itemPage->list().scrollToTop();
        m_pages->setCurrentWidget(m_itemPage);
        break;
    }
    case DashboardPageKind::context: {
        DashboardContextPageView::Props props{std::move(page), selectedItemId, m_controller.contextSearchQuery(),
                                              m_controller.contextFilter()};
        m_contextPage->apply(props);
        page = std::move(props.page);
        if (pageChanged)
            m_contextPage->content().list().scrollToTop();
        m_pages->setCurrentWidget(m_contextPage);
        break;
    }
    case DashboardPageKind::media:
        if (pageChanged)
            m_mediaPage->startShowing();
        m_mediaPage->apply({page, selectedItemId, m_controller.isVerboseLoggingEnabled()});
        m_pages->setCurrentWidget(m_mediaPage);
        break;
    case DashboardPageKind::contextNotFound:
        m_notFound->apply(*page.emptyState);
        m_pages->setCurrentWidget(m_notFoundHolder);
        break;
    }
    if (keyboardInPage && m_pages->currentWidget() != shownBefore) {
        const QWidget *now = QApplication::focusWidget();
        if (!now || !now->isVisible() || !(now->focusPolicy() & Qt::TabFocus))
            KeyboardNavigation::focusByKeyboard(&m_sidebar->list());
    }
    m_page = std::move(page);
}

void DashboardRootView::startPagesAfresh()
{
    m_mediaPage->startShowing();
    m_contextPage->header().closeRenaming();
    refresh();
}

void DashboardRootView::focusSearch()
{
    m_sidebar->searchField().focusField();
}

} // namespace tallowmark

#include "moc_DashboardRootView.cpp"
