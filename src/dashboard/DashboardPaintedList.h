#pragma once

class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;

namespace tallowmark {

// What the dashboard's painted lists (the item list, the sidebar, the media grid) share: their rows
// come from a model and are drawn by a delegate; the list selects nothing itself, scrolls by pixels
// without showing scroll bars or a frame, follows the pointer for hover, takes no keyboard focus,
// and lets the page's backdrop show through.
namespace DashboardPaintedList {

void setUp(QListView &list, QAbstractItemModel &model, QAbstractItemDelegate &delegate, int scrollStep);

} // namespace DashboardPaintedList

} // namespace tallowmark
