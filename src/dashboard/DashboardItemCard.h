#pragma once

#include "dashboard/DashboardItem.h"
#include "dashboard/DashboardItemAction.h"

#include <QDateTime>
#include <QKeySequence>
#include <QString>

#include <optional>
#include <vector>

namespace tallowmark {

// What stands at the leading edge of a card.
enum class DashboardCardLeading { noteSymbol, openTaskSymbol, completedTaskSymbol, favicon, thumbnail };

// A small capsule button at the trailing edge of a card.
struct DashboardCardPill {
    QString title;
    DashboardItemAction action;
    // The stronger of the two pill looks.
    bool prominent = false;

    bool operator==(const DashboardCardPill &) const = default;
};

// One entry of an item's menu; a divider has no title and no action.
struct DashboardMenuEntry {
    QString title;
    std::optional<DashboardItemAction> action;

    bool isDivider() const { return !action; }
    bool operator==(const DashboardMenuEntry &) const = default;
};

// Everything an item card shows, worked out from the item; the painter only lays it out.
struct DashboardCard {
    QString id;
    NoteType type = NoteType::note;
    DashboardCardLeading leading = DashboardCardLeading::noteSymbol;
    // What a click on the leading icon does: toggles a task, selects every other kind.
    DashboardItemAction leadingAction = DashboardItemAction::select;
    QString primaryText;
    // A completed item's text is struck through in the secondary colour.
    bool struckThrough = false;
    bool pinned = false;
    // The facts line: kind word, age (told when drawn), "Pinned", the context's title in its display
    // form, domain.
    QString kindWord;
    QDateTime updatedAt;
    std::optional<QString> contextTitle;
    std::optional<QString> domain;
    std::vector<DashboardCardPill> pills;
    // Opacity of the trailing controls while the card is neither hovered nor selected.
    double restingControlsOpacity = 0.0;
    bool isSelected = false;
    // The leading image's sources: a link's favicon file, a media item's image.
    std::optional<QString> faviconPath;
    std::optional<AttachmentRecord> attachment;

    bool operator==(const DashboardCard &) const = default;
};

DashboardCard makeCard(const DashboardItem &item, bool showsContext, bool isSelected);

// The item's menu, built anew each time it opens; the context key is offered only with developer
// mode on and a context present.
std::vector<DashboardMenuEntry> menuActions(const DashboardItem &item, bool verboseLoggingEnabled);

// The key that does an action on the item focused in a list or grid (the menus show it): Return
// opens a link (F2 edits it) and selects any other item, Space completes or reopens a task, Ctrl+C copies what
// the item holds, Ctrl+P pins or unpins, Delete archives (after asking), Ctrl+Shift+R shows an
// image in its folder, Ctrl+Shift+C copies the context key.
std::optional<QKeySequence> keyForAction(const DashboardItem &item, DashboardItemAction action);
// The action a key press asks for on the item, if any.
std::optional<DashboardItemAction> actionForKey(const DashboardItem &item, QKeyCombination key);

} // namespace tallowmark
