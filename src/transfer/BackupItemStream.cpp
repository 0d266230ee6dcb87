#include "transfer/BackupItemStream.h"

#include "transfer/TallowMarkImportError.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace tallowmark {

namespace {

[[noreturn]] void unreadablePayload()
{
    throw TallowMarkImportError::unreadableBackupPayload();
}

// Just enough of JSON's grammar to find where values begin and end; what lies inside them is read
// by QJsonDocument.
class JsonSpanScanner {
public:
    JsonSpanScanner(const QByteArray &text, qsizetype at)
        : m_text(text)
        , m_at(at)
    {
    }

    qsizetype at() const { return m_at; }
    bool atEnd() const { return m_at >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text.at(m_at); }

    void skipSpace()
    {
        while (!atEnd()) {
            const char c = m_text.at(m_at);
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }

    void expect(char c)
    {
        skipSpace();
        if (peek() != c)
            unreadablePayload();
        ++m_at;
    }

    // A string's raw text between its quotes.
    QByteArrayView string()
    {
        skipSpace();
        if (peek() != '"')
            unreadablePayload();
        const qsizetype start = ++m_at;
        while (!atEnd()) {
            const char c = m_text.at(m_at++);
            if (c == '\\')
                ++m_at;
            else if (c == '"')
                return QByteArrayView(m_text).sliced(start, m_at - 1 - start);
        }
        unreadablePayload();
    }

    void skipValue()
    {
        skipSpace();
        const char first = peek();
        if (first == '"') {
            string();
            return;
        }
        if (first != '{' && first != '[') {
            while (!atEnd() && !QByteArrayView(",}] \t\r\n").contains(m_text.at(m_at)))
                ++m_at;
            return;
        }
        int depth = 0;
        while (!atEnd()) {
            const char c = m_text.at(m_at);
            if (c == '"') {
                string();
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return;
        }
        unreadablePayload();
    }

private:
    const QByteArray &m_text;
    qsizetype m_at;
};

// Told where the scanner is after each element.
using Passing = std::function<void(qsizetype at)>;

// Skips an array's elements, counting them.
qint64 countedElements(JsonSpanScanner &scanner, const Passing &passing)
{
    scanner.expect('[');
    scanner.skipSpace();
    if (scanner.peek() == ']') {
        scanner.expect(']');
        return 0;
    }
    qint64 count = 0;
    for (;;) {
        scanner.skipValue();
        ++count;
        if (passing)
            passing(scanner.at());
        scanner.skipSpace();
        if (scanner.peek() != ',')
            break;
        scanner.expect(',');
    }
    scanner.expect(']');
    return count;
}

// The document's arrays of records, in the order the whole read decodes them.
constexpr std::array<const char *, 5> recordArrayKeys{"contexts", "notes", "attachments", "projects", "contextProjectLinks"};
enum class RecordArray : size_t { contexts, notes, attachments, projects, contextProjectLinks };
using RecordArraySpans = std::array<std::optional<BackupItemStream::TextSpan>, recordArrayKeys.size()>;

// Where each top-level array of records lies; none when the document is laid out otherwise (a key
// written with an escape or twice, an array that is none): it is then read whole at once, as before.
std::optional<RecordArraySpans> recordArrays(const QByteArray &data, const Passing &passing)
{
    JsonSpanScanner scanner(data, 0);
    scanner.expect('{');
    RecordArraySpans spans;
    scanner.skipSpace();
    if (scanner.peek() == '}')
        return std::nullopt;
    for (;;) {
        const QByteArrayView key = scanner.string();
        if (key.contains('\\'))
            return std::nullopt;
        scanner.expect(':');
        scanner.skipSpace();
        const qsizetype start = scanner.at();
        const auto named = std::ranges::find(recordArrayKeys, key, [](const char *name) { return QByteArrayView(name); });
        if (named != recordArrayKeys.end()) {
            std::optional<BackupItemStream::TextSpan> &span = spans[size_t(named - recordArrayKeys.begin())];
            if (span || scanner.peek() != '[')
                return std::nullopt;
            const qint64 count = countedElements(scanner, passing);
            span = BackupItemStream::TextSpan{start, scanner.at(), count};
        } else {
            scanner.skipValue();
        }
        scanner.skipSpace();
        if (scanner.peek() == ',') {
            scanner.expect(',');
            continue;
        }
        scanner.expect('}');
        return spans;
    }
}

// The document's text with each array of records in it left empty.
QByteArray withoutRecords(const QByteArray &data, const RecordArraySpans &spans)
{
    std::vector<BackupItemStream::TextSpan> present;
    for (const auto &span : spans) {
        if (span)
            present.push_back(*span);
    }
    std::ranges::sort(present, {}, &BackupItemStream::TextSpan::start);
    QByteArray rest;
    qsizetype from = 0;
    for (const BackupItemStream::TextSpan &span : present) {
        rest.append(QByteArrayView(data).sliced(from, span.start - from));
        rest.append("[]");
        from = span.end;
    }
    rest.append(QByteArrayView(data).sliced(from));
    return rest;
}

// Each record of the array at `span`, decoded from its own text and refused as the whole read
// refuses it. `take(record, end)`: `end` where the record's text ends in the document.
template <typename R>
void readRecords(const QByteArray &data, const BackupItemStream::TextSpan &span, RecordArray array,
                 const std::function<void(R &, qsizetype end)> &take)
{
    const KeyedDateCoding dates = TallowMarkExportBundle::dateCoding();
    JsonSpanScanner scanner(data, span.start);
    scanner.expect('[');
    scanner.skipSpace();
    if (scanner.peek() == ']')
        return;
    qsizetype position = 0;
    for (;;) {
        scanner.skipSpace();
        const qsizetype start = scanner.at();
        scanner.skipValue();
        if (scanner.at() > span.end)
            unreadablePayload();
        R record = TallowMarkExportBundle::decodedRecord<R>(QByteArrayView(data).sliced(start, scanner.at() - start),
                                                            recordArrayKeys[size_t(array)], ++position, dates);
        take(record, scanner.at());
        scanner.skipSpace();
        if (scanner.peek() == ',') {
            scanner.expect(',');
            continue;
        }
        scanner.expect(']');
        return;
    }
}

} // namespace

BackupItemStream::BackupItemStream(const QByteArray &data, const Checking &checking)
    : m_data(data)
{
    const qint64 whole = 2 * qint64(data.size());
    const auto tell = [&](qint64 done) {
        if (checking)
            checking(done, whole);
    };
    tell(0);
    std::optional<RecordArraySpans> arrays;
    try {
        arrays = recordArrays(data, checking ? Passing([&](qsizetype at) { tell(at); }) : Passing());
    } catch (const TallowMarkImportError &) {
        // Not JSON: said as the whole read says it.
        arrays.reset();
    }
    if (!arrays) {
        m_bundle = TallowMarkExportBundle::decoded(data);
        m_decodedItems = std::exchange(m_bundle.notes, {});
        m_itemCount = qint64(m_decodedItems.size());
        tell(whole);
        return;
    }
    // The rest of the document, read and checked as a whole: what it lacks is refused before any
    // record is read. Its records, thousands of images' among them, are then read one at a time as
    // the items are, each told, so that no one parse of them all stands between two steps.
    m_bundle = TallowMarkExportBundle::decoded(withoutRecords(data, *arrays));
    // The bytes gone through in this pass: the rest's, then each record's as it is checked.
    qint64 checked = data.size();
    for (const auto &span : *arrays)
        checked -= span->end - span->start;
    tell(data.size() + checked);
    const auto told = [&](const TextSpan &span) {
        return [&, last = span.start](qsizetype end) mutable {
            checked += end - std::exchange(last, end);
            tell(data.size() + checked);
        };
    };
    const auto readInto = [&]<typename R>(std::vector<R> &records, RecordArray array) {
        const TextSpan &span = *(*arrays)[size_t(array)];
        records.reserve(size_t(span.count));
        auto recordEnds = told(span);
        readRecords<R>(data, span, array, [&](R &record, qsizetype end) {
            records.push_back(std::move(record));
            recordEnds(end);
        });
        recordEnds(span.end);
    };
    readInto(m_bundle.contexts, RecordArray::contexts);
    m_items = (*arrays)[size_t(RecordArray::notes)];
    // Every item read once now, so that a bad one refuses the backup before anything is copied.
    auto itemEnds = told(*m_items);
    readItems([&](NoteRecord &, qsizetype end) {
        ++m_itemCount;
        itemEnds(end);
    });
    itemEnds(m_items->end);
    readInto(m_bundle.attachments, RecordArray::attachments);
    readInto(m_bundle.projects, RecordArray::projects);
    readInto(m_bundle.contextProjectLinks, RecordArray::contextProjectLinks);
    tell(whole);
}

void BackupItemStream::forEachItem(const std::function<void(NoteRecord &)> &take) const
{
    if (!m_items) {
        for (NoteRecord note : m_decodedItems)
            take(note);
        return;
    }
    readItems([&](NoteRecord &note, qsizetype) { take(note); });
}

void BackupItemStream::readItems(const std::function<void(NoteRecord &, qsizetype end)> &take) const
{
    readRecords<NoteRecord>(m_data, *m_items, RecordArray::notes, take);
}

} // namespace tallowmark
