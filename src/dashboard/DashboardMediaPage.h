#pragma once

#include "dashboard/DashboardPage.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tallowmark {

// The rules of the Media page: which image the detail pane shows, its texts, and where the grid's
// cells stand. Pure.
namespace DashboardMediaPage {

// "N visual memories across your contexts".
QString countLine(qint64 count);
// The page with its count line, or its empty state when there is no image.
DashboardPage page(std::vector<DashboardItem> items, const QString &query);

// The item whose id is selected, else the first item; none only when there is no item. So while the
// grid shows, one card is always selected and the pane always shows an item.
const DashboardItem *selectedItem(const std::vector<DashboardItem> &items, const std::optional<QString> &selectedItemId);

// The caption a card shows: the item's text, else "Image".
QString cardCaption(const DashboardItem &item);
// The facts under a card's caption: its age, then its context's display title, apart as in the
// item lists.
QString cardFacts(const DashboardItem &item, const QDateTime &now);

// The detail pane's "Copy Context Key" stands for an item with a context while developer mode is on.
bool offersContextKey(const DashboardItem &item, bool verboseLoggingEnabled);

// The caption editor's text: replaced by the selected item's caption when the page comes on screen
// and whenever the selected item's id changes, and otherwise left to the user's typing (a reload,
// a save or a caption changed elsewhere keeps what is typed).
class CaptionDraft {
public:
    // The page came on screen: the next follow() fills the draft whatever was selected before.
    void reset();
    // Follows the selected item; true when the draft was replaced.
    bool follow(const DashboardItem *selected);

    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    bool m_following = false;
    std::optional<QString> m_itemId;
    QString m_text;
};

// Where the grid's cards stand in a given width: as many columns as fit, each between the minimum
// and the maximum width, the columns centred when the maximum leaves room over.
struct GridLayout {
    int columns = 1;
    double cellWidth = 0;
    double left = 0;

    double cellLeft(int column) const;
    // The column whose cell holds the x position, or -1 between and beside cells.
    int columnAt(double x) const;

    static GridLayout forWidth(double width);
};

} // namespace DashboardMediaPage

} // namespace tallowmark
