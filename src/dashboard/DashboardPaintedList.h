#pragma once

#include "store/NoteType.h"

#include <QString>

#include <functional>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QListView;
class QWidget;

namespace tallowmark {

// What the dashboard's painted lists (the item list, the sidebar, the media grid) share: their rows
// come from a model and are drawn by a delegate; the list selects nothing itself, scrolls by pixels
// with a thin overlaid bar while it overflows and no frame, follows the pointer for hover, is one stop of the Tab
// chain (a click leaves the focus where it was; the list rings its own focused row), and lets the
// page's backdrop show through.
namespace DashboardPaintedList {

void setUp(QListView &list, QAbstractItemModel &model, QAbstractItemDelegate &delegate, int scrollStep);

// The row a key moves to among the rows for which pickable holds, from row (-1: none yet);
// row itself when the key moves nowhere, -1 when the key is not one that moves.
int rowForKey(int key, int row, int rowCount, int pageRows, const std::function<bool(int)> &pickable);

// Archiving by keyboard (Delete is easy to hit) asks first, in the list's window; archive runs on yes
// while the list still stands.
void askToArchive(QWidget &list, NoteType type, const QString &itemText, std::function<void()> archive);

} // namespace DashboardPaintedList

} // namespace tallowmark
