#include "store/NoteRepository.h"

#include "core/OutsideText.h"
#include "store/ListedNotes.h"
#include "store/NoteSearchIndex.h"
#include "store/RowId.h"
#include "store/SearchPieces.h"
#include "store/StoreProblem.h"
#include "store/TallowMarkDatabaseError.h"
#include "store/TallowMarkDiagnostics.h"

#include <algorithm>
#include <compare>
#include <string>
#include <string_view>
#include <utility>

namespace tallowmark {

NoteRepository::NoteRepository(DatabaseManager &databaseManager, MemoryChangeNotifier &changes, const Clock &clock,
                               QObject *parent)
    : QObject(parent)
    , m_databaseManager(databaseManager)
    , m_changes(changes)
    , m_clock(clock)
    , m_logger(QStringLiteral("NoteRepository"))
{
}

NoteRecord NoteRepository::createNote(const QString &contextId, const QString &content, NoteType type)
{
    return insertItem(contextId, content, type, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

NoteRecord NoteRepository::createMedia(const QString &contextId, const QString &caption)
{
    return insertItem(contextId, caption, NoteType::media, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

NoteRecord NoteRepository::createLink(const QString &contextId, const QString &content, const QString &url,
                                      const QString &domain, const QString &linkTitle,
                                      const std::optional<QString> &faviconPath)
{
    return insertItem(contextId, content, NoteType::link, url, domain, linkTitle, faviconPath);
}

NoteRecord NoteRepository::insertItem(const QString &contextId, const QString &content, NoteType type,
                                      const std::optional<QString> &url, const std::optional<QString> &domain,
                                      const std::optional<QString> &linkTitle,
                                      const std::optional<QString> &faviconPath)
{
    const QString trimmed = content.trimmed();
    // Checked before the connection, so empty text reports this even while the store is unavailable.
    if (OutsideText::isBlank(trimmed) && type != NoteType::media)
        throw TallowMarkDatabaseError::unavailable(QStringLiteral("Cannot save an empty item."));
    const auto queue = m_databaseManager.requireQueue();
    const QDateTime now = m_clock.now();
    const NoteRecord record{newRowId(), contextId, std::nullopt, type,     std::nullopt, trimmed,
                            QStringLiteral("plain"), url,       domain,       linkTitle, faviconPath,
                            false,      false,     std::nullopt, now,  now};
    queue->write([&](DatabaseConnection &db) { db.insert(record); });
    noteItemMove(contextId, +1);
    m_changes.post(this);
    TallowMarkDiagnostics::log(QStringLiteral("saved item id=") + record.id + QStringLiteral(" type=") + rawValue(type)
                                   + QStringLiteral(" contextId=") + contextId + QStringLiteral(" domain=")
                                   + domain.value_or(QStringLiteral("nil")),
                               QStringLiteral("[TallowMarkNoteRepository]"), m_logger);
    return record;
}

std::optional<NoteRecord> NoteRepository::updateAndReadBack(std::string_view sql, DatabaseArguments arguments,
                                                            const QString &noteId)
{
    const auto queue = m_databaseManager.requireQueue();
    const auto stored = queue->write([&](DatabaseConnection &db) {
        queue->countInPlace(db, [&](DatabaseConnection &inPlace) { inPlace.execute(sql, arguments); });
        return db.fetchOne<NoteRecord>("SELECT * FROM notes WHERE id = ?", {noteId});
    });
    m_changes.post(this);
    return stored;
}

std::optional<NoteRecord> NoteRepository::updateNote(const QString &noteId, const QString &content)
{
    return updateAndReadBack("UPDATE notes SET content = ?, updated_at = ? WHERE id = ?",
                             {content, m_clock.now(), noteId}, noteId);
}

std::optional<NoteRecord> NoteRepository::updateLinkMetadata(const QString &noteId, const QString &linkTitle,
                                                             const std::optional<QString> &faviconPath)
{
    return updateAndReadBack("UPDATE notes SET link_title = ?, favicon_path = ?, updated_at = ? WHERE id = ?",
                             {linkTitle, faviconPath, m_clock.now(), noteId}, noteId);
}

void NoteRepository::writeOne(std::string_view sql, const DatabaseArguments &arguments)
{
    const auto queue = m_databaseManager.requireQueue();
    queue->write([&](DatabaseConnection &db) { db.execute(sql, arguments); });
    m_changes.post(this);
}

void NoteRepository::updateOne(std::string_view sql, const DatabaseArguments &arguments)
{
    const auto queue = m_databaseManager.requireQueue();
    queue->write([&](DatabaseConnection &db) {
        queue->countInPlace(db, [&](DatabaseConnection &inPlace) { inPlace.execute(sql, arguments); });
    });
    m_changes.post(this);
}

void NoteRepository::archiveNote(const QString &noteId)
{
    const auto queue = m_databaseManager.requireQueue();
    const QDateTime now = m_clock.now();
    // The context whose count the item leaves; none when it was archived already (or is missing).
    std::optional<QString> leftContext;
    queue->write([&](DatabaseConnection &db) {
        leftContext = db.fetchText("SELECT context_id FROM notes WHERE id = ? AND archived_at IS NULL", {noteId});
        db.execute("UPDATE notes SET archived_at = ?, updated_at = ? WHERE id = ?", {now, now, noteId});
    });
    if (leftContext)
        noteItemMove(*leftContext, -1);
    m_changes.post(this);
}

void NoteRepository::noteItemMove(const QString &contextId, int change)
{
    const std::lock_guard lock(m_movesMutex);
    m_itemMoves.emplace_back(contextId, change);
    if (qint64(m_itemMoves.size()) > itemMovesKept)
        m_itemMoves.pop_front();
    ++m_itemMoveCount;
}

void NoteRepository::deleteNote(const QString &noteId)
{
    writeOne("DELETE FROM notes WHERE id = ?", {noteId});
}

void NoteRepository::pinNote(const QString &noteId, bool pinned)
{
    updateOne("UPDATE notes SET pinned = ?, updated_at = ? WHERE id = ?", {pinned, m_clock.now(), noteId});
}

void NoteRepository::completeTask(const QString &noteId, bool completed)
{
    updateOne("UPDATE notes SET completed = ?, updated_at = ? WHERE id = ?", {completed, m_clock.now(), noteId});
}

NoteRepository::StoreChanges NoteRepository::storeChanges()
{
    const auto queue = m_databaseManager.requireQueue();
    StoreChanges changes;
    // Taken before the rows are: a move counted here is already among the rows.
    {
        const std::lock_guard lock(m_movesMutex);
        changes.itemMoves = m_itemMoveCount;
    }
    const DatabaseQueue::ChangeCounts rows = queue->changeCounts();
    changes.all = rows.all;
    changes.inPlace = rows.inPlace;
    return changes;
}

std::optional<QHash<QString, qint64>> NoteRepository::countChanges(qint64 from, qint64 to) const
{
    const std::lock_guard lock(m_movesMutex);
    const qint64 firstKept = m_itemMoveCount - qint64(m_itemMoves.size());
    if (from < firstKept || to > m_itemMoveCount || from > to)
        return std::nullopt;
    QHash<QString, qint64> changes;
    for (qint64 number = from; number < to; ++number) {
        const auto &[contextId, change] = m_itemMoves[static_cast<std::size_t>(number - firstKept)];
        changes[contextId] += change;
    }
    return changes;
}

std::vector<NoteRecord> NoteRepository::readAll(std::string_view sql, const DatabaseArguments &arguments)
{
    const auto queue = m_databaseManager.requireQueue();
    return queue->read([&](DatabaseConnection &db) { return db.fetchAll<NoteRecord>(sql, arguments); });
}

std::vector<NoteRecord> NoteRepository::readListed(std::string_view sql, const DatabaseArguments &arguments,
                                                   ListedNotes::Texts texts)
{
    const auto queue = m_databaseManager.requireQueue();
    try {
        return queue->read([&](DatabaseConnection &db) { return ListedNotes::read(db, sql, arguments, texts); });
    } catch (const TallowMarkDatabaseError &error) {
        if (error.problem() != StoreProblem::damaged)
            throw;
    }
    // A damaged store: the list's rows that still read. Their places come from the list's index
    // alone (the statement's rowids), then each row is read on its own, an unreadable one left out.
    constexpr std::string_view selectAll = "SELECT * ";
    if (!sql.starts_with(selectAll))
        throw TallowMarkDatabaseError::unavailable(storeProblemSentence(StoreProblem::damaged), StoreProblem::damaged);
    const std::string selectRowids = "SELECT rowid " + std::string(sql.substr(selectAll.size()));
    const std::vector<qint64> rowids = queue->read([&](DatabaseConnection &db) {
        std::vector<qint64> found;
        db.forEachRow(selectRowids, arguments, [&](const DatabaseRow &row) {
            found.push_back(row.integer(0));
            return true;
        });
        return found;
    });
    std::vector<NoteRecord> rows;
    rows.reserve(rowids.size());
    for (const qint64 rowid : rowids) {
        // Each in an access of its own: a read that met the damage ends its transaction in failure.
        try {
            std::ranges::move(queue->read([&](DatabaseConnection &db) {
                return ListedNotes::read(db, "SELECT * FROM notes WHERE rowid = ?", {rowid}, texts);
            }),
                              std::back_inserter(rows));
        } catch (const std::exception &) {
            // Left out: its page cannot be read.
        }
    }
    return rows;
}

std::vector<NoteRecord> NoteRepository::readListedKept(SharedRead &read, std::string_view sql,
                                                       const DatabaseArguments &arguments)
{
    const DatabaseQueue::ItemsVersion version = read.queue.itemsVersion(read.db);
    const auto same = [&](const KeptList &list) { return list.sql == sql && list.arguments == arguments; };
    {
        const std::lock_guard lock(m_keptListsMutex);
        const auto kept = std::ranges::find_if(m_keptLists, same);
        if (kept != m_keptLists.end() && kept->version == version)
            return kept->rows;
    }
    std::vector<NoteRecord> rows = ListedNotes::read(read.db, sql, arguments, ListedNotes::Texts::contentAndShownTexts);
    const std::lock_guard lock(m_keptListsMutex);
    std::erase_if(m_keptLists, same);
    if (rows.size() <= keptListRows) {
        m_keptLists.push_front({std::string(sql), arguments, version, rows});
        if (m_keptLists.size() > keptListCount)
            m_keptLists.pop_back();
    }
    return rows;
}

std::vector<NoteRecord> NoteRepository::keptAsSeen(SharedRead &read, std::string_view sql,
                                                   const DatabaseArguments &arguments, OrderGroups groups)
{
    std::vector<NoteRecord> items = readListedKept(read, sql, arguments);
    orderAsSeen(items, m_clock.now(), groups);
    return items;
}

std::optional<NoteRecord> NoteRepository::note(const QString &noteId)
{
    const auto queue = m_databaseManager.requireQueue();
    return queue->read(
        [&](DatabaseConnection &db) { return db.fetchOne<NoteRecord>("SELECT * FROM notes WHERE id = ?", {noteId}); });
}

std::vector<NoteRecord> NoteRepository::readAsSeen(std::string_view sql, const DatabaseArguments &arguments,
                                                  OrderGroups groups, Rows rows)
{
    std::vector<NoteRecord> items;
    switch (rows) {
    case Rows::listed: items = readListed(sql, arguments, ListedNotes::Texts::contentAndShownTexts); break;
    case Rows::listedContentOnly: items = readListed(sql, arguments, ListedNotes::Texts::content); break;
    case Rows::whole: items = readAll(sql, arguments); break;
    }
    orderAsSeen(items, m_clock.now(), groups);
    return items;
}

void NoteRepository::orderAsSeen(std::vector<NoteRecord> &items, const QDateTime &now, OrderGroups groups)
{
    // Each item's place is worked out once, not at every comparison of the sort.
    struct Place {
        int group = 0;
        // The age a row shows, in whole seconds; a date after now shows none.
        qint64 shownAge = 0;
        bool future = false;
        auto operator<=>(const Place &) const = default;
    };
    std::vector<std::pair<Place, std::size_t>> places;
    places.reserve(items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        const NoteRecord &item = items[index];
        int rank = 0;
        if (int(groups) & int(OrderGroups::pinnedFirst))
            rank += item.pinned ? 0 : 2;
        if (int(groups) & int(OrderGroups::openFirst))
            rank += item.completed ? 1 : 0;
        places.push_back({{rank, std::max<qint64>(item.updatedAt.secsTo(now), 0), item.updatedAt > now}, index});
    }
    const auto before = [](const auto &a, const auto &b) { return a.first < b.first; };
    // The store's order is mostly already the one seen.
    if (std::ranges::is_sorted(places, before))
        return;
    std::ranges::stable_sort(places, before);
    std::vector<NoteRecord> ordered;
    ordered.reserve(items.size());
    for (const auto &[place, index] : places)
        ordered.push_back(std::move(items[index]));
    items = std::move(ordered);
}

std::vector<NoteRecord> NoteRepository::getRecentNotesOnly(const QString &contextId, qint64 limit)
{
    return readTogether([&](SharedRead &read) { return getRecentNotesOnly(read, contextId, limit); });
}

std::vector<NoteRecord> NoteRepository::getRecentNotesOnly(SharedRead &read, const QString &contextId, qint64 limit)
{
    return keptAsSeen(read,
                      "SELECT * FROM notes\nWHERE context_id = ? AND type = ? AND archived_at IS NULL\n"
                      "ORDER BY updated_at DESC, created_at DESC\nLIMIT ?",
                      {contextId, rawValue(NoteType::note), limit}, OrderGroups::none);
}

std::vector<NoteRecord> NoteRepository::getRecentTasks(const QString &contextId, qint64 limit)
{
    return readTogether([&](SharedRead &read) { return getRecentTasks(read, contextId, limit); });
}

std::vector<NoteRecord> NoteRepository::getRecentTasks(SharedRead &read, const QString &contextId, qint64 limit)
{
    return keptAsSeen(read,
                      "SELECT * FROM notes\nWHERE context_id = ? AND type = ? AND archived_at IS NULL\n"
                      "ORDER BY completed ASC, updated_at DESC, created_at DESC\nLIMIT ?",
                      {contextId, rawValue(NoteType::task), limit}, OrderGroups::openFirst);
}

std::vector<NoteRecord> NoteRepository::getPinnedNotes(const QString &contextId, std::optional<qint64> limit)
{
    return readAsSeen("SELECT * FROM notes\nWHERE context_id = ? AND pinned = 1 AND archived_at IS NULL\n"
                      "ORDER BY updated_at DESC, created_at DESC\nLIMIT ?",
                      {contextId, limit.value_or(-1)}, OrderGroups::none);
}

std::vector<NoteRecord> NoteRepository::getOpenTasks(const QString &contextId, std::optional<qint64> limit)
{
    return readAsSeen("SELECT * FROM notes\nWHERE context_id = ? AND type = ? AND completed = 0 AND archived_at IS NULL\n"
                      "ORDER BY pinned DESC, updated_at DESC, created_at DESC\nLIMIT ?",
                      {contextId, rawValue(NoteType::task), limit.value_or(-1)}, OrderGroups::pinnedFirst);
}

std::vector<NoteRecord> NoteRepository::getLinks(const QString &contextId, std::optional<qint64> limit)
{
    return readTogether([&](SharedRead &read) { return getLinks(read, contextId, limit); });
}

std::vector<NoteRecord> NoteRepository::getLinks(SharedRead &read, const QString &contextId, std::optional<qint64> limit)
{
    // SQLite reads a negative limit as no limit.
    return keptAsSeen(read,
                      "SELECT * FROM notes\nWHERE context_id = ? AND type = ? AND archived_at IS NULL\n"
                      "ORDER BY pinned DESC, updated_at DESC, created_at DESC\nLIMIT ?",
                      {contextId, rawValue(NoteType::link), limit.value_or(-1)}, OrderGroups::pinnedFirst);
}

std::vector<NoteRecord> NoteRepository::getAllNotesForContext(const QString &contextId, std::optional<qint64> limit)
{
    return readAsSeen("SELECT * FROM notes\nWHERE context_id = ? AND archived_at IS NULL\n"
                      "ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC\nLIMIT ?",
                      {contextId, limit.value_or(-1)}, OrderGroups::pinnedThenOpen);
}

std::vector<NoteRecord> NoteRepository::getAllItems(qint64 limit, qint64 offset)
{
    return readAsSeen("SELECT * FROM notes\nWHERE archived_at IS NULL\n"
                      "ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC\nLIMIT ? OFFSET ?",
                      {limit, offset}, OrderGroups::pinnedThenOpen, Rows::listedContentOnly);
}

std::optional<NoteRecord> NoteRepository::listedItem(const QString &noteId)
{
    std::vector<NoteRecord> rows = readListed("SELECT * FROM notes WHERE id = ?", {noteId}, ListedNotes::Texts::content);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

std::vector<NoteRecord> NoteRepository::getContextItems(const QString &contextId, qint64 limit, qint64 offset)
{
    return readAsSeen("SELECT * FROM notes\nWHERE context_id = ? AND archived_at IS NULL\n"
                      "ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC\nLIMIT ? OFFSET ?",
                      {contextId, limit, offset}, OrderGroups::pinnedThenOpen, Rows::listedContentOnly);
}

std::vector<NoteRecord> NoteRepository::getItemsOfType(NoteType type, qint64 limit, qint64 offset)
{
    return readAsSeen("SELECT * FROM notes\nWHERE archived_at IS NULL AND type = ?\n"
                      "ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC\nLIMIT ? OFFSET ?",
                      {rawValue(type), limit, offset}, OrderGroups::pinnedThenOpen, Rows::listedContentOnly);
}

qint64 NoteRepository::countActiveItems(qint64 upTo)
{
    const auto queue = m_databaseManager.requireQueue();
    return queue->read([&](DatabaseConnection &db) {
        return db.fetchInteger("SELECT COUNT(*) FROM (SELECT 1 FROM notes WHERE archived_at IS NULL LIMIT ?)", {upTo})
            .value_or(0);
    });
}

qint64 NoteRepository::getActiveItemCount(const QString &contextId)
{
    const auto queue = m_databaseManager.requireQueue();
    return queue->read([&](DatabaseConnection &db) {
        qint64 count = 0;
        db.forEachRow("SELECT type, COUNT(*) AS item_count\nFROM notes\nWHERE archived_at IS NULL AND context_id = ?\n"
                      "GROUP BY type",
                      {contextId}, [&](const DatabaseRow &row) {
                          // Counted as getActiveItemCountsByContext counts: the four kinds only.
                          if (noteTypeFromRawValue(row.text(0)))
                              count += row.integer(1);
                          return true;
                      });
        return count;
    });
}

QHash<QString, qint64> NoteRepository::getActiveItemCountsByContext()
{
    const auto queue = m_databaseManager.requireQueue();
    return queue->read([](DatabaseConnection &db) {
        QHash<QString, qint64> counts;
        // Grouped by kind too and the four kinds picked here: testing each row's kind in the
        // statement costs a third more over a large store.
        db.forEachRow("SELECT context_id, type, COUNT(*) AS item_count\nFROM notes\nWHERE archived_at IS NULL\n"
                      "GROUP BY context_id, type",
                      {}, [&](const DatabaseRow &row) {
                          if (noteTypeFromRawValue(row.text(row.columnIndex("type"))))
                              counts[row.text(row.columnIndex("context_id"))] += row.integer(row.columnIndex("item_count"));
                          return true;
                      });
        return counts;
    });
}

NoteRepository::ItemCountsByKind NoteRepository::getActiveItemCountsByKind()
{
    const auto queue = m_databaseManager.requireQueue();
    return queue->read([](DatabaseConnection &db) {
        ItemCountsByKind counts;
        // Grouped as the per-context count is, which walks its covering index in order: grouping by
        // kind alone (or by kind and done flag) sorts every active row first, five times the cost at
        // 100,000 items.
        db.forEachRow("SELECT context_id, type, COUNT(*) AS item_count\nFROM notes\nWHERE archived_at IS NULL\n"
                      "GROUP BY context_id, type",
                      {}, [&](const DatabaseRow &row) {
                          const qint64 count = row.integer(2);
                          // A kind this build does not know is counted nowhere, as every list leaves it out.
                          const std::optional<NoteType> type = noteTypeFromRawValue(row.text(1));
                          if (!type)
                              return true;
                          switch (*type) {
                          case NoteType::note: counts.notes += count; break;
                          case NoteType::task: counts.openTasks += count; break;
                          case NoteType::link: counts.links += count; break;
                          case NoteType::media: counts.media += count; break;
                          }
                          return true;
                      });
        counts.completedTasks = db.fetchInteger("SELECT COUNT(*) FROM notes\n"
                                                "WHERE archived_at IS NULL AND type = ? AND completed != 0",
                                                {rawValue(NoteType::task)})
                                    .value_or(0);
        counts.openTasks -= counts.completedTasks;
        return counts;
    });
}

std::vector<NoteRecord> NoteRepository::searchNotes(const QString &contextId, const QString &query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Not escaped: a typed "%" or "_" acts as a wildcard.
    const QString pattern = QLatin1Char('%') + trimmed + QLatin1Char('%');
    std::string sql = "SELECT * FROM notes\nWHERE context_id = ? AND archived_at IS NULL\n"
                      "AND (content LIKE ? OR title LIKE ? OR url LIKE ? OR domain LIKE ? OR link_title LIKE ?)\n";
    DatabaseArguments arguments{contextId, pattern, pattern, pattern, pattern, pattern};
    // The piece of the pattern that the fewest rows of the store may hold, when few enough do.
    const QStringList pieces = SearchPieces::ofLikePattern(trimmed);
    const std::optional<NoteSearchIndex::Holding> narrowing = pieces.isEmpty() ? std::nullopt : m_databaseManager.requireQueue()->read(
        [&](DatabaseConnection &db) {
            std::optional<NoteSearchIndex::Holding> fewest;
            for (const QString &piece : pieces) {
                std::optional<NoteSearchIndex::Holding> held = NoteSearchIndex::itemsHolding(db, piece, mostNarrowedForCard);
                if (held && (!fewest || held->rows < fewest->rows))
                    fewest = std::move(held);
            }
            return fewest;
        });
    if (narrowing) {
        sql += "AND rowid IN (" + narrowing->rowids + ")\n";
        std::ranges::copy(narrowing->arguments, std::back_inserter(arguments));
    }
    sql += "ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC\nLIMIT 100";
    return readAsSeen(sql, arguments, OrderGroups::pinnedThenOpen);
}

ItemSearch NoteRepository::searchItems(ItemSearch::List list, const QString &query, ItemSearch::Reach reach)
{
    return ItemSearch(m_databaseManager, m_clock, std::move(list), query, reach);
}

} // namespace tallowmark

#include "moc_NoteRepository.cpp"
