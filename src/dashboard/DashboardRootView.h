#pragma once

#include "dashboard/DashboardPage.h"

#include <QWidget>

#include <functional>

class QStackedLayout;

namespace tallowmark {

class DashboardController;
class DashboardEmptyStateView;
class DashboardItemPageView;
class DashboardSearchView;
class ImageCache;

// The dashboard window's content: the window backdrop, the left column with the global search and
// the page column, which shows the page of the controller's current state and follows every
// change of it. Actions go to the controller; the view keeps no state of its own.
class DashboardRootView final : public QWidget {
    Q_OBJECT

public:
    DashboardRootView(DashboardController &controller, ImageCache &images, std::function<void()> onShowSettings,
                      QWidget *parent = nullptr);

    // Draws the controller's state again; called on every change it reports.
    void refresh();
    // Ctrl+F: the keyboard goes to the global search.
    void focusSearch();

    DashboardSearchView &searchField() { return *m_search; }
    DashboardItemPageView &itemPage() { return *m_itemPage; }
    // The page drawn now.
    const DashboardPage &page() const { return m_page; }

private:
    DashboardController &m_controller;
    std::function<void()> m_onShowSettings;
    DashboardSearchView *m_search;
    DashboardItemPageView *m_itemPage;
    DashboardEmptyStateView *m_notFound;
    QWidget *m_unbuiltPage;
    QStackedLayout *m_pages;
    DashboardPage m_page;
};

} // namespace tallowmark
