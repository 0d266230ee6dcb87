#pragma once

#include "dashboard/DashboardItemListView.h"
#include "dashboard/DashboardPage.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace tallowmark {

class DashboardEmptyStateView;
class ImageCache;

// What a page shows under its header: the item list of its sections, or its empty-state panel at
// the top when it has nothing to list.
class DashboardItemContentView final : public QWidget {
    Q_OBJECT

public:
    DashboardItemContentView(ImageCache &images, DashboardItemListView::Callbacks callbacks, QWidget *parent = nullptr);

    void apply(const DashboardPage &page, const std::optional<QString> &selectedItemId);

    DashboardItemListView &list() { return *m_list; }
    // Where the keyboard goes when the list it is on empties (its last card archived); without
    // one, the control before the list.
    void setFocusWhenEmpty(QWidget *control) { m_focusWhenEmpty = control; }
    DashboardEmptyStateView &emptyState() { return *m_emptyState; }
    bool showsEmptyState() const;

private:
    DashboardItemListView *m_list;
    DashboardEmptyStateView *m_emptyState;
    QStackedLayout *m_stack;
    QPointer<QWidget> m_focusWhenEmpty;
};

// The widget at the top of a holder that gives it only its own height.
QWidget *topAligned(QWidget *widget);

} // namespace tallowmark
