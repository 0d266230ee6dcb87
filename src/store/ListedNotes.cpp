#include "store/ListedNotes.h"

#include "store/DatabaseAccessError.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace tallowmark::ListedNotes {

namespace {

// The texts besides the content that a card's row at most shows: an item's title, its site and its page
// title. An import stores them as its package gives them, of any length.
constexpr std::array<const char *, 3> shownTexts{"title", "domain", "link_title"};

// A row as the lists read it: every column but the texts read apart (ListedTextReader).
struct ListedNote {
    static constexpr const char *databaseTableName = "notes";
    static constexpr std::array<const char *, 20> databaseColumns{
        "id",          "context_id",   "project_id",   "type",        "title",
        "content",     "format",       "url",          "domain",      "link_title",
        "favicon_path", "pinned",      "completed",    "archived_at", "created_at",
        "updated_at",  "listed_rowid", "listed_title_apart", "listed_domain_apart", "listed_link_title_apart"};

    static ListedNote fromRow(const DatabaseRow &row)
    {
        const int extra = int(NoteRecord::databaseColumns.size());
        ListedNote note{NoteRecord::fromRow(row), row.integer(extra), {}};
        for (std::size_t text = 0; text < shownTexts.size(); ++text)
            note.apart[text] = row.flag(extra + 1 + int(text));
        return note;
    }

    NoteRecord record;
    qint64 rowid = 0;
    // Which of shownTexts is a text to be read apart (else it is as stored: absent, or not a text).
    std::array<bool, shownTexts.size()> apart{};
};

// Whether a column holds a text (or bytes): SQLite tells the type from the row's header alone.
std::string isText(std::string_view column)
{
    return "typeof(" + std::string(column) + ") IN ('text', 'blob')";
}

bool isShownText(std::string_view column)
{
    return std::ranges::find(shownTexts, column) != shownTexts.end();
}

// The columns of a listed row, to follow "SELECT ": an empty content in place of the stored one, and
// the same for the shown texts when they too are read apart.
std::string listedColumns(Texts texts)
{
    const bool shownApart = texts == Texts::contentAndShownTexts;
    std::string columns;
    for (const char *column : NoteRecord::databaseColumns) {
        if (!columns.empty())
            columns += ", ";
        const std::string_view name(column);
        if (name == "content")
            columns += "'' AS content";
        else if (shownApart && isShownText(name))
            columns += "CASE WHEN " + isText(name) + " THEN '' ELSE " + std::string(name) + " END AS " + std::string(name);
        else
            columns += name;
    }
    columns += ", rowid AS listed_rowid";
    for (const char *column : shownTexts)
        columns += ", " + (shownApart ? isText(column) : std::string("0")) + " AS listed_" + column + "_apart";
    return columns;
}

// A list statement: "SELECT * FROM notes..." without the texts read apart.
std::string listed(std::string_view selectAll, Texts texts)
{
    constexpr std::string_view star = "SELECT * ";
    return "SELECT " + listedColumns(texts) + " " + std::string(selectAll.substr(star.size()));
}

// The first listedContentLength characters of a row's text in one column, and its size when that is
// not all of it. Read as a byte range of the stored value: SQLite's own functions (substr, length)
// would read a value of megabytes whole, page after page, to give its start.
class ListedTextReader {
public:
    ListedTextReader(sqlite3 *database, const char *column)
        : m_database(database)
        , m_column(column)
    {
    }
    ~ListedTextReader()
    {
        if (m_blob)
            sqlite3_blob_close(m_blob);
    }
    ListedTextReader(const ListedTextReader &) = delete;
    ListedTextReader &operator=(const ListedTextReader &) = delete;

    struct Start {
        QString text;
        // The whole text's size in UTF-8 bytes, when `text` is only its start.
        std::optional<qint64> wholeBytes;
    };

    Start read(qint64 rowid)
    {
        const int opened = m_blob ? sqlite3_blob_reopen(m_blob, rowid)
                                  : sqlite3_blob_open(m_database, "main", "notes", m_column, rowid, 0, &m_blob);
        if (opened != SQLITE_OK)
            throw DatabaseAccessError(std::string("could not read an item's text: ") + sqlite3_errstr(opened));
        const int bytes = sqlite3_blob_bytes(m_blob);
        // No character takes more than four bytes.
        constexpr int enough = int(NoteRecord::listedContentLength) * 4;
        QByteArray start(std::min(bytes, enough), Qt::Uninitialized);
        const int result = sqlite3_blob_read(m_blob, start.data(), int(start.size()), 0);
        if (result != SQLITE_OK)
            throw DatabaseAccessError(std::string("could not read an item's text: ") + sqlite3_errstr(result));
        if (bytes > start.size()) {
            // Cut before a character the range ends inside.
            qsizetype lead = start.size();
            while (lead > 0 && (uchar(start.at(lead - 1)) & 0xC0) == 0x80)
                --lead;
            if (lead > 0) {
                const uchar first = uchar(start.at(lead - 1));
                const qsizetype needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
                if (start.size() - (lead - 1) < needed)
                    start.truncate(lead - 1);
            }
        }
        Start read{QString::fromUtf8(start), std::nullopt};
        QString &text = read.text;
        qsizetype characters = 0;
        qsizetype cut = 0;
        while (cut < text.size() && characters < NoteRecord::listedContentLength) {
            cut += text.at(cut).isHighSurrogate() && cut + 1 < text.size() && text.at(cut + 1).isLowSurrogate() ? 2 : 1;
            ++characters;
        }
        if (cut < text.size() || bytes > start.size()) {
            text.truncate(cut);
            read.wholeBytes = bytes;
        }
        return read;
    }

private:
    sqlite3 *m_database;
    const char *m_column;
    sqlite3_blob *m_blob = nullptr;
};

} // namespace

std::vector<NoteRecord> read(DatabaseConnection &db, std::string_view selectAll, const DatabaseArguments &arguments,
                             Texts texts)
{
    std::vector<ListedNote> rows = db.fetchAll<ListedNote>(listed(selectAll, texts), arguments);
    ListedTextReader contents(db.handle(), "content");
    std::array<std::optional<ListedTextReader>, shownTexts.size()> shown;
    std::vector<NoteRecord> records;
    records.reserve(rows.size());
    for (ListedNote &row : rows) {
        ListedTextReader::Start content = contents.read(row.rowid);
        row.record.content = std::move(content.text);
        row.record.wholeContentBytes = content.wholeBytes;
        const std::array<std::optional<QString> *, shownTexts.size()> fields{&row.record.title, &row.record.domain,
                                                                             &row.record.linkTitle};
        for (std::size_t text = 0; text < shownTexts.size(); ++text) {
            if (!row.apart[text])
                continue;
            if (!shown[text])
                shown[text].emplace(db.handle(), shownTexts[text]);
            *fields[text] = shown[text]->read(row.rowid).text;
        }
        records.push_back(std::move(row.record));
    }
    return records;
}

} // namespace tallowmark::ListedNotes
