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

// One indexed table: its index, the columns of the progress row that say how far the rows stored
// before the index are indexed, and what an entry holds.
struct Indexed {
    const char *table;
    const char *index;
    const char *done;
    const char *end;
    std::string (*text)(const char *row);
    const char *textColumns;
};

const Indexed items{"notes", "tallowmark_item_search", "items_done", "items_end", itemText,
                    "title, content, url, domain, link_title"};
const Indexed images{"attachments", "tallowmark_image_search", "images_done", "images_end", imageText, "file_path"};

constexpr const char *progressTable = "tallowmark_search_build";

// Whether the row's entry is the index's to keep: written after the index was made, or indexed by a
// build step already. The others are the build's: a trigger that removed their entry would remove
// what was never added.
std::string kept(const Indexed &indexed, const char *row)
{
    const std::string progress = std::string(" FROM ") + progressTable + ")";
    return std::string(row) + ".rowid <= (SELECT " + indexed.done + progress + " OR " + row + ".rowid > (SELECT "
        + indexed.end + progress;
}

std::string addEntry(const Indexed &indexed, const char *row)
{
    return std::string("INSERT INTO ") + indexed.index + " (rowid, text) VALUES (" + row + ".rowid, " + indexed.text(row)
        + ");";
}

std::string removeEntry(const Indexed &indexed, const char *row)
{
    return std::string("INSERT INTO ") + indexed.index + " (" + indexed.index + ", rowid, text) VALUES ('delete', " + row
        + ".rowid, " + indexed.text(row) + ");";
}

void createTriggers(DatabaseConnection &db, const Indexed &indexed)
{
    const std::string prefix = std::string("CREATE TRIGGER ") + indexed.index;
    db.execute(prefix + "_insert AFTER INSERT ON " + indexed.table + " WHEN " + kept(indexed, "new") + " BEGIN "
               + addEntry(indexed, "new") + " END");
    db.execute(prefix + "_delete AFTER DELETE ON " + indexed.table + " WHEN " + kept(indexed, "old") + " BEGIN "
               + removeEntry(indexed, "old") + " END");
    db.execute(prefix + "_update AFTER UPDATE OF " + indexed.textColumns + " ON " + indexed.table + " WHEN "
               + kept(indexed, "old") + " BEGIN " + removeEntry(indexed, "old") + " " + addEntry(indexed, "new") + " END");
}

// Indexes up to `rows` more of the table's rows stored before the index; how many it took.
qint64 buildStepOf(DatabaseConnection &db, const Indexed &indexed, qint64 rows)
{
    const std::string progress = std::string(" FROM ") + progressTable;
    const qint64 done = db.fetchInteger(std::string("SELECT ") + indexed.done + progress).value_or(0);
    const qint64 end = db.fetchInteger(std::string("SELECT ") + indexed.end + progress).value_or(0);
    if (done >= end || rows <= 0)
        return 0;
    const qint64 upTo = db.fetchInteger(std::string("SELECT max(rowid) FROM (SELECT rowid FROM ") + indexed.table
                                            + " WHERE rowid > ? AND rowid <= ? ORDER BY rowid LIMIT ?)",
                                        {done, end, rows})
                            .value_or(end);
    const int added = db.execute(std::string("INSERT INTO ") + indexed.index + " (rowid, text) SELECT rowid, "
                                     + indexed.text(indexed.table) + " FROM " + indexed.table
                                     + " WHERE rowid > ? AND rowid <= ?",
                                 {done, upTo});
    db.execute(std::string("UPDATE ") + progressTable + " SET " + indexed.done + " = ?", {upTo});
    return std::max<qint64>(added, 1);
}

std::string matching(const Indexed &indexed)
{
    return std::string("SELECT rowid FROM ") + indexed.index + " WHERE " + indexed.index + " MATCH ?";
}

std::optional<qint64> countHolding(DatabaseConnection &db, const Indexed &indexed, const QString &piece, qint64 most)
{
    const qint64 count = db.fetchInteger("SELECT count(*) FROM (" + matching(indexed) + " LIMIT ?)",
                                         {matchArgument(piece), most + 1})
                             .value_or(0);
    if (count > most)
        return std::nullopt;
    return count;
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
    }
    db.execute(std::string("CREATE TABLE ") + progressTable
               + " (items_done INTEGER NOT NULL, items_end INTEGER NOT NULL, "
                 "images_done INTEGER NOT NULL, images_end INTEGER NOT NULL)");
    db.execute(std::string("INSERT INTO ") + progressTable
               + " SELECT 0, (SELECT coalesce(max(rowid), 0) FROM notes), 0, (SELECT coalesce(max(rowid), 0) FROM attachments)");
    createTriggers(db, items);
    createTriggers(db, images);
}

bool buildStep(DatabaseConnection &db, qint64 rows)
{
    if (!db.tableExists(QString::fromLatin1(progressTable)))
        return false;
    const qint64 taken = buildStepOf(db, items, rows);
    buildStepOf(db, images, rows - taken);
    return !isBuilt(db);
}

bool isBuilt(DatabaseConnection &db)
{
    if (!db.tableExists(QString::fromLatin1(progressTable)))
        return false;
    return db.fetchInteger(std::string("SELECT items_done >= items_end AND images_done >= images_end FROM ")
                           + progressTable)
               .value_or(0)
        != 0;
}

const std::optional<QSet<char32_t>> &unsafeCharacters()
{
    static const std::optional<QSet<char32_t>> unsafe = foldingDifferences();
    return unsafe;
}

std::optional<qint64> itemsHolding(DatabaseConnection &db, const QString &piece, qint64 most)
{
    return countHolding(db, items, piece, most);
}

std::optional<qint64> imagesHolding(DatabaseConnection &db, const QString &piece, qint64 most)
{
    return countHolding(db, images, piece, most);
}

std::string itemHolds()
{
    return "rowid IN (" + matching(items) + ")";
}

std::string imageHolds()
{
    return "id IN (SELECT note_id FROM attachments WHERE rowid IN (" + matching(images) + "))";
}

QString matchArgument(const QString &piece)
{
    return SearchPieces::trigramQuery(piece);
}

} // namespace tallowmark::NoteSearchIndex
