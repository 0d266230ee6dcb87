#include "views/RowListKeys.h"

#include "views/KeyboardNavigation.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace tallowmark {

RowListKeys::RowListKeys(QScrollArea &scrollArea, std::function<QList<QWidget *>()> rows)
    : QObject(&scrollArea)
    , m_scrollArea(scrollArea)
    , m_rows(std::move(rows))
{
    // The rows are the stops, not the scrolling frame around them.
    m_scrollArea.setFocusPolicy(Qt::NoFocus);
}

int RowListKeys::target(int key, int index, int count, int page)
{
    if (count <= 0)
        return -1;
    const int last = count - 1;
    switch (key) {
    case Qt::Key_Up: return std::max(index - 1, 0);
    case Qt::Key_Down: return std::min(index + 1, last);
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return last;
    case Qt::Key_PageUp: return std::max(index - std::max(page, 1), 0);
    case Qt::Key_PageDown: return std::min(index + std::max(page, 1), last);
    default: return -1;
    }
}

void RowListKeys::refresh()
{
    const QList<QWidget *> rows = m_rows();
    for (QWidget *row : rows) {
        QPointer<QWidget> &watched = m_watched[row];
        if (!watched) {
            watched = row;
            row->installEventFilter(this);
        }
    }
    if (m_watched.size() > 2 * rows.size())
        m_watched.removeIf([](const auto &entry) { return entry.value().isNull(); });
    m_known.clear();
    for (QWidget *row : rows)
        m_known.append(row);
    QWidget *stop = m_tabStop && rows.contains(m_tabStop.data()) ? m_tabStop.data() : nullptr;
    if (!stop) {
        const auto focused = std::find_if(rows.begin(), rows.end(), [](QWidget *row) { return row->hasFocus(); });
        stop = focused != rows.end() ? *focused : rows.value(0);
    }
    makeTabStop(stop);
}

void RowListKeys::moveFocusOffGoingRows(const QList<QWidget *> &going)
{
    const auto focused = std::find_if(going.begin(), going.end(), [](const QWidget *row) { return row->hasFocus(); });
    if (focused == going.end())
        return;
    const bool ringed = KeyboardNavigation::focusRingTarget() == *focused;
    const QList<QWidget *> rows = m_rows();
    const qsizetype was = std::find(m_known.begin(), m_known.end(), *focused) - m_known.begin();
    QWidget *next = nullptr;
    for (qsizetype index = was + 1; index < m_known.size() && !next; ++index) {
        if (m_known[index] && rows.contains(m_known[index].data()))
            next = m_known[index];
    }
    for (qsizetype index = std::min(was, m_known.size()) - 1; index >= 0 && !next; --index) {
        if (m_known[index] && rows.contains(m_known[index].data()))
            next = m_known[index];
    }
    if (!next)
        next = rows.isEmpty() ? m_fallback.data() : rows.first();
    if (!next)
        return;
    if (rows.contains(next)) {
        makeTabStop(next);
        reveal(next);
    }
    if (ringed)
        KeyboardNavigation::focusByKeyboard(next);
    else
        next->setFocus(Qt::OtherFocusReason);
}

void RowListKeys::reveal(QWidget *row)
{
    // A list may hide the rows out of view; scrolled to, the row is shown, whoever shows it.
    m_scrollArea.ensureWidgetVisible(row, 0, 0);
    if (row->isHidden())
        row->show();
}

void RowListKeys::makeTabStop(QWidget *row)
{
    m_tabStop = row;
    for (QWidget *each : m_rows())
        each->setFocusPolicy(each == row ? Qt::TabFocus : Qt::NoFocus);
    if (!row)
        return;
    // Rows are made after the controls below the list: the stop is put where the list stands in
    // the Tab order. Qt orders only focusable widgets, so the frame is one for the moment.
    const Qt::FocusPolicy framePolicy = m_scrollArea.focusPolicy();
    m_scrollArea.setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(&m_scrollArea, row);
    m_scrollArea.setFocusPolicy(framePolicy);
}

bool RowListKeys::eventFilter(QObject *watched, QEvent *event)
{
    auto *row = qobject_cast<QWidget *>(watched);
    if (!row)
        return false;
    if (event->type() == QEvent::FocusIn) {
        if (m_tabStop != row)
            makeTabStop(row);
        // However the focus came (a reader, the program), a hidden row is scrolled to and shown.
        reveal(row);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const QList<QWidget *> rows = m_rows();
    const int index = int(rows.indexOf(row));
    if (index < 0)
        return false;
    // A page: as many rows as the view holds, at the focused row's height.
    const int page = row->height() > 0 ? m_scrollArea.viewport()->height() / row->height() : 1;
    const int next = target(key->key(), index, int(rows.size()), page);
    if (next < 0)
        return false;
    if (next != index) {
        reveal(rows[next]);
        KeyboardNavigation::focusByKeyboard(rows[next]);
    }
    return true;
}

} // namespace tallowmark

#include "moc_RowListKeys.cpp"
