#include "store/NoteSearchIndex.h"

#include "platform/Logger.h"
#include "store/SearchPieces.h"
#include "store/TallowMarkDiagnostics.h"

#include <QChar>

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace tallowmark::NoteSearchIndex {

namespace {

// Only the index's rows: no copy of the texts (they are the tables'), no sizes (nothing is ranked),
// and which rows hold a run rather than where (a query asks for every run of a piece).
constexpr const char *indexOptions = "content='', columnsize=0, detail=none, tokenize='trigram'";

// What a row's entry holds: the texts the searches read, one line each.
std::string itemText(const char *row)
{
    const std::string r(row);
    return SearchPieces::indexedFormSql("coalesce(" + r + ".title, '') || char(10) || coalesce(" + r
                                        + ".content, '') || char(10) || coalesce(" + r + ".url, '') || char(10) || coalesce("
                                        + r + ".domain, '') || char(10) || coalesce(" + r + ".link_title, '')");
}

std::string imageText(const char *row)
{
    return SearchPieces::indexedFormSql("coalesce(" + std::string(row) + ".file_path, '')");
}

// One indexed table: its index, the note of its changed rows, how far its rows are taken in (the
// progress row's column: every rowid up to it), and what an entry holds.
struct Indexed {
    const char *table;
    const char *index;
    const char *changes;
    const char *done;
    std::string (*text)(const char *row);
    const char *textColumns;
};

const Indexed items{"notes", "tallowmark_item_search", "tallowmark_item_search_changes", "items_done", itemText,
                    "title, content, url, domain, link_title"};
const Indexed images{"attachments", "tallowmark_image_search", "tallowmark_image_search_changes", "images_done",
                     imageText, "file_path"};

constexpr const char *progressTable = "tallowmark_search_progress";

std::string done(const Indexed &indexed)
{
    return std::string("(SELECT ") + indexed.done + " FROM " + progressTable + ")";
}

// A row the index holds changed or went: noted with the text its entry was made of (the first note of
// a row is what the index holds); a row added at a rowid the index had passed, with none.
void createTriggers(DatabaseConnection &db, const Indexed &indexed)
{
    const std::string prefix = std::string("CREATE TRIGGER ") + indexed.index;
    const std::string note = std::string(" BEGIN INSERT INTO ") + indexed.changes + " (item, text) VALUES (";
    db.execute(prefix + "_insert AFTER INSERT ON " + indexed.table + " WHEN new.rowid <= " + done(indexed) + note
               + "new.rowid, NULL); END");
    db.execute(prefix + "_delete AFTER DELETE ON " + indexed.table + " WHEN old.rowid <= " + done(indexed) + note
               + "old.rowid, " + indexed.text("old") + "); END");
    db.execute(prefix + "_update AFTER UPDATE OF " + indexed.textColumns + " ON " + indexed.table
               + " WHEN old.rowid <= " + done(indexed) + note + "old.rowid, " + indexed.text("old") + "); END");
}

std::string matching(const Indexed &indexed)
{
    return std::string("SELECT rowid FROM ") + indexed.index + " WHERE " + indexed.index + " MATCH ?";
}

// Takes the changed rows and the tail of one table in, up to `rows`; how many it took.
qint64 foldStepOf(DatabaseConnection &db, const Indexed &indexed, qint64 rows)
{
    const std::string table(indexed.table);
    const std::string index(indexed.index);
    const std::string changes(indexed.changes);
    // The changed rows first: each one's entry as the index holds it goes, its text as it is now comes.
    const std::string chosen = "WITH chosen AS (SELECT DISTINCT item FROM " + changes + " ORDER BY item LIMIT ?) ";
    qint64 taken = db.fetchInteger(chosen + "SELECT count(*) FROM chosen", {rows}).value_or(0);
    if (taken > 0) {
        db.execute(chosen + "INSERT INTO " + index + " (" + index + ", rowid, text) SELECT 'delete', item, text FROM "
                       + changes + " AS noted WHERE item IN chosen AND text IS NOT NULL AND seq = (SELECT min(seq) FROM "
                       + changes + " WHERE item = noted.item)",
                   {rows});
        db.execute(chosen + "INSERT INTO " + index + " (rowid, text) SELECT rowid, " + indexed.text(indexed.table)
                       + " FROM " + table + " WHERE rowid IN chosen",
                   {rows});
        db.execute(chosen + "DELETE FROM " + changes + " WHERE item IN chosen", {rows});
    }
    // Then the rows added since the last step, in rowid order.
    const qint64 from = db.fetchInteger(std::string("SELECT ") + indexed.done + " FROM " + progressTable).value_or(0);
    const std::optional<qint64> upTo = db.fetchInteger(
        "SELECT max(rowid) FROM (SELECT rowid FROM " + table + " WHERE rowid > ? ORDER BY rowid LIMIT ?)",
        {from, std::max<qint64>(rows - taken, 0)});
    if (upTo) {
        taken += db.execute("INSERT INTO " + index + " (rowid, text) SELECT rowid, " + indexed.text(indexed.table)
                                + " FROM " + table + " WHERE rowid > ? AND rowid <= ?",
                            {from, *upTo});
        db.execute(std::string("UPDATE ") + progressTable + " SET " + indexed.done + " = ?", {*upTo});
    }
    return taken;
}

qint64 waitingIn(DatabaseConnection &db, const Indexed &indexed, qint64 upTo)
{
    const qint64 tail = db.fetchInteger(std::string("SELECT count(*) FROM (SELECT 1 FROM ") + indexed.table
                                            + " WHERE rowid > " + done(indexed) + " LIMIT ?)",
                                        {upTo})
                            .value_or(0);
    return tail
        + db.fetchInteger(std::string("SELECT count(*) FROM (SELECT DISTINCT item FROM ") + indexed.changes + " LIMIT ?)",
                          {upTo})
              .value_or(0);
}

std::optional<Holding> holding(DatabaseConnection &db, const Indexed &indexed, const QString &piece, qint64 most)
{
    if (!db.tableExists(QString::fromLatin1(progressTable)))
        return std::nullopt;
    const QString query = SearchPieces::trigramQuery(piece);
    const qint64 indexedRows =
        db.fetchInteger("SELECT count(*) FROM (" + matching(indexed) + " LIMIT ?)", {query, most + 1}).value_or(0);
    const qint64 rows = indexedRows + waitingIn(db, indexed, most + 1);
    if (rows > most)
        return std::nullopt;
    const qint64 upTo = db.fetchInteger(std::string("SELECT ") + indexed.done + " FROM " + progressTable).value_or(0);
    return Holding{std::string("SELECT rowid AS item FROM ") + indexed.index + " WHERE " + indexed.index + " MATCH ? UNION SELECT rowid FROM "
                       + indexed.table + " WHERE rowid > ? UNION SELECT item FROM " + indexed.changes,
                   {query, upTo},
                   rows};
}

const Logger &indexLogger()
{
    static const Logger logger(QStringLiteral("SearchIndex"));
    return logger;
}

// Asks a private in-memory index how it folds each character that has a lower case of its own.
std::optional<QSet<char32_t>> foldingDifferences()
{
    sqlite3 *probe = nullptr;
    const auto close = [&] { sqlite3_close(probe); };
    if (sqlite3_open_v2(":memory:", &probe, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK
        || sqlite3_exec(probe, "CREATE VIRTUAL TABLE probe USING fts5(text, tokenize='trigram')", nullptr, nullptr, nullptr)
            != SQLITE_OK) {
        close();
        return std::nullopt;
    }
    sqlite3_stmt *add = nullptr;
    sqlite3_stmt *find = nullptr;
    sqlite3_prepare_v2(probe, "INSERT INTO probe (rowid, text) VALUES (?, ?)", -1, &add, nullptr);
    sqlite3_prepare_v2(probe, "SELECT 1 FROM probe WHERE probe MATCH ? AND rowid = ?", -1, &find, nullptr);
    QSet<char32_t> unsafe;
    for (char32_t character = 1; character <= QChar::LastValidCodePoint; ++character) {
        if (QChar::isSurrogate(character) || QChar::toLower(character) == character)
            continue;
        const QString alone = QString::fromUcs4(&character, 1);
        const QString lower = alone.toLower();
        // Three of each: one run of the index.
        const QByteArray stored = SearchPieces::indexedForm(alone.repeated(3)).toUtf8();
        const QByteArray asked = (QLatin1Char('"') + lower.repeated(3) + QLatin1Char('"')).toUtf8();
        sqlite3_bind_int64(add, 1, character);
        sqlite3_bind_text(add, 2, stored.constData(), int(stored.size()), SQLITE_TRANSIENT);
        sqlite3_step(add);
        sqlite3_reset(add);
        sqlite3_bind_text(find, 1, asked.constData(), int(asked.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(find, 2, character);
        const bool found = sqlite3_step(find) == SQLITE_ROW;
        sqlite3_reset(find);
        if (!found) {
            for (const char32_t part : lower.toStdU32String())
                unsafe.insert(part);
        }
    }
    sqlite3_finalize(add);
    sqlite3_finalize(find);
    close();
    return unsafe;
}

} // namespace

void create(DatabaseConnection &db)
{
    for (const Indexed *indexed : {&items, &images}) {
        try {
            db.execute(std::string("CREATE VIRTUAL TABLE ") + indexed->index + " USING fts5(text, " + indexOptions + ")");
        } catch (const SQLite::Exception &error) {
            TallowMarkDiagnostics::log(QStringLiteral("search index not made error=") + QString::fromUtf8(error.what()),
                                       QStringLiteral("[TallowMarkSearchIndex]"), indexLogger(),
                                       TallowMarkDiagnosticsLevel::warning);
            if (indexed != &items)
                db.execute(std::string("DROP TABLE ") + items.index);
            return;
        }
        db.execute(std::string("CREATE TABLE ") + indexed->changes
                   + " (seq INTEGER PRIMARY KEY, item INTEGER NOT NULL, text TEXT)");
    }
    // Every row stored before waits for the steps.
    db.execute(std::string("CREATE TABLE ") + progressTable
               + " (items_done INTEGER NOT NULL, images_done INTEGER NOT NULL)");
    db.execute(std::string("INSERT INTO ") + progressTable + " VALUES (0, 0)");
    createTriggers(db, items);
    createTriggers(db, images);
}

bool foldStep(DatabaseConnection &db, qint64 rows)
{
    if (!db.tableExists(QString::fromLatin1(progressTable)))
        return false;
    const qint64 taken = foldStepOf(db, items, rows);
    foldStepOf(db, images, rows - taken);
    return waiting(db, 1) > 0;
}

qint64 waiting(DatabaseConnection &db, qint64 upTo)
{
    if (!db.tableExists(QString::fromLatin1(progressTable)))
        return 0;
    return waitingIn(db, items, upTo) + waitingIn(db, images, upTo);
}

const std::optional<QSet<char32_t>> &unsafeCharacters()
{
    static const std::optional<QSet<char32_t>> unsafe = foldingDifferences();
    return unsafe;
}

std::optional<Holding> itemsHolding(DatabaseConnection &db, const QString &piece, qint64 most)
{
    return holding(db, items, piece, most);
}

std::optional<Holding> imageItemsHolding(DatabaseConnection &db, const QString &piece, qint64 most)
{
    std::optional<Holding> found = holding(db, images, piece, most);
    if (found)
        found->rowids = "SELECT notes.rowid AS item FROM attachments CROSS JOIN notes ON notes.id = attachments.note_id "
                        "WHERE attachments.rowid IN ("
            + found->rowids + ")";
    return found;
}

} // namespace tallowmark::NoteSearchIndex
