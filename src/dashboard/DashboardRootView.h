#pragma once

#include "dashboard/DashboardPage.h"

#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace tallowmark {

class DashboardContextIcons;
class DashboardContextPageView;
class DashboardController;
class DashboardEmptyStateView;
class DashboardItemPageView;
class DashboardMediaPageView;
class DashboardNoticeBand;
class DashboardSearchView;
class DashboardSidebarView;
class ImageCache;

// The dashboard window's content: the window backdrop, the sidebar, and the page column, which
// shows the page of the controller's current state and follows every change of it. Actions go to
// the controller; the view keeps no state of its own.
class DashboardRootView final : public QWidget {
    Q_OBJECT

public:
    DashboardRootView(DashboardController &controller, ImageCache &images, DashboardContextIcons &contextIcons,
                      std::function<void()> onShowSettings, QWidget *parent = nullptr);

    // Draws the controller's state again; called on every change it reports.
    void refresh();
    // Ctrl+F: the keyboard goes to the global search.
    void focusSearch();
    // Every request to show the dashboard starts the pages' own state afresh: the media page's caption
    // draft is filled again and an open rename row closes.
    void startPagesAfresh();

    DashboardSidebarView &sidebar() { return *m_sidebar; }
    DashboardSearchView &searchField();
    DashboardItemPageView &itemPage() { return *m_itemPage; }
    DashboardContextPageView &contextPage() { return *m_contextPage; }
    DashboardMediaPageView &mediaPage() { return *m_mediaPage; }
    DashboardNoticeBand &noticeBand() { return *m_notice; }
    // The page drawn now.
    const DashboardPage &page() const { return m_page; }
    // What a screen reader is told a search found: "3 matches", "No matches".
    static QString searchOutcomeSentence(qsizetype matches, bool more);
    QWidget *currentPageWidget() const;

private:
    DashboardController &m_controller;
    std::function<void()> m_onShowSettings;
    DashboardSidebarView *m_sidebar;
    DashboardItemPageView *m_itemPage;
    DashboardContextPageView *m_contextPage;
    DashboardMediaPageView *m_mediaPage;
    DashboardEmptyStateView *m_notFound;
    DashboardNoticeBand *m_notice;
    QWidget *m_noticeHolder;
    QWidget *m_notFoundHolder;
    QStackedLayout *m_pages;
    DashboardPage m_page;
    // The controller's sidebar version of the rows shown.
    std::optional<quint64> m_sidebarVersion;
};

} // namespace tallowmark
