#pragma once

#include "core/QuickCardTab.h"
#include "store/AttachmentRecord.h"
#include "store/MediaItem.h"
#include "store/NoteRecord.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

namespace tallowmark {

struct SharedRead;

class AttachmentRepository;
class CardErrorLine;
class CardSelection;
class CardWindow;
class NoteRepository;

using NoteList = std::vector<NoteRecord>;
using MediaItemList = std::vector<MediaItem>;
using AttachmentsByNoteID = QHash<QString, AttachmentRecord>;

// The stored items the card lists for its stored context: the quick card's rows of each tab (at most
// 20), the expanded view's lists a page at a time, and the search's results. A failed read says so on
// the error line and never leaves another context's items listed.
class CardLists final : public QObject {
    Q_OBJECT

public:
    static constexpr int quickCardRowLimit = 20;
    // The expanded view's lists hold at most this many items each: the first page when it is
    // switched to or its context changes, twice as many each time it asks for more.
    static constexpr qint64 expandedFirstPage = 100;

    // The lists every face of the card reads (its recent notes, tasks, links and media), read together
    // in one read of the store; each is set as soon as it is read, and what ended the read is kept.
    struct SharedLists {
        std::optional<NoteList> recent;
        std::optional<NoteList> tasks;
        std::optional<NoteList> links;
        std::optional<MediaItemList> media;
        std::exception_ptr failure;
    };

    CardLists(NoteRepository &notes, AttachmentRepository &attachments, CardErrorLine &errorLine,
              CardSelection &selection, CardWindow &window, QObject *parent = nullptr);

    const NoteList &recentItems() const { return m_recentItems; }
    const NoteList &recentTaskItems() const { return m_recentTaskItems; }
    const NoteList &recentMediaItems() const { return m_recentMediaItems; }
    const NoteList &pinnedItems() const { return m_pinnedItems; }
    const NoteList &openTasks() const { return m_openTasks; }
    const NoteList &linkItems() const { return m_linkItems; }
    const NoteList &allItems() const { return m_allItems; }
    const MediaItemList &mediaItems() const { return m_mediaItems; }
    const AttachmentsByNoteID &mediaAttachmentsByNoteID() const { return m_mediaAttachmentsByNoteID; }
    const NoteList &searchResults() const { return m_searchResults; }
    const QString &searchQuery() const { return m_searchQuery; }
    qint64 expandedItemLimit() const { return m_expandedItemLimit; }

    // The shared lists of the stored context, read inside a read shared with other reads.
    void readShared(SharedRead &read, const QString &contextId, SharedLists &lists) const;
    // Sets the lists of the stored context, with those read already; the flag re-fits the quick card.
    void load(const QString &contextId, bool adjustQuickCardFrame, SharedLists lists);
    void reload(const QString &contextId, bool adjustQuickCardFrame);
    // Nothing listed, selected, edited or previewed.
    void clear();

    // The expanded view starts again at its first page; asks for one more.
    void resetPages() { m_expandedItemLimit = expandedFirstPage; }
    void extendPages();

    // The quick card's rows for the tab, at most 20.
    NoteList quickCardRows(QuickCardTab tab) const;
    qsizetype quickCardRowCount(QuickCardTab tab) const;
    // A listed item of either face (the quick card holds only its own rows).
    std::optional<NoteRecord> listedItem(const QString &itemId, QuickCardTab tab) const;
    // Puts the whole item in place of its shortened rows in every list.
    void showWholeItem(const NoteRecord &whole);
    // The expanded view's "recent notes": unpinned notes and completed tasks, in list order.
    NoteList expandedRecentNoteItems() const;

    void setSearchQuery(const QString &query);
    bool isSearching() const;
    // Searches the stored context for the query; none without one.
    void search(const std::optional<QString> &contextId);

signals:
    void recentItemsChanged();
    void recentTaskItemsChanged();
    void recentMediaItemsChanged();
    void pinnedItemsChanged();
    void openTasksChanged();
    void linkItemsChanged();
    void allItemsChanged();
    void mediaItemsChanged();
    void mediaAttachmentsByNoteIDChanged();
    void searchResultsChanged();
    void searchQueryChanged();
    // A read failed because another program holds the store's lock.
    void storeBusy();

private:
    void setMediaItems(MediaItemList media);

    NoteRepository &m_notes;
    AttachmentRepository &m_attachments;
    CardErrorLine &m_errorLine;
    CardSelection &m_selection;
    CardWindow &m_window;
    NoteList m_recentItems;
    NoteList m_recentTaskItems;
    NoteList m_recentMediaItems;
    NoteList m_pinnedItems;
    NoteList m_openTasks;
    NoteList m_linkItems;
    NoteList m_allItems;
    MediaItemList m_mediaItems;
    AttachmentsByNoteID m_mediaAttachmentsByNoteID;
    NoteList m_searchResults;
    QString m_searchQuery;
    qint64 m_expandedItemLimit = expandedFirstPage;
    // The stored context whose lists were last read in full, so a failed read after a switch empties
    // the lists it could not read instead of keeping another context's items.
    std::optional<QString> m_loadedContextId;
};

} // namespace tallowmark
