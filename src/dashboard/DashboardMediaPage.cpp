#include "dashboard/DashboardMediaPage.h"

#include "core/ContextTitle.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "views/RelativeAgeFormatter.h"
#include "views/UiWords.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tallowmark::DashboardMediaPage {

QString countLine(qint64 count)
{
    return DashboardTr::tr("%Ln visual memories across your contexts", nullptr, int(count));
}

DashboardPage page(std::vector<DashboardItem> items, const QString &query)
{
    DashboardPage page;
    page.kind = DashboardPageKind::media;
    page.title = DashboardTr::tr("Media");
    page.subtitle = countLine(qint64(items.size()));
    if (items.empty()) {
        // Not trimmed: blanks alone choose the search wording.
        page.emptyState = query.isEmpty()
            ? DashboardEmptyState{DashboardTr::tr("No media here yet."), DashboardTr::tr("Paste an image to save one.")}
            : DashboardEmptyState{DashboardTr::tr("No matching media."), DashboardTr::tr("Try a different search term.")};
    }
    page.items = std::move(items);
    return page;
}

const DashboardItem *selectedItem(const std::vector<DashboardItem> &items, const std::optional<QString> &selectedItemId)
{
    if (items.empty())
        return nullptr;
    if (selectedItemId) {
        const auto found = std::ranges::find_if(items, [&](const DashboardItem &item) { return item.id() == *selectedItemId; });
        if (found != items.end())
            return &*found;
    }
    return &items.front();
}

QString cardCaption(const DashboardItem &item)
{
    return item.note.content.isEmpty() ? DashboardTr::tr("Image") : item.note.content;
}

QString cardFacts(const DashboardItem &item, const QDateTime &now)
{
    QStringList facts{RelativeAgeFormatter::text(item.note.updatedAt, now)};
    if (item.context)
        facts.append(polishedContextTitle(item.context->title));
    return facts.join(UiWords::factSeparator);
}

bool offersContextKey(const DashboardItem &item, bool verboseLoggingEnabled)
{
    return item.context.has_value() && verboseLoggingEnabled;
}

void CaptionDraft::reset()
{
    m_following = false;
}

bool CaptionDraft::follow(const DashboardItem *selected)
{
    const std::optional<QString> id = selected ? std::optional(selected->id()) : std::nullopt;
    if (m_following && id == m_itemId)
        return false;
    m_following = true;
    m_itemId = id;
    m_text = selected ? selected->note.content : QString();
    return true;
}

double GridLayout::cellLeft(int column) const
{
    return left + column * (cellWidth + DashboardTheme::MediaGrid::columnSpacing);
}

int GridLayout::columnAt(double x) const
{
    for (int column = 0; column < columns; ++column) {
        const double cell = cellLeft(column);
        if (x >= cell && x < cell + cellWidth)
            return column;
    }
    return -1;
}

GridLayout GridLayout::forWidth(double width)
{
    using namespace DashboardTheme::MediaGrid;
    // A card is never narrower than its thumbnail with its padding; a narrower cell would make
    // neighbouring cards overlap.
    const double minimum = std::max(minimumCellWidth, thumbnailSize + 2 * cardPadding);
    GridLayout layout;
    layout.columns = std::max(1, int(std::floor((width + columnSpacing) / (minimum + columnSpacing))));
    const double fitted = (width - (layout.columns - 1) * columnSpacing) / layout.columns;
    layout.cellWidth = std::clamp(fitted, minimum, maximumCellWidth);
    const double used = layout.columns * layout.cellWidth + (layout.columns - 1) * columnSpacing;
    layout.left = std::max(0.0, (width - used) / 2);
    return layout;
}

} // namespace tallowmark::DashboardMediaPage
