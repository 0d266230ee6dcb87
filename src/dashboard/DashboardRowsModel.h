#pragma once

#include <QAbstractListModel>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace tallowmark {

// A list model over plain row values that a reload replaces as a whole. Only what changed is
// announced: rows that keep their key at both ends are updated in place, the span between them is
// removed and inserted, so scrolling, hover and the rows in view survive a reload. A subclass names
// each row's key (its identity across reloads).
template <typename Row>
class DashboardRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    const Row *row(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(index)]
                                                                       : nullptr;
    }
    const Row *row(const QModelIndex &index) const { return row(index.row()); }
    const std::vector<Row> &rows() const { return m_rows; }

protected:
    virtual QString key(const Row &row) const = 0;

    void replaceRows(std::vector<Row> rows)
    {
        const std::size_t oldCount = m_rows.size();
        const std::size_t newCount = rows.size();
        std::size_t prefix = 0;
        while (prefix < oldCount && prefix < newCount && key(m_rows[prefix]) == key(rows[prefix]))
            ++prefix;
        std::size_t suffix = 0;
        while (suffix < oldCount - prefix && suffix < newCount - prefix
               && key(m_rows[oldCount - 1 - suffix]) == key(rows[newCount - 1 - suffix]))
            ++suffix;

        const std::size_t oldMiddle = oldCount - prefix - suffix;
        const std::size_t newMiddle = newCount - prefix - suffix;
        if (newMiddle > 0) {
            // Rows come in: the new vector is taken whole, its kept rows told as changed where they
            // differ. Inserting into the old one would copy every row into memory touched afresh.
            const std::vector<std::pair<std::size_t, std::size_t>> changedBefore = changedRuns(rows, 0, 0, prefix);
            const std::vector<std::pair<std::size_t, std::size_t>> changedAfter =
                changedRuns(rows, prefix + oldMiddle, prefix + newMiddle, suffix);
            removeMiddle(prefix, oldMiddle);
            beginInsertRows({}, static_cast<int>(prefix), static_cast<int>(prefix + newMiddle - 1));
            m_rows = std::move(rows);
            endInsertRows();
            for (const auto &[first, last] : changedBefore)
                announce(first, last);
            for (const auto &[first, last] : changedAfter)
                announce(first - oldMiddle + newMiddle, last - oldMiddle + newMiddle);
            return;
        }
        updateKept(rows, 0, 0, prefix);
        removeMiddle(prefix, oldMiddle);
        updateKept(rows, prefix, newCount - suffix, suffix);
    }

private:
    void announce(std::size_t first, std::size_t last)
    {
        emit dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last)));
    }

    void removeMiddle(std::size_t prefix, std::size_t oldMiddle)
    {
        if (oldMiddle == 0)
            return;
        beginRemoveRows({}, static_cast<int>(prefix), static_cast<int>(prefix + oldMiddle - 1));
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(prefix),
                     m_rows.begin() + static_cast<std::ptrdiff_t>(prefix + oldMiddle));
        endRemoveRows();
    }

    // The runs (first and last, as kept rows' places) of kept rows that differ from their fresh ones.
    std::vector<std::pair<std::size_t, std::size_t>> changedRuns(const std::vector<Row> &fresh, std::size_t keptFirst,
                                                                 std::size_t freshFirst, std::size_t count) const
    {
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        for (std::size_t i = 0; i < count; ++i) {
            if (m_rows[keptFirst + i] == fresh[freshFirst + i])
                continue;
            if (!runs.empty() && runs.back().second + 1 == keptFirst + i)
                runs.back().second = keptFirst + i;
            else
                runs.emplace_back(keptFirst + i, keptFirst + i);
        }
        return runs;
    }

    // Kept rows whose contents changed, reported in runs.
    void updateKept(std::vector<Row> &fresh, std::size_t keptFirst, std::size_t freshFirst, std::size_t count)
    {
        constexpr std::size_t noRun = static_cast<std::size_t>(-1);
        std::size_t runStart = noRun;
        for (std::size_t i = 0; i < count; ++i) {
            Row &kept = m_rows[keptFirst + i];
            Row &replacement = fresh[freshFirst + i];
            if (kept == replacement) {
                if (runStart != noRun)
                    announce(runStart, keptFirst + i - 1);
                runStart = noRun;
                continue;
            }
            kept = std::move(replacement);
            if (runStart == noRun)
                runStart = keptFirst + i;
        }
        if (runStart != noRun)
            announce(runStart, keptFirst + count - 1);
    }

    std::vector<Row> m_rows;
};

} // namespace tallowmark
