#pragma once

#include "dashboard/DashboardItemContentView.h"
#include "dashboard/DashboardItemListView.h"
#include "dashboard/DashboardPage.h"

#include <QWidget>

namespace tallowmark {

class DashboardContentScaffold;
class DashboardEmptyStateView;
class ImageCache;

// A page of the dashboard drawn from its page value: the scaffold with the title, the count line
// and the error band, over either the item list or the empty state. The All Memory, Tasks and
// Links pages are this view with their own page values.
class DashboardItemPageView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        DashboardPage page;
        std::optional<QString> selectedItemId;
        bool offersStoreRecovery = false;
    };

    DashboardItemPageView(ImageCache &images, DashboardItemListView::Callbacks callbacks, QWidget *parent = nullptr);

    void apply(const Props &props);

    DashboardContentScaffold &scaffold() { return *m_scaffold; }
    DashboardItemListView &list() { return m_content->list(); }
    DashboardEmptyStateView &emptyState() { return m_content->emptyState(); }
    bool showsEmptyState() const { return m_content->showsEmptyState(); }

private:
    DashboardContentScaffold *m_scaffold;
    DashboardItemContentView *m_content;
};

} // namespace tallowmark
