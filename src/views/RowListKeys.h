#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QScrollArea;
class QWidget;

namespace tallowmark {

// The keyboard of a list made of row widgets (the card's rows, the expanded card's item cards),
// as desktop lists behave: the list is one stop of the Tab chain (the row last visited, else the
// first), the arrows, Home, End, Page Up and Page Down move between the rows, and the row reached
// is scrolled into view. What a row does with Return, Space or Delete is the row's own business.
class RowListKeys final : public QObject {
    Q_OBJECT

public:
    // rows: the rows in order, as shown now.
    RowListKeys(QScrollArea &scrollArea, std::function<QList<QWidget *>()> rows);

    // After the rows changed: each new row is watched, and exactly one row is a Tab stop.
    void refresh();
    // Before rows that left the list (already out of `rows`) are hidden or deleted: if one has the
    // focus, it goes to the row that followed it, else the one before it, else the fallback, with
    // the ring if the going row had it.
    void moveFocusOffGoingRows(const QList<QWidget *> &going);
    // Where the focus goes when the last row leaves (the composer).
    void setFallback(QWidget *fallback) { m_fallback = fallback; }

    // The row a key moves to from the row at index, of count rows; index itself when the key moves
    // nowhere, -1 when the key is none of the list's.
    static int target(int key, int index, int count, int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeTabStop(QWidget *row);
    // Scrolls a row about to take the focus into view and shows it.
    void reveal(QWidget *row);

    QScrollArea &m_scrollArea;
    std::function<QList<QWidget *>()> m_rows;
    QPointer<QWidget> m_tabStop;
    QPointer<QWidget> m_fallback;
    // The rows watched so far, by address; a row deleted leaves a null pointer behind, so that a new
    // row made at its address is watched too.
    QHash<const QWidget *, QPointer<QWidget>> m_watched;
    // The rows as they stood at the last refresh, to find the neighbours of a row that left.
    QList<QPointer<QWidget>> m_known;
};

} // namespace tallowmark
