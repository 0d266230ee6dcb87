#include "dashboard/DashboardPaintedList.h"

#include <QListView>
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
    list.setFocusPolicy(Qt::NoFocus);
    list.setUniformItemSizes(false);
    list.viewport()->setAutoFillBackground(false);
    QPalette palette = list.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    list.setPalette(palette);
}

} // namespace tallowmark::DashboardPaintedList
