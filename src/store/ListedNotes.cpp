#include "store/ListedNotes.h"

#include "store/DatabaseAccessError.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string>

namespace tallowmark::ListedNotes {

namespace {

// A row as the lists read it: every column but the content, which is read apart (ListedContentReader).
struct ListedNote {
    static constexpr const char *databaseTableName = "notes";
    static constexpr std::array<const char *, 17> databaseColumns{
        "id",     "context_id", "project_id",   "type",   "title",     "content",     "format",     "url",
        "domain", "link_title", "favicon_path", "pinned", "completed", "archived_at", "created_at", "updated_at",
        "listed_rowid"};

    static ListedNote fromRow(const DatabaseRow &row)
    {
        return {NoteRecord::fromRow(row), row.integer(int(NoteRecord::databaseColumns.size()))};
    }

    NoteRecord record;
    qint64 rowid = 0;
};

// The columns of a listed row, to follow "SELECT ": an empty content in place of the stored one.
const std::string listedColumns = [] {
    std::string columns;
    for (const char *column : NoteRecord::databaseColumns) {
        if (!columns.empty())
            columns += ", ";
        columns += std::string_view(column) == "content" ? std::string("'' AS content") : std::string(column);
    }
    return columns + ", rowid AS listed_rowid";
}();

// A list statement: "SELECT * FROM notes..." without the rows' contents.
std::string listed(std::string_view selectAll)
{
    constexpr std::string_view star = "SELECT * ";
    return "SELECT " + listedColumns + " " + std::string(selectAll.substr(star.size()));
}

// The first listedContentLength characters of a row's content, and its size when that is not all of
// it. Read as a byte range of the stored value: SQLite's own functions (substr, length) would read a
// value of megabytes whole, page after page, to give its start.
class ListedContentReader {
public:
    explicit ListedContentReader(sqlite3 *database)
        : m_database(database)
    {
    }
    ~ListedContentReader()
    {
        if (m_blob)
            sqlite3_blob_close(m_blob);
    }
    ListedContentReader(const ListedContentReader &) = delete;
    ListedContentReader &operator=(const ListedContentReader &) = delete;

    void read(qint64 rowid, NoteRecord &record)
    {
        const int opened = m_blob ? sqlite3_blob_reopen(m_blob, rowid)
                                  : sqlite3_blob_open(m_database, "main", "notes", "content", rowid, 0, &m_blob);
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
        QString text = QString::fromUtf8(start);
        qsizetype characters = 0;
        qsizetype cut = 0;
        while (cut < text.size() && characters < NoteRecord::listedContentLength) {
            cut += text.at(cut).isHighSurrogate() && cut + 1 < text.size() && text.at(cut + 1).isLowSurrogate() ? 2 : 1;
            ++characters;
        }
        if (cut < text.size() || bytes > start.size()) {
            text.truncate(cut);
            record.wholeContentBytes = bytes;
        }
        record.content = std::move(text);
    }

private:
    sqlite3 *m_database;
    sqlite3_blob *m_blob = nullptr;
};

} // namespace

std::vector<NoteRecord> read(DatabaseConnection &db, std::string_view selectAll, const DatabaseArguments &arguments)
{
    std::vector<ListedNote> rows = db.fetchAll<ListedNote>(listed(selectAll), arguments);
    ListedContentReader contents(db.handle());
    std::vector<NoteRecord> records;
    records.reserve(rows.size());
    for (ListedNote &row : rows) {
        contents.read(row.rowid, row.record);
        records.push_back(std::move(row.record));
    }
    return records;
}

} // namespace tallowmark::ListedNotes
