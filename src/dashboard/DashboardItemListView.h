#pragma once

#include "dashboard/DashboardItemAction.h"
#include "dashboard/DashboardItemCardPainter.h"
#include "dashboard/DashboardItemListModel.h"
#include "dashboard/DashboardPage.h"

#include <QListView>
#include <QPointer>

#include <functional>
#include <optional>

class QMenu;

namespace tallowmark {

class InlineEditField;

class ImageCache;

// A page's item list: titled sections of item cards in one scrolling list that builds nothing per
// row; a painting delegate draws only the rows in view. Every control of a card, the card's menu
// and its context menu report one action with the card's item; the list changes nothing itself.
// By keyboard: the arrows (and Home, End, Page Up, Page Down) move to a card and select it, the
// keys of keyForAction() do the item's actions (Delete asks first), and the Menu key opens the
// card's menu, which shows those keys.
class DashboardItemListView final : public QListView {
    Q_OBJECT

public:
    struct Props {
        std::vector<DashboardItemSection> sections;
        bool showsContext = true;
        std::optional<QString> selectedItemId;
    };
    struct Callbacks {
        std::function<void(DashboardItemAction, const DashboardItem &)> onAction;
        // Read each time a menu is built: developer mode offers the context key.
        std::function<bool()> isVerboseLoggingEnabled;
        // Stores a note's or task's text edited in place; without it, Edit only selects.
        std::function<void(const DashboardItem &, const QString &)> onUpdate;
    };

    DashboardItemListView(ImageCache &images, Callbacks callbacks, QWidget *parent = nullptr);
    ~DashboardItemListView() override;

    void apply(const Props &props) { apply(props.sections, props.showsContext, props.selectedItemId); }
    // The same without a copy of the sections.
    void apply(const std::vector<DashboardItemSection> &sections, bool showsContext,
               const std::optional<QString> &selectedItemId, const DashboardBuiltListRows &built = {});

    DashboardItemListModel &listModel() { return m_model; }
    // The body of the card in the row, in the list's viewport.
    QRectF cardBody(int row) const;
    QRectF editorArea(int row) const;
    // The menu of the card in the row, as it opens (tests drive it).
    std::unique_ptr<QMenu> makeMenu(int row);
    // The editor open on a card (Edit, Return or F2 on a note or task), if any.
    InlineEditField *editor() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    class Delegate;
    friend class Delegate;

    struct Press {
        int row;
        DashboardCardHit hit;
    };

    std::optional<Press> pressAt(const QPoint &point) const;
    // The card row under a point of the viewport, or -1.
    int hoveredRowAt(const QPoint &point) const;
    void setHoveredRow(int row);
    void openMenu(int row, const QPoint &globalPosition, bool fromKeyboard = false);
    void updateRow(int row);
    // The card the keyboard is on: the one moved to, else the selected one, else the first.
    int keyboardRow() const;
    void moveKeyboardTo(int row);
    void run(DashboardItemAction action, const DashboardItem &item);
    bool editsInPlace(const DashboardItem &item) const;
    void startEditing(const DashboardItem &item);
    void stopEditing(bool commit);
    void placeEditor();

    ImageCache &m_images;
    Callbacks m_callbacks;
    DashboardItemListModel m_model;
    Delegate *m_delegate;
    int m_hoveredRow = -1;
    std::optional<Press> m_pressed;
    std::optional<QString> m_selectedItemId;
    QString m_keyboardItemId;
    QPointer<InlineEditField> m_editor;
    QString m_editingItemId;
};

} // namespace tallowmark
