#include "dashboard/DashboardItemListModel.h"

#include <algorithm>

namespace tallowmark {

void DashboardItemListModel::setSections(const std::vector<DashboardItemSection> &sections, bool showsContext,
                                         const std::optional<QString> &selectedItemId)
{
    std::vector<Row> rows;
    for (const DashboardItemSection &section : sections) {
        if (section.items.empty())
            continue;
        rows.push_back({std::nullopt, section.title, {}});
        for (const DashboardItem &item : section.items)
            rows.push_back({item, {}, makeCard(item, showsContext, selectedItemId == item.id())});
    }
    replaceRows(std::move(rows));
}

int DashboardItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant DashboardItemListModel::data(const QModelIndex &index, int role) const
{
    const Row *found = row(index);
    if (!found || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return found->isHeading() ? found->heading : found->card.primaryText;
}

const DashboardItemListModel::Row *DashboardItemListModel::row(int index) const
{
    return index >= 0 && index < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

int DashboardItemListModel::rowOfItem(const QString &itemId) const
{
    const auto found = std::ranges::find_if(m_rows, [&](const Row &row) { return row.item && row.item->id() == itemId; });
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

QString DashboardItemListModel::key(const Row &row)
{
    return row.isHeading() ? QStringLiteral("heading:") + row.heading : QStringLiteral("item:") + row.item->id();
}

void DashboardItemListModel::replaceRows(std::vector<Row> rows)
{
    // Rows that keep their place at both ends are updated in place; the span between is replaced.
    const std::size_t oldCount = m_rows.size();
    const std::size_t newCount = rows.size();
    std::size_t prefix = 0;
    while (prefix < oldCount && prefix < newCount && key(m_rows[prefix]) == key(rows[prefix]))
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix
           && key(m_rows[oldCount - 1 - suffix]) == key(rows[newCount - 1 - suffix]))
        ++suffix;

    const auto emitChanged = [this](std::size_t first, std::size_t last) {
        emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last)));
    };
    // Kept rows whose contents changed, reported in runs.
    const auto updateKept = [&](std::size_t oldFirst, std::size_t newFirst, std::size_t count) {
        constexpr std::size_t noRun = static_cast<std::size_t>(-1);
        std::size_t runStart = noRun;
        for (std::size_t i = 0; i < count; ++i) {
            Row &kept = m_rows[oldFirst + i];
            Row &fresh = rows[newFirst + i];
            if (kept == fresh) {
                if (runStart != noRun)
                    emitChanged(runStart, newFirst + i - 1);
                runStart = noRun;
                continue;
            }
            kept = std::move(fresh);
            if (runStart == noRun)
                runStart = newFirst + i;
        }
        if (runStart != noRun)
            emitChanged(runStart, newFirst + count - 1);
    };

    updateKept(0, 0, prefix);
    const std::size_t oldMiddle = oldCount - prefix - suffix;
    const std::size_t newMiddle = newCount - prefix - suffix;
    if (oldMiddle > 0) {
        beginRemoveRows({}, static_cast<int>(prefix), static_cast<int>(prefix + oldMiddle - 1));
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(prefix),
                     m_rows.begin() + static_cast<std::ptrdiff_t>(prefix + oldMiddle));
        endRemoveRows();
    }
    if (newMiddle > 0) {
        beginInsertRows({}, static_cast<int>(prefix), static_cast<int>(prefix + newMiddle - 1));
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(prefix),
                      std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(prefix)),
                      std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(prefix + newMiddle)));
        endInsertRows();
    }
    updateKept(prefix + newMiddle, newCount - suffix, suffix);
}

} // namespace tallowmark
