#include "dashboard/DashboardItemListModel.h"

#include "dashboard/DashboardAccessibleList.h"
#include "dashboard/DashboardItemCardPainter.h"
#include "dashboard/DashboardTr.h"
#include "views/UiWords.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

namespace tallowmark {

void DashboardItemListModel::setSections(const std::vector<DashboardItemSection> &sections, bool showsContext,
                                         const std::optional<QString> &selectedItemId, const DashboardBuiltListRows &built)
{
    if (built.rows && !built.rows->taken && built.rows->showsContext == showsContext
        && built.rows->selectedItemId == selectedItemId) {
        built.rows->taken = true;
        replaceRows(std::exchange(built.rows->rows, {}));
        return;
    }
    replaceRows(rowsOf(sections, showsContext, selectedItemId));
}

std::vector<DashboardItemListModel::Row> DashboardItemListModel::rowsOf(const std::vector<DashboardItemSection> &sections,
                                                                        bool showsContext,
                                                                        const std::optional<QString> &selectedItemId)
{
    std::size_t count = 0;
    for (const DashboardItemSection &section : sections)
        count += section.items.empty() ? 0 : section.items.size() + 1;
    // Built in place once: a growing vector would move every row several times.
    std::vector<Row> rows;
    rows.reserve(count);
    for (const DashboardItemSection &section : sections) {
        if (section.items.empty())
            continue;
        rows.push_back({std::nullopt, section.title, {}});
        for (const DashboardItem &item : section.items)
            rows.push_back({item, {}, makeCard(item, showsContext, selectedItemId == item.id())});
    }
    return rows;
}

QVariant DashboardItemListModel::data(const QModelIndex &index, int role) const
{
    const Row *found = row(index);
    if (!found)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return found->isHeading() ? found->heading : found->card.primaryText;
    case DashboardAccessibleList::rowRole: return int(found->isHeading() ? QAccessible::Heading : QAccessible::ListItem);
    case DashboardAccessibleList::selectedRole: return found->card.isSelected;
    // Told when asked, so the age is never the one of the last paint.
    case Qt::AccessibleDescriptionRole: {
        if (found->isHeading())
            return {};
        QString facts = DashboardItemCardPainter::factsText(found->card, QDateTime::currentDateTimeUtc());
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        // A task is a list item that is checked or not; the bridge before Qt 6.5 does not pass
        // "checkable" on, so a reader says nothing of an open task: its state is said here.
        if (found->card.type == NoteType::task)
            facts += UiWords::factSeparator.toString()
                + (found->card.leading == DashboardCardLeading::completedTaskSymbol ? DashboardTr::tr("Completed")
                                                                                      : DashboardTr::tr("Not completed"));
#endif
        return facts;
    }
    case DashboardAccessibleList::checkedRole:
        if (found->isHeading() || found->card.type != NoteType::task)
            return {};
        return int(found->card.leading == DashboardCardLeading::completedTaskSymbol ? Qt::Checked : Qt::Unchecked);
    default: return {};
    }
}

int DashboardItemListModel::rowOfItem(const QString &itemId) const
{
    const auto found = std::ranges::find_if(rows(), [&](const Row &row) { return row.item && row.item->id() == itemId; });
    return found == rows().end() ? -1 : static_cast<int>(found - rows().begin());
}

QString DashboardItemListModel::key(const Row &row) const
{
    return row.isHeading() ? QStringLiteral("heading:") + row.heading : QStringLiteral("item:") + row.item->id();
}

} // namespace tallowmark

#include "moc_DashboardItemListModel.cpp"
