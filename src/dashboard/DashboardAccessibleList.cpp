#include "dashboard/DashboardAccessibleList.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QListView>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace tallowmark::DashboardAccessibleList {

namespace {

// The rows' descriptions of one list, made as a screen reader asks for them and dropped when the
// rows move: a description stands for a row number.
class RowDescriptions final : public QObject {
public:
    RowDescriptions(QListView &list, Rows rows)
        : QObject(&list)
        , m_list(list)
        , m_rows(std::move(rows))
    {
        QAbstractItemModel *model = list.model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &RowDescriptions::forget);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &RowDescriptions::forget);
        connect(model, &QAbstractItemModel::rowsMoved, this, &RowDescriptions::forget);
        connect(model, &QAbstractItemModel::modelReset, this, &RowDescriptions::forget);
        connect(model, &QAbstractItemModel::layoutChanged, this, &RowDescriptions::forget);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &first, const QModelIndex &last) { changed(first.row(), last.row()); });
        list.installEventFilter(this);
    }
    ~RowDescriptions() override
    {
        // The list is going: its rows are read as gone while their descriptions are dropped.
        m_closing = true;
        forget();
    }

    QListView &list() const { return m_list; }
    const Rows &rows() const { return m_rows; }
    int rowCount() const
    {
        if (m_closing || !m_list.model())
            return 0;
        return m_rows.entries ? m_rows.entries->count() : m_list.model()->rowCount();
    }
    QVariant data(int index, int role) const
    {
        return m_rows.entries ? m_rows.entries->data(index, role) : m_list.model()->index(index, 0).data(role);
    }
    // Where the row is, in the viewport.
    QRect rect(int index) const
    {
        return m_rows.entries ? m_rows.entries->rect(index) : m_list.visualRect(m_list.model()->index(index, 0));
    }
    int at(const QPoint &point) const
    {
        return m_rows.entries ? m_rows.entries->at(point) : m_list.indexAt(point).row();
    }
    QAccessibleInterface *row(int index);
    int indexOf(const QAccessibleInterface *described) const;
    QAccessibleInterface *existing(int index) const
    {
        return index >= 0 && index < int(m_ids.size()) && m_ids[std::size_t(index)]
                   ? QAccessible::accessibleInterface(m_ids[std::size_t(index)])
                   : nullptr;
    }
    // The row to announce when the keyboard moves, once each time it moves.
    bool keyboardMovedTo(int index) { return std::exchange(m_announcedRow, index) != index; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Coming back to the list tells its row again.
        if (watched == &m_list && event->type() == QEvent::FocusOut)
            m_announcedRow = -1;
        return false;
    }

private:
    void forget()
    {
        for (const QAccessible::Id id : m_ids) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
        m_ids.clear();
        m_announcedRow = -1;
    }
    void changed(int first, int last)
    {
        if (!QAccessible::isActive())
            return;
        for (int index = 0; index < int(m_ids.size()); ++index) {
            const int modelRow = m_rows.entries ? m_rows.entries->modelRow(index) : index;
            if (modelRow < first || modelRow > last)
                continue;
            if (QAccessibleInterface *described = existing(index)) {
                QAccessible::State selected;
                selected.selected = true;
                QAccessibleStateChangeEvent event(described, selected);
                QAccessible::updateAccessibility(&event);
            }
        }
    }

    QListView &m_list;
    Rows m_rows;
    std::vector<QAccessible::Id> m_ids;
    int m_announcedRow = -1;
    bool m_closing = false;
};

RowDescriptions *descriptionsOf(QObject *object)
{
    if (!object)
        return nullptr;
    for (QObject *child : object->children()) {
        if (auto *found = dynamic_cast<RowDescriptions *>(child))
            return found;
    }
    return nullptr;
}

QAccessible::Role roleOf(const QVariant &role)
{
    return role.isValid() ? QAccessible::Role(role.toInt()) : QAccessible::ListItem;
}

// One row: no widget of its own, so an interface of its own.
class RowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(RowDescriptions &descriptions, int row)
        : m_descriptions(&descriptions)
        , m_row(row)
    {
    }

    int row() const { return m_row; }
    bool belongsTo(const RowDescriptions *descriptions) const { return m_descriptions == descriptions; }

    bool isValid() const override { return m_descriptions && m_row < m_descriptions->rowCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return isValid() ? list().window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_descriptions ? QAccessible::queryAccessibleInterface(&list()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: {
            const QString name = data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description: return data(Qt::AccessibleDescriptionRole).toString();
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_descriptions->rect(m_row);
        return {list().viewport()->mapToGlobal(local.topLeft()), local.size()};
    }
    // A task is a list item that is checked or not: the reader counts the list by its list items.
    QAccessible::Role role() const override
    {
        return isValid() ? roleOf(data(rowRole)) : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invisible = true;
            return state;
        }
        state.invisible = !list().isVisible();
        state.offscreen = !list().viewport()->rect().intersects(m_descriptions->rect(m_row));
        if (isItem()) {
            state.selectable = true;
            state.focusable = true;
            state.selected = data(selectedRole).toBool();
            state.focused = list().hasFocus() && keyboardRow() == m_row;
            // A task: done or open, as a check box.
            if (const QVariant check = data(checkedRole); check.isValid()) {
                state.checkable = true;
                state.checked = check.toInt() == Qt::Checked;
            }
        }
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && isItem() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid() && isItem() && m_descriptions->rows().press)
            m_descriptions->rows().press(m_row);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool isItem() const { return role() == QAccessible::ListItem; }
    QListView &list() const { return m_descriptions->list(); }
    QVariant data(int role) const { return m_descriptions->data(m_row, role); }
    int keyboardRow() const
    {
        return m_descriptions->rows().keyboardRow ? m_descriptions->rows().keyboardRow() : -1;
    }

    QPointer<RowDescriptions> m_descriptions;
    int m_row;
};

QAccessibleInterface *RowDescriptions::row(int index)
{
    if (index < 0 || index >= rowCount())
        return nullptr;
    if (index >= int(m_ids.size()))
        m_ids.resize(std::size_t(index) + 1, 0);
    QAccessible::Id &id = m_ids[std::size_t(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new RowAccessible(*this, index));
    return QAccessible::accessibleInterface(id);
}

int RowDescriptions::indexOf(const QAccessibleInterface *described) const
{
    const auto *row = dynamic_cast<const RowAccessible *>(described);
    return row && row->belongsTo(this) && row->isValid() ? row->row() : -1;
}

// The rows, then the viewport while a widget stands on it (an editor over a row): the widget's
// parent is the viewport, which is found in the tree only so.
class ListAccessible final : public QAccessibleWidget {
public:
    explicit ListAccessible(QListView *list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }

    int childCount() const override
    {
        const RowDescriptions *rows = descriptions();
        return (rows ? rows->rowCount() : 0) + (viewportHoldsWidgets() ? 1 : 0);
    }
    QAccessibleInterface *child(int index) const override
    {
        RowDescriptions *rows = descriptions();
        const int rowCount = rows ? rows->rowCount() : 0;
        if (index == rowCount && viewportHoldsWidgets())
            return QAccessible::queryAccessibleInterface(list()->viewport());
        return rows ? rows->row(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const RowDescriptions *rows = descriptions();
        if (child && child->object() == list()->viewport())
            return viewportHoldsWidgets() ? (rows ? rows->rowCount() : 0) : -1;
        return rows ? rows->indexOf(child) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint point = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const QWidget *standing = list()->viewport()->childAt(point);
        if (standing && standing != list()->viewport())
            return QAccessible::queryAccessibleInterface(list()->viewport());
        const RowDescriptions *rows = descriptions();
        return rows ? child(rows->at(point)) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const RowDescriptions *rows = descriptions();
        if (!rows || !widget()->hasFocus() || !rows->rows().keyboardRow)
            return nullptr;
        return child(rows->rows().keyboardRow());
    }

private:
    RowDescriptions *descriptions() const { return descriptionsOf(widget()); }
    QListView *list() const { return static_cast<QListView *>(widget()); }
    bool viewportHoldsWidgets() const
    {
        for (QObject *child : list()->viewport()->children()) {
            if (auto *shown = qobject_cast<QWidget *>(child); shown && !shown->isWindow() && shown->isVisible())
                return true;
        }
        return false;
    }
};

// Nothing, held for a moment (aboutToTakeFocus).
class Placeholder final : public QAccessibleInterface {
public:
    bool isValid() const override { return false; }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface *describeList(const QString &, QObject *object)
{
    if (auto *list = qobject_cast<QListView *>(object); list && descriptionsOf(list))
        return new ListAccessible(list);
    return nullptr;
}

} // namespace

void describe(QListView &list, Rows rows)
{
    static const bool installed = [] {
        QAccessible::installFactory(&describeList);
        return true;
    }();
    Q_UNUSED(installed);
    new RowDescriptions(list, std::move(rows));
    // A screen reader may have asked about the list already: the description it got is dropped, so
    // that the next question gets this one.
    if (QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&list);
        described && !dynamic_cast<ListAccessible *>(described))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
}

void keyboardMoved(QListView &list)
{
    RowDescriptions *rows = descriptionsOf(&list);
    if (!rows || !list.hasFocus() || !rows->rows().keyboardRow || !QAccessible::isActive())
        return;
    const int row = rows->rows().keyboardRow();
    if (!rows->keyboardMovedTo(row))
        return;
    if (QAccessibleInterface *described = rows->row(row)) {
        QAccessibleEvent event(described, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void aboutToTakeFocus(QWidget &widget)
{
    // A reader reads its events late and asks for states as they are then: the text and caret
    // events of an editor filled before it took the keyboard read as "focused" already, so the
    // reader moves to it quietly and its focus event is no news (Orca says nothing). Dropped,
    // those events name an object that is gone, and the focus names a new one, which is told.
    QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&widget);
    if (!described)
        return;
    // Qt hands the number just freed out again at once: a placeholder holds the next one meanwhile,
    // so that the new description gets a number of its own.
    const QAccessible::Id placeholder = QAccessible::registerAccessibleInterface(new Placeholder);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
    QAccessible::queryAccessibleInterface(&widget);
    QAccessible::deleteAccessibleInterface(placeholder);
}

} // namespace tallowmark::DashboardAccessibleList
