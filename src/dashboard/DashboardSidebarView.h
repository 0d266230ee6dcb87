#pragma once

#include "dashboard/DashboardSidebarListView.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace tallowmark {

class DashboardContextIcons;
class DashboardSearchView;

// The dashboard's left column: the logo with the settings button, the global search field, and the
// scrolling rows of pages and contexts. It keeps no state: its owner hands it the rows and the search
// text and hears what the user picks, types and copies.
class DashboardSidebarView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        // None: the rows shown stay.
        std::optional<std::vector<DashboardSidebarRow>> rows;
        QString searchQuery;
    };
    struct Callbacks {
        // Picking a row and a context row's menu.
        DashboardSidebarListView::Callbacks rows;
        std::function<void(const QString &)> onSearchQueryChanged;
        std::function<void()> onShowSettings;
    };

    DashboardSidebarView(DashboardContextIcons &icons, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);

    DashboardSearchView &searchField() { return *m_search; }
    DashboardSidebarListView &list() { return *m_list; }
    QAbstractButton &settingsButton() { return *m_settings; }

private:
    Callbacks m_callbacks;
    DashboardSearchView *m_search;
    DashboardSidebarListView *m_list;
    QAbstractButton *m_settings;
};

} // namespace tallowmark
