#include "views/ExpandedSections.h"

#include <QCoreApplication>

#include <array>

namespace tallowmark::ExpandedSections {

QList<ExpandedSection> orderedSections(const Lists &lists)
{
    QList<NoteRecord> media;
    for (const MediaItem &item : lists.mediaItems) {
        if (!item.note.pinned)
            media.append(item.note);
    }
    const ExpandedSection notes{recentNotesTitle, lists.recentNoteItems};
    const ExpandedSection tasks{openTasksTitle, lists.openTasks};
    const ExpandedSection links{linksTitle, lists.linkItems};
    const ExpandedSection images{mediaTitle, media};

    std::array<const ExpandedSection *, 4> order{};
    switch (lists.preferredTab) {
    case QuickCardTab::notes: order = {&notes, &images, &links, &tasks}; break;
    case QuickCardTab::links: order = {&links, &images, &notes, &tasks}; break;
    case QuickCardTab::tasks: order = {&tasks, &images, &notes, &links}; break;
    case QuickCardTab::media: order = {&images, &notes, &links, &tasks}; break;
    }
    QList<ExpandedSection> result;
    for (const ExpandedSection *section : order) {
        if (!section->items.isEmpty())
            result.append(*section);
    }
    return result;
}

Content content(const Lists &lists)
{
    Content result;
    if (lists.isSearching) {
        if (lists.searchResults.isEmpty() && !lists.unreadable)
            result.emptyState = {QCoreApplication::translate("ExpandedCard", "No matches here."), QCoreApplication::translate("ExpandedCard", "Try a different word or clear search.")};
        else
            result.sections.append({searchResultsTitle, lists.searchResults});
        return result;
    }
    if (lists.pinnedItems.isEmpty() && lists.openTasks.isEmpty() && lists.linkItems.isEmpty()
        && lists.recentNoteItems.isEmpty() && lists.mediaItems.isEmpty()) {
        if (lists.unreadable)
            return result;
        result.emptyState = {QCoreApplication::translate("ExpandedCard", "No memory here yet."),
                             QCoreApplication::translate("ExpandedCard", "Add something you'll want to remember next time.")};
        return result;
    }
    if (!lists.pinnedItems.isEmpty())
        result.sections.append({pinnedTitle, lists.pinnedItems});
    result.sections.append(orderedSections(lists));
    return result;
}

} // namespace tallowmark::ExpandedSections
