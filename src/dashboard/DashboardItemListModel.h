#pragma once

#include "dashboard/DashboardItemCard.h"
#include "dashboard/DashboardPage.h"
#include "dashboard/DashboardRowsModel.h"

#include <optional>
#include <vector>

namespace tallowmark {

struct DashboardItemListRow {
    // A heading row has no item; its text is the section title.
    std::optional<DashboardItem> item;
    QString heading;
    DashboardCard card;

    bool isHeading() const { return !item.has_value(); }
    bool operator==(const DashboardItemListRow &) const = default;
};

// A page's list rows built for how its cards show their context and which card is selected.
struct DashboardItemListRows {
    std::vector<DashboardItemListRow> rows;
    bool showsContext = true;
    std::optional<QString> selectedItemId;
    // Taken by a list: its rows are gone.
    bool taken = false;
};

// The rows of a page's item list: before each section that has items, a heading row, then one card
// row per item. A new page changes only the rows that differ.
class DashboardItemListModel final : public DashboardRowsModel<DashboardItemListRow> {
    Q_OBJECT

public:
    using Row = DashboardItemListRow;
    using DashboardRowsModel::DashboardRowsModel;

    // `built`, when it holds the sections' rows built for the same context showing and selected
    // item, is taken (emptied) instead of building them again.
    void setSections(const std::vector<DashboardItemSection> &sections, bool showsContext,
                     const std::optional<QString> &selectedItemId, const DashboardBuiltListRows &built = {});
    // The rows of the sections, as setSections builds them.
    static std::vector<Row> rowsOf(const std::vector<DashboardItemSection> &sections, bool showsContext,
                                   const std::optional<QString> &selectedItemId);

    // Display: the heading or the card's main line.
    QVariant data(const QModelIndex &index, int role) const override;

    // The first row of the item, or -1.
    int rowOfItem(const QString &itemId) const;

protected:
    QString key(const Row &row) const override;
};

} // namespace tallowmark
