#pragma once

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "store/DatabaseManager.h"
#include "store/ItemSearch.h"
#include "store/ListedNotes.h"
#include "store/MemoryChangeNotifier.h"
#include "store/NoteRecord.h"
#include "store/SharedRead.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tallowmark {

// Every operation on items. Each is one read or one write of the manager's queue on the caller's
// thread and throws TallowMarkDatabaseError::unavailable while the store is unavailable; database
// errors pass through unchanged. Every successful write posts tallowMarkMemoryDidChange on the
// given notifier (the process's, MemoryChangeNotifier::shared(), in the program) with this
// repository as object, after the commit; reads and failed writes post nothing.
class NoteRepository final : public QObject {
    Q_OBJECT

public:
    NoteRepository(DatabaseManager &databaseManager, MemoryChangeNotifier &changes, const Clock &clock,
                   QObject *parent = nullptr);

    // Content is trimmed; empty content is refused ("Cannot save an empty item.") except for media.
    NoteRecord createNote(const QString &contextId, const QString &content, NoteType type);
    // An empty caption is accepted.
    NoteRecord createMedia(const QString &contextId, const QString &caption);
    NoteRecord createLink(const QString &contextId, const QString &content, const QString &url, const QString &domain,
                          const QString &linkTitle, const std::optional<QString> &faviconPath);

    // Stores the content unchanged; returns the row read back, absent when no item has the id.
    std::optional<NoteRecord> updateNote(const QString &noteId, const QString &content);
    std::optional<NoteRecord> updateLinkMetadata(const QString &noteId, const QString &linkTitle,
                                                 const std::optional<QString> &faviconPath);
    // An id that names no item is no error (and still posts).
    void archiveNote(const QString &noteId);
    // Attachment rows go by cascade; image files stay for their owner to remove.
    void deleteNote(const QString &noteId);
    void pinNote(const QString &noteId, bool pinned);
    void completeTask(const QString &noteId, bool completed);

    // The rows the store has written since it opened, whoever wrote them; how many of them left
    // every item's context, kind and archive state alone; and how many were items added or archived
    // through this repository, each one row that moved one item into or out of its context's count.
    // When all rows are of the first two kinds, the per-context counts of active items changed by
    // what countChanges says.
    struct StoreChanges {
        qint64 all = 0;
        qint64 inPlace = 0;
        qint64 itemMoves = 0;
        friend bool operator==(const StoreChanges &, const StoreChanges &) = default;
    };
    // Throws when the store is closed.
    StoreChanges storeChanges();
    // What the item moves numbered from `from` up to `to` (excluded, counted from 0) did to the
    // per-context counts; none when some of them are no longer kept (the latest itemMovesKept are).
    std::optional<QHash<QString, qint64>> countChanges(qint64 from, qint64 to) const;
    static constexpr qint64 itemMovesKept = 256;

    // The lists of the card and the dashboard and the search below give listed rows: a content longer
    // than NoteRecord::listedContentLength is shortened to it, its whole length kept beside it; the
    // card's lists and search shorten an item's title, site and page title the same way (the
    // dashboard's keep them whole).
    // The whole item, as stored (archived or not); absent when no item has the id.
    std::optional<NoteRecord> note(const QString &noteId);

    // Active items only. A negative limit means no limit.
    std::vector<NoteRecord> getRecentNotesOnly(const QString &contextId, qint64 limit);
    std::vector<NoteRecord> getRecentTasks(const QString &contextId, qint64 limit);
    // No limit when none is given.
    std::vector<NoteRecord> getPinnedNotes(const QString &contextId, std::optional<qint64> limit = std::nullopt);
    std::vector<NoteRecord> getOpenTasks(const QString &contextId, std::optional<qint64> limit = std::nullopt);
    std::vector<NoteRecord> getLinks(const QString &contextId, std::optional<qint64> limit = std::nullopt);
    // The same three lists inside a read shared with other reads (readTogether, or another
    // repository's): the card reads its lists in one transaction, not one each.
    std::vector<NoteRecord> getRecentNotesOnly(SharedRead &read, const QString &contextId, qint64 limit);
    std::vector<NoteRecord> getRecentTasks(SharedRead &read, const QString &contextId, qint64 limit);
    std::vector<NoteRecord> getLinks(SharedRead &read, const QString &contextId, std::optional<qint64> limit);
    // Runs read(SharedRead &) as one read of the store.
    template <typename Fn>
    std::invoke_result_t<Fn, SharedRead &> readTogether(Fn &&read)
    {
        const auto queue = m_databaseManager.requireQueue();
        return queue->read([&](DatabaseConnection &db) {
            SharedRead shared{*queue, db};
            return read(shared);
        });
    }
    std::vector<NoteRecord> getAllNotesForContext(const QString &contextId,
                                                  std::optional<qint64> limit = std::nullopt);
    // `offset`: the rows of the list's order skipped first.
    std::vector<NoteRecord> getAllItems(qint64 limit, qint64 offset = 0);
    // The listed row of one item, as getAllItems gives it; absent when no item has the id.
    std::optional<NoteRecord> listedItem(const QString &noteId);
    // The first `limit` active items of one context, or of one kind, in the order of getAllItems and
    // listed as it lists them: each list reads its own rows, at any size and age.
    std::vector<NoteRecord> getContextItems(const QString &contextId, qint64 limit, qint64 offset = 0);
    std::vector<NoteRecord> getItemsOfType(NoteType type, qint64 limit, qint64 offset = 0);
    // Active items, counted up to `upTo` at most.
    qint64 countActiveItems(qint64 upTo);
    // The context's entry of getActiveItemCountsByContext (0 when it has none).
    qint64 getActiveItemCount(const QString &contextId);
    // Contexts without active items have no entry.
    QHash<QString, qint64> getActiveItemCountsByContext();
    // Active items of every context by kind, tasks split by their done flag.
    struct ItemCountsByKind {
        qint64 notes = 0;
        qint64 openTasks = 0;
        qint64 completedTasks = 0;
        qint64 links = 0;
        qint64 media = 0;
        qint64 all() const { return notes + openTasks + completedTasks + links + media; }
        bool operator==(const ItemCountsByKind &) const = default;
    };
    ItemCountsByKind getActiveItemCountsByKind();
    // Content, title, address, domain or link title containing the trimmed query (LIKE, so "%" and
    // "_" act as wildcards), at most 100. A blank query returns nothing without touching the store.
    // The search index narrows the context's rows to those that may hold a piece of the query, unless
    // more than mostNarrowedForCard rows of the store hold every piece: the context is walked then.
    std::vector<NoteRecord> searchNotes(const QString &contextId, const QString &query);
    static constexpr qint64 mostNarrowedForCard = 2'000;
    // The rows of a list that may match a search whose match the caller applies (ItemSearch).
    ItemSearch searchItems(ItemSearch::List list, const QString &query, ItemSearch::Reach reach);

    // The lists above hold items in the order their ages show: a date after now (the clock was set
    // back since it was written) counts as now, and among items that show "now" those really written
    // now come first. Only the date part of a list's order changes; its groups stay.
    enum class OrderGroups { none = 0, pinnedFirst = 1, openFirst = 2, pinnedThenOpen = 3 };
    static void orderAsSeen(std::vector<NoteRecord> &items, const QDateTime &now, OrderGroups groups);

private:
    NoteRecord insertItem(const QString &contextId, const QString &content, NoteType type,
                          const std::optional<QString> &url, const std::optional<QString> &domain,
                          const std::optional<QString> &linkTitle, const std::optional<QString> &faviconPath);
    // Both update text or flags of one item in place.
    std::optional<NoteRecord> updateAndReadBack(std::string_view sql, DatabaseArguments arguments,
                                                const QString &noteId);
    void updateOne(std::string_view sql, const DatabaseArguments &arguments);
    // A write that is neither in place nor an item move (a deletion): counts are read anew after it.
    void writeOne(std::string_view sql, const DatabaseArguments &arguments);
    std::vector<NoteRecord> readAll(std::string_view sql, const DatabaseArguments &arguments);
    // Listed rows of a statement "SELECT * FROM notes..." (ListedNotes::read).
    std::vector<NoteRecord> readListed(std::string_view sql, const DatabaseArguments &arguments,
                                       ListedNotes::Texts texts);
    // The dashboard searches its rows' titles, sites and page titles itself: its rows hold them whole.
    enum class Rows { listed, listedContentOnly, whole };
    // `sql` reads "SELECT * FROM notes..."; listed rows read only what a list shows of each content
    // (and title, site and page title).
    std::vector<NoteRecord> readAsSeen(std::string_view sql, const DatabaseArguments &arguments, OrderGroups groups,
                                       Rows rows = Rows::listed);
    // Listed rows as readListed gives them, from the kept copy when nothing has changed the items since
    // it was read.
    std::vector<NoteRecord> readListedKept(SharedRead &read, std::string_view sql, const DatabaseArguments &arguments);
    // readListedKept in the order the ages show.
    std::vector<NoteRecord> keptAsSeen(SharedRead &read, std::string_view sql, const DatabaseArguments &arguments,
                                       OrderGroups groups);
    // One item came into (+1) or left (-1) its context's count: after the commit, so that a reader
    // that sees the row written but not yet listed reads the counts anew.
    void noteItemMove(const QString &contextId, int change);

    DatabaseManager &m_databaseManager;
    MemoryChangeNotifier &m_changes;
    mutable std::mutex m_movesMutex;
    std::deque<std::pair<QString, int>> m_itemMoves; // the latest moves, oldest first
    qint64 m_itemMoveCount = 0;
    const Clock &m_clock;
    Logger m_logger;
    // The card's lists as last read, in the store's order, each with the items' version it was read
    // at: an opening of the card finds its lists here as long as no write or other program has changed
    // the items since. Short lists only, the latest few.
    struct KeptList {
        std::string sql;
        DatabaseArguments arguments;
        DatabaseQueue::ItemsVersion version;
        std::vector<NoteRecord> rows;
    };
    static constexpr std::size_t keptListCount = 12;
    static constexpr std::size_t keptListRows = 64;
    std::mutex m_keptListsMutex;
    std::deque<KeptList> m_keptLists; // the latest first
};

} // namespace tallowmark
