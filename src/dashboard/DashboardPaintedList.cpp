#include "dashboard/DashboardPaintedList.h"

#include "dashboard/DashboardTr.h"
#include "views/ConfirmationSheet.h"
#include "views/ItemRowText.h"
#include "views/KeyboardNavigation.h"
#include "views/ScrollBarStyle.h"

#include <QListView>
#include <QPointer>
#include <QScrollBar>

namespace tallowmark::DashboardPaintedList {

void setUp(QListView &list, QAbstractItemModel &model, QAbstractItemDelegate &delegate, int scrollStep)
{
    list.setModel(&model);
    list.setItemDelegate(&delegate);
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.verticalScrollBar()->setSingleStep(scrollStep);
    list.setFrameShape(QFrame::NoFrame);
    list.setMouseTracking(true);
    list.setFocusPolicy(Qt::TabFocus);
    KeyboardNavigation::markRingsItself(&list);
    list.setUniformItemSizes(false);
    list.viewport()->setAutoFillBackground(false);
    QPalette palette = list.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    list.setPalette(palette);
    // A list longer than its room shows a thin bar at its edge, so the cut row is no surprise.
    ScrollBarStyle::overlay(list);
}

int rowForKey(int key, int row, int rowCount, int pageRows, const std::function<bool(int)> &pickable)
{
    const auto first = [&](int from, int step) {
        for (int each = from; each >= 0 && each < rowCount; each += step) {
            if (pickable(each))
                return each;
        }
        return -1;
    };
    const auto orStay = [row](int found) { return found >= 0 ? found : row; };
    switch (key) {
    case Qt::Key_Up: return row < 0 ? first(0, 1) : orStay(first(row - 1, -1));
    case Qt::Key_Down: return row < 0 ? first(0, 1) : orStay(first(row + 1, 1));
    case Qt::Key_Home: return orStay(first(0, 1));
    case Qt::Key_End: return orStay(first(rowCount - 1, -1));
    case Qt::Key_PageUp: {
        const int found = first(std::max(row - std::max(pageRows, 1), 0), 1);
        return found >= 0 && (row < 0 || found <= row) ? found : orStay(first(0, 1));
    }
    case Qt::Key_PageDown: {
        const int found = first(std::min(row + std::max(pageRows, 1), rowCount - 1), -1);
        return found >= 0 && found >= row ? found : orStay(first(rowCount - 1, -1));
    }
    default: return -1;
    }
}

void askToArchive(QWidget &list, NoteType type, const QString &itemText, std::function<void()> archive)
{
    ConfirmationSheet::ask(list.window(), {ItemRowText::archiveQuestion(type), itemText.left(200), DashboardTr::tr("Archive")},
                           [view = QPointer<QWidget>(&list), archive = std::move(archive)](bool yes) {
                               if (yes && view && archive)
                                   archive();
                           });
}

} // namespace tallowmark::DashboardPaintedList
