#pragma once

#include "core/QuickCardTab.h"
#include "store/MediaItem.h"
#include "store/NoteRecord.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tallowmark {

// One titled group of items on the expanded card. Titles are unique and name the section.
struct ExpandedSection {
    QString title;
    QList<NoteRecord> items;

    bool operator==(const ExpandedSection &) const = default;
};

// What the expanded card lists, and in which order. Pure functions.
namespace ExpandedSections {

// English, as the sections are known by; shown in the user's language (the "ExpandedCard" catalogue).
inline const QString pinnedTitle = QStringLiteral(QT_TRANSLATE_NOOP("ExpandedCard", "Pinned"));
inline const QString recentNotesTitle = QStringLiteral(QT_TRANSLATE_NOOP("ExpandedCard", "Recent Notes"));
inline const QString openTasksTitle = QStringLiteral(QT_TRANSLATE_NOOP("ExpandedCard", "Open Tasks"));
inline const QString linksTitle = QStringLiteral(QT_TRANSLATE_NOOP("ExpandedCard", "Links"));
inline const QString mediaTitle = QStringLiteral(QT_TRANSLATE_NOOP("ExpandedCard", "Media"));
inline const QString searchResultsTitle = QStringLiteral(QT_TRANSLATE_NOOP("ExpandedCard", "Search Results"));

struct Lists {
    QList<NoteRecord> pinnedItems;
    QList<NoteRecord> openTasks;
    QList<NoteRecord> linkItems;
    QList<NoteRecord> recentNoteItems;
    QList<NoteRecord> searchResults;
    QList<MediaItem> mediaItems;
    bool isSearching = false;
    QuickCardTab preferredTab = QuickCardTab::notes;
    // The lists could not be read: no empty-state card claims there is nothing.
    bool unreadable = false;
};

// The sections below "Pinned", ordered by the quick card's tab, empty ones left out. Pinned images
// are listed under "Pinned" only.
QList<ExpandedSection> orderedSections(const Lists &lists);

// What the list area shows: while searching, the results or the "no matches" card; else the
// pinned items and the ordered sections, or the "no memory" card when every list is empty.
struct Content {
    QList<ExpandedSection> sections;
    // Set when an empty-state card shows instead of sections.
    std::optional<std::pair<QString, QString>> emptyState;
};
Content content(const Lists &lists);

} // namespace ExpandedSections

} // namespace tallowmark
