#pragma once

#include "dashboard/DashboardRowsModel.h"
#include "dashboard/DashboardSidebarRows.h"

#include <QListView>

#include <functional>
#include <memory>

class QMenu;

namespace tallowmark {

class DashboardContextIcons;

class DashboardSidebarListModel final : public DashboardRowsModel<DashboardSidebarRow> {
    Q_OBJECT

public:
    using DashboardRowsModel::DashboardRowsModel;

    void setRows(std::vector<DashboardSidebarRow> rows) { replaceRows(std::move(rows)); }
    // Display: the row's title.
    QVariant data(const QModelIndex &index, int role) const override;
    // The row that leads to the selection, or -1.
    int rowOf(const DashboardSidebarSelection &target) const;

protected:
    QString key(const DashboardSidebarRow &row) const override;
};

// The sidebar's scrolling column: the four utility rows, the contexts under their headings and the
// hint, in one list that paints only the rows in view, so a thousand contexts cost what a screenful
// does. Picking a row reports where it leads; a context row's menu copies its name or website. By
// keyboard the arrows (and Home, End, Page Up, Page Down) pick the next row at once, as a page
// switcher does, and the Menu key opens the focused context row's menu.
class DashboardSidebarListView final : public QListView {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const DashboardSidebarSelection &)> onSelect;
        // The one entry of a context row's menu.
        std::function<void(const ContextRecord &)> onCopyContext;
    };

    DashboardSidebarListView(DashboardContextIcons &icons, Callbacks callbacks, QWidget *parent = nullptr);
    ~DashboardSidebarListView() override;

    void apply(std::vector<DashboardSidebarRow> rows);

    DashboardSidebarListModel &listModel() { return m_model; }
    // The drawn part of the row (without the gap after it), in the viewport.
    QRectF rowBody(int row) const;
    // The menu of the row as it opens (tests drive it); none for rows without one.
    std::unique_ptr<QMenu> makeMenu(int row);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    class Delegate;
    friend class Delegate;

    // The pickable row under a point of the viewport, or -1.
    int pickableRowAt(const QPoint &point) const;
    void setHoveredRow(int row);
    void updateRow(int row);
    void updateContextRows();
    // The selected row, else the first pickable one; -1 when there is none.
    int keyboardRow() const;
    void pick(int row);

    DashboardContextIcons &m_icons;
    Callbacks m_callbacks;
    DashboardSidebarListModel m_model;
    Delegate *m_delegate;
    int m_hoveredRow = -1;
    int m_pressedRow = -1;
};

} // namespace tallowmark
