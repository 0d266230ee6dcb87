#pragma once

#include "platform/Clock.h"
#include "store/DatabaseArgument.h"
#include "store/NoteRecord.h"
#include "store/NoteType.h"

#include <QString>

#include <optional>
#include <vector>

namespace tallowmark {

class DatabaseManager;

// The rows of one item list that may match a search, in the list's order, a page at a time, for a
// caller that applies its own match to each. The store's full-text index narrows them to the few that
// hold a piece of the query (NoteSearchIndex); where it cannot (a query without a piece of three
// characters, a piece most rows hold, an index still being built) every row of the list is given, in
// pages read by their place in the list, so no page costs more than the one before. Each page is one
// read of the store; what was written between two reads shows in the later pages only.
class ItemSearch final {
public:
    // The active items of the list, in the order of every item list: pinned first, open before
    // completed, newest change first.
    struct List {
        std::optional<NoteType> type;
        std::optional<QString> contextId;
    };
    // What the caller's match reads besides an item's own searched texts (title, content, address,
    // domain, page title).
    struct Reach {
        bool imagePaths = false;
        bool contextTexts = false;
    };
    // The rows the index may narrow a search to; past them the list is walked.
    static constexpr qint64 mostNarrowed = 20'000;
    // The rows of a page.
    static constexpr qint64 pageRows = 250;

    // `query`: the text the caller's match looks for, trimmed; it is lower-cased as that match does.
    ItemSearch(DatabaseManager &manager, const Clock &clock, List list, const QString &query, Reach reach);

    // The next rows that may match, listed as the dashboard's lists read them (a long content
    // shortened, its whole size beside it) and in the order their ages show; empty once none are left.
    // Throws what the store throws.
    std::vector<NoteRecord> next();
    // Whether the index narrowed the rows; known after the first next().
    bool isNarrowed() const { return m_narrowed.has_value(); }

private:
    // A row's place in the list's order, as stored.
    struct Place {
        DatabaseArgument pinned;
        DatabaseArgument completed;
        DatabaseArgument updatedAt;
        DatabaseArgument createdAt;
        qint64 rowid = 0;
    };
    void plan();
    std::vector<qint64> nextWalked();
    // The rows of `rowids` still in the list, in that order.
    std::vector<NoteRecord> listed(const std::vector<qint64> &rowids);
    // " WHERE ..." of the list, and its arguments appended. `byRowid`: the rows are named by their
    // rowids, so the test is kept from the list's indexes (a read of a few rows never walks one).
    std::string listFilter(DatabaseArguments &arguments, bool byRowid = false) const;

    DatabaseManager &m_manager;
    const Clock &m_clock;
    List m_list;
    QString m_query;
    Reach m_reach;
    bool m_planned = false;
    // The narrowed rows in the list's order, and how many were given.
    std::optional<std::vector<qint64>> m_narrowed;
    std::size_t m_given = 0;
    // The walk's last row, and whether it reached the list's end.
    std::optional<Place> m_after;
    bool m_walkEnded = false;
};

} // namespace tallowmark
