#include "store/ItemSearch.h"

#include "store/DatabaseManager.h"
#include "store/ListedNotes.h"
#include "store/NoteRepository.h"
#include "store/NoteSearchIndex.h"
#include "store/SearchPieces.h"
#include "store/StoreProblem.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <span>
#include <string>

namespace tallowmark {

namespace {

// The order of every item list; the rowid last, as each list's index holds its rows of one place.
constexpr const char *listOrder = " ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC, rowid ASC";
constexpr const char *qualifiedListOrder =
    " ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC, notes.rowid ASC";

// A query has few pieces; the longest narrow the most, and asking the index for each costs a read.
constexpr qsizetype piecesTried = 4;

// Too many contexts hold the piece to name them all in one statement: the list is walked.
constexpr qsizetype mostContexts = 500;

// Looking a row up by its rowid costs about as much as reading this many entries of a list's own
// index in order (which holds each row's place): a list up to this many times the rows found is
// read by its index, testing each entry, in place of looking each found row up and ordering them.
constexpr qint64 entriesPerLookup = 4;

std::string placeholders(qsizetype count)
{
    std::string marks;
    for (qsizetype mark = 0; mark < count; ++mark)
        marks += mark == 0 ? "?" : ", ?";
    return marks;
}

QString rowidList(std::span<const qint64> rowids)
{
    QStringList numbers;
    numbers.reserve(qsizetype(rowids.size()));
    for (const qint64 rowid : rowids)
        numbers.append(QString::number(rowid));
    return QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

ItemSearch::ItemSearch(DatabaseManager &manager, const Clock &clock, List list, const QString &query, Reach reach)
    : m_manager(manager)
    , m_clock(clock)
    , m_list(std::move(list))
    , m_query(query)
    , m_reach(reach)
{
}

std::string ItemSearch::listFilter(DatabaseArguments &arguments, bool byRowid) const
{
    // A column under a unary plus is no index's.
    const std::string column = byRowid ? "+" : "";
    std::string filter = " WHERE " + column + "archived_at IS NULL";
    if (m_list.type) {
        filter += " AND " + column + "type = ?";
        arguments.emplace_back(rawValue(*m_list.type));
    }
    if (m_list.contextId) {
        filter += " AND " + column + "context_id = ?";
        arguments.emplace_back(*m_list.contextId);
    }
    return filter;
}

void ItemSearch::plan()
{
    m_planned = true;
    const std::optional<QSet<char32_t>> &unsafe = NoteSearchIndex::unsafeCharacters();
    if (!unsafe)
        return;
    QStringList pieces = SearchPieces::ofLowerCasedQuery(m_query.toLower(), *unsafe);
    std::ranges::stable_sort(pieces, [](const QString &a, const QString &b) { return a.size() > b.size(); });
    if (pieces.size() > piecesTried)
        pieces.resize(piecesTried);
    if (pieces.isEmpty())
        return;
    const auto queue = m_manager.requireQueue();
    m_narrowed = queue->read([&](DatabaseConnection &db) -> std::optional<std::vector<qint64>> {
        // Each context's searched texts, lower-cased as the match lower-cases them.
        std::vector<std::pair<QString, QStringList>> contexts;
        if (m_reach.contextTexts) {
            db.forEachRow("SELECT id, title, subtitle, source_app_name FROM contexts", {}, [&](const DatabaseRow &row) {
                QStringList texts;
                for (int column = 1; column < 4; ++column)
                    texts.append(row.anyValueAsText(column).toLower());
                contexts.emplace_back(row.anyValueAsText(0), std::move(texts));
                return true;
            });
        }
        struct Narrowing {
            NoteSearchIndex::Holding items;
            std::optional<NoteSearchIndex::Holding> images;
            QStringList contextIds;
            qint64 rows = 0;
        };
        std::optional<Narrowing> best;
        for (const QString &piece : std::as_const(pieces)) {
            const std::optional<NoteSearchIndex::Holding> items = NoteSearchIndex::itemsHolding(db, piece, mostNarrowed);
            if (!items)
                continue;
            Narrowing narrowing{*items, std::nullopt, {}, items->rows};
            if (m_reach.imagePaths) {
                narrowing.images = NoteSearchIndex::imageItemsHolding(db, piece, mostNarrowed);
                if (!narrowing.images)
                    continue;
                narrowing.rows += narrowing.images->rows;
            }
            for (const auto &[id, texts] : contexts) {
                if (std::ranges::any_of(texts, [&](const QString &text) { return text.contains(piece); }))
                    narrowing.contextIds.append(id);
            }
            if (narrowing.contextIds.size() > mostContexts)
                continue;
            if (!narrowing.contextIds.isEmpty()) {
                DatabaseArguments arguments(narrowing.contextIds.cbegin(), narrowing.contextIds.cend());
                arguments.emplace_back(mostNarrowed + 1);
                narrowing.rows += db.fetchInteger("SELECT count(*) FROM (SELECT 1 FROM notes WHERE archived_at IS NULL "
                                                  "AND context_id IN ("
                                                      + placeholders(narrowing.contextIds.size()) + ") LIMIT ?)",
                                                  arguments)
                                      .value_or(0);
            }
            if (narrowing.rows <= mostNarrowed && (!best || narrowing.rows < best->rows))
                best = std::move(narrowing);
        }
        if (!best)
            return std::nullopt;
        DatabaseArguments arguments = best->items.arguments;
        std::string found = best->items.rowids;
        if (best->images) {
            found += " UNION " + best->images->rowids;
            std::ranges::copy(best->images->arguments, std::back_inserter(arguments));
        }
        if (!best->contextIds.isEmpty()) {
            found += " UNION SELECT rowid FROM notes WHERE context_id IN (" + placeholders(best->contextIds.size()) + ")";
            std::ranges::copy(best->contextIds, std::back_inserter(arguments));
        }
        // A short list (a context's, a kind's) is read by its own index, which holds each row's place;
        // else the few rows come first, each then looked up by its rowid: never a walk of a long list.
        bool readByList = false;
        if (m_list.contextId || m_list.type) {
            DatabaseArguments counted;
            const std::string filter = listFilter(counted);
            const qint64 most = entriesPerLookup * best->rows;
            counted.emplace_back(most + 1);
            readByList = db.fetchInteger("SELECT count(*) FROM (SELECT 1 FROM notes" + filter + " LIMIT ?)", counted)
                             .value_or(most + 1)
                <= most;
        }
        std::string sql;
        if (readByList) {
            DatabaseArguments listed;
            sql = "SELECT rowid FROM notes" + listFilter(listed) + " AND +rowid IN (" + found + ")" + listOrder;
            std::ranges::move(arguments, std::back_inserter(listed));
            arguments = std::move(listed);
        } else {
            sql = "SELECT notes.rowid FROM (" + found + ") AS found CROSS JOIN notes ON notes.rowid = found.item"
                + listFilter(arguments) + qualifiedListOrder;
        }
        std::vector<qint64> rows;
        db.forEachRow(sql, arguments, [&](const DatabaseRow &row) {
            rows.push_back(row.integer(0));
            return true;
        });
        return rows;
    });
}

std::vector<qint64> ItemSearch::nextWalked()
{
    if (m_walkEnded)
        return {};
    const auto queue = m_manager.requireQueue();
    return queue->read([&](DatabaseConnection &db) {
        std::vector<qint64> rows;
        std::optional<Place> last;
        const auto readAfter = [&](const char *condition, DatabaseArguments place) {
            DatabaseArguments arguments;
            const std::string sql = "SELECT rowid, pinned, completed, updated_at, created_at FROM notes"
                + listFilter(arguments) + condition + listOrder + " LIMIT ?";
            std::ranges::move(place, std::back_inserter(arguments));
            arguments.emplace_back(pageRows - std::ssize(rows));
            db.forEachRow(sql, arguments, [&](const DatabaseRow &row) {
                rows.push_back(row.integer(0));
                last = Place{row.value(1), row.value(2), row.value(3), row.value(4), row.integer(0)};
                return true;
            });
        };
        if (!m_after) {
            readAfter("", {});
        } else {
            // The rows after the last one, in the list's order: those of its place with a later rowid,
            // then each wider group of the order in turn, every read one range of the list's index.
            const Place &p = *m_after;
            const struct Level {
                const char *condition;
                DatabaseArguments place;
            } levels[] = {
                {" AND pinned = ? AND completed = ? AND updated_at = ? AND created_at = ? AND rowid > ?",
                 {p.pinned, p.completed, p.updatedAt, p.createdAt, p.rowid}},
                {" AND pinned = ? AND completed = ? AND updated_at = ? AND created_at < ?",
                 {p.pinned, p.completed, p.updatedAt, p.createdAt}},
                {" AND pinned = ? AND completed = ? AND updated_at < ?", {p.pinned, p.completed, p.updatedAt}},
                {" AND pinned = ? AND completed > ?", {p.pinned, p.completed}},
                {" AND pinned < ?", {p.pinned}},
            };
            for (const Level &level : levels) {
                if (std::ssize(rows) >= pageRows)
                    break;
                readAfter(level.condition, level.place);
            }
        }
        m_walkEnded = std::ssize(rows) < pageRows;
        if (last)
            m_after = std::move(last);
        return rows;
    });
}

std::vector<NoteRecord> ItemSearch::listed(const std::vector<qint64> &rowids)
{
    const auto queue = m_manager.requireQueue();
    DatabaseArguments arguments;
    const std::string sql =
        "SELECT * FROM notes" + listFilter(arguments, true) + " AND rowid IN (SELECT value FROM json_each(?))";
    arguments.emplace_back(QString());
    // Each row's place among `rowids`, by its rowid and by its id.
    QHash<qint64, std::size_t> rowPlaces;
    for (std::size_t place = 0; place < rowids.size(); ++place)
        rowPlaces.insert(rowids[place], place);
    QHash<QString, std::size_t> places;
    const auto read = [&](std::span<const qint64> some) {
        arguments.back() = DatabaseArgument(rowidList(some));
        return queue->read([&](DatabaseConnection &db) {
            std::vector<NoteRecord> records = ListedNotes::read(db, sql, arguments, ListedNotes::Texts::content);
            db.forEachRow("SELECT rowid, id FROM notes WHERE rowid IN (SELECT value FROM json_each(?))",
                          {arguments.back()}, [&](const DatabaseRow &row) {
                              places.insert(row.anyValueAsText(1), rowPlaces.value(row.integer(0)));
                              return true;
                          });
            return records;
        });
    };
    std::vector<NoteRecord> found;
    try {
        found = read(rowids);
    } catch (const std::exception &error) {
        if (storeProblemOf(error) != StoreProblem::damaged)
            throw;
        // A damaged store: each row read on its own, one that cannot be read left out.
        for (const qint64 &rowid : rowids) {
            try {
                std::ranges::move(read({&rowid, 1}), std::back_inserter(found));
            } catch (const std::exception &) {
                // Left out: its page cannot be read.
            }
        }
    }
    // In the order the rows were found in.
    std::ranges::sort(found, {}, [&](const NoteRecord &record) { return places.value(record.id); });
    NoteRepository::orderAsSeen(found, m_clock.now(), NoteRepository::OrderGroups::pinnedThenOpen);
    return found;
}

std::vector<NoteRecord> ItemSearch::next()
{
    if (!m_planned)
        plan();
    while (true) {
        std::vector<qint64> rows;
        if (m_narrowed) {
            const std::size_t end = std::min(m_narrowed->size(), m_given + std::size_t(pageRows));
            rows.assign(m_narrowed->begin() + std::ptrdiff_t(m_given), m_narrowed->begin() + std::ptrdiff_t(end));
            m_given = end;
        } else {
            rows = nextWalked();
        }
        if (rows.empty())
            return {};
        // A page whose rows all went since they were found is followed by the next.
        if (std::vector<NoteRecord> page = listed(rows); !page.empty())
            return page;
    }
}

} // namespace tallowmark
