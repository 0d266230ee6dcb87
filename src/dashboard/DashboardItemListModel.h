#pragma once

#include "dashboard/DashboardItemCard.h"
#include "dashboard/DashboardPage.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace tallowmark {

// The rows of a page's item list: before each section that has items, a heading row, then one card
// row per item. A new page changes only the rows that differ, so scrolling, hover and the rows in
// view survive a reload.
class DashboardItemListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    struct Row {
        // A heading row has no item; its text is the section title.
        std::optional<DashboardItem> item;
        QString heading;
        DashboardCard card;

        bool isHeading() const { return !item.has_value(); }
        bool operator==(const Row &) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    void setSections(const std::vector<DashboardItemSection> &sections, bool showsContext,
                     const std::optional<QString> &selectedItemId);

    int rowCount(const QModelIndex &parent = {}) const override;
    // Display: the heading or the card's main line.
    QVariant data(const QModelIndex &index, int role) const override;

    const Row *row(int index) const;
    const Row *row(const QModelIndex &index) const { return row(index.row()); }
    // The first row of the item, or -1.
    int rowOfItem(const QString &itemId) const;

private:
    static QString key(const Row &row);
    void replaceRows(std::vector<Row> rows);

    std::vector<Row> m_rows;
};

} // namespace tallowmark
