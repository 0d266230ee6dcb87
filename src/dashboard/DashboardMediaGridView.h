#pragma once

#include "dashboard/DashboardItemAction.h"
#include "dashboard/DashboardMediaPage.h"
#include "dashboard/DashboardRowsModel.h"

#include <QListView>

#include <functional>
#include <memory>

class QMenu;

namespace tallowmark {

class ImageCache;

// One line of the media grid: the cards that stand side by side.
struct DashboardMediaGridRow {
    std::vector<DashboardItem> items;
    // The selected card's id when it is in this line.
    QString selectedItemId;

    bool operator==(const DashboardMediaGridRow &) const = default;
};

class DashboardMediaGridModel final : public DashboardRowsModel<DashboardMediaGridRow> {
    Q_OBJECT

public:
    using DashboardRowsModel::DashboardRowsModel;

    // The items in lines of the given number of cards.
    void setItems(const std::vector<DashboardItem> &items, const QString &selectedItemId, int columns);
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString key(const DashboardMediaGridRow &row) const override;
};

// The grid of the Media page: as many columns of image cards as the width holds, in a list of lines
// that paints only the lines in view; thumbnails come from the image cache, decoded off the main
// thread and bounded in memory, so a library of thousands of images costs what a screenful does.
// A click selects a card; its context menu copies, reveals, pins or archives the image.
class DashboardMediaGridView final : public QListView {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(DashboardItemAction, const DashboardItem &)> onAction;
    };

    DashboardMediaGridView(ImageCache &images, Callbacks callbacks, QWidget *parent = nullptr);
    ~DashboardMediaGridView() override;

    void apply(const std::vector<DashboardItem> &items, const QString &selectedItemId);

    DashboardMediaGridModel &gridModel() { return m_model; }
    int columns() const { return m_layout.columns; }
    // The card of the item in the viewport; empty when the item is not in the grid.
    QRectF cardRect(const QString &itemId) const;
    // The card's context menu as it opens (tests drive it).
    std::unique_ptr<QMenu> makeMenu(const DashboardItem &item);

    // Every card is this tall.
    static double cardHeight();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    class Delegate;
    friend class Delegate;

    // The item whose card is under a point of the viewport.
    const DashboardItem *itemAt(const QPoint &point) const;
    // The same card by its place in the grid, or -1.
    int cardIndexAt(const QPoint &point) const;
    // The card at that place in the grid, in the viewport.
    QRectF cardRectAt(int index) const;
    // What a screen reader reads of the card at that place.
    QVariant cardData(int index, int role) const;
    void rebuildRows();
    // The card the keyboard is on: the one moved to, else the selected one, else the first; -1 in
    // an empty grid.
    int keyboardIndex() const;
    void moveKeyboardTo(int index);
    // An action from a key or the menu alike: Archive asks first.
    void run(DashboardItemAction action, const DashboardItem &item);

    ImageCache &m_images;
    Callbacks m_callbacks;
    DashboardMediaGridModel m_model;
    Delegate *m_delegate;
    std::vector<DashboardItem> m_items;
    QString m_selectedItemId;
    DashboardMediaPage::GridLayout m_layout;
    QString m_pressedItemId;
    QString m_keyboardItemId;
};

} // namespace tallowmark
