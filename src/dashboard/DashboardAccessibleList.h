#pragma once

#include <QPoint>
#include <QRect>
#include <QVariant>

#include <functional>
#include <optional>

class QListView;
class QWidget;

namespace tallowmark {

// A painted list as a screen reader reads it. Qt reads every row of a list view as an item to act
// on; the dashboard's lists also hold section headings and hints, and mark the row shown by their
// own data rather than Qt's selection. Their models answer the roles below and describe() reads
// the rows by them: a heading as a heading and a hint as text (neither focusable nor actionable),
// every other row as a list item that can be pressed, selected while its data says so, focused
// while the keyboard is on it.
namespace DashboardAccessibleList {

// The row's QAccessible::Role as an int: Heading, StaticText or (when absent) ListItem.
inline constexpr int rowRole = Qt::UserRole + 1;
// bool: the row of the page or item shown.
inline constexpr int selectedRole = Qt::UserRole + 2;
// Qt::CheckState as an int, for a row that is done or open (a task): read as checkable, checked
// while done. Not Qt's own check role, which item delegates would draw as a box.
inline constexpr int checkedRole = Qt::UserRole + 3;

struct Rows {
    // Acts on the row as a click on it does.
    std::function<void(int row)> press;
    // The row the keyboard is on while the list has focus, or -1.
    std::function<int()> keyboardRow;

    // A list that paints several entries side by side on one model row (a line of cards) is read
    // entry by entry: then "row" above means an entry, and these tell the entries.
    struct Entries {
        std::function<int()> count;
        // The entry's data by the roles above and Qt's accessible and display roles.
        std::function<QVariant(int entry, int role)> data;
        // Where the entry is painted, in the viewport.
        std::function<QRect(int entry)> rect;
        // The entry at a point of the viewport, or -1.
        std::function<int(const QPoint &point)> at;
        // The model row the entry is painted on.
        std::function<int(int entry)> modelRow;
    };
    std::optional<Entries> entries;
};

void describe(QListView &list, Rows rows);

// Tells a screen reader the keyboard moved to another row of the focused list.
void keyboardMoved(QListView &list);

// A widget made and filled just now, about to take the keyboard (an editor opened over a row), is
// told as a new object when it takes it: what it told before (its text set, its caret placed) is
// dropped with the description it was told about.
void aboutToTakeFocus(QWidget &widget);

} // namespace DashboardAccessibleList

} // namespace tallowmark
