#include "transfer/BackupItemStream.h"

#include "transfer/BackupPackagePaths.h"
#include "transfer/TallowMarkImportError.h"

#include <QJsonDocument>
#include <QJsonObject>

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
    QByteArray string()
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
                return m_text.mid(start, m_at - 1 - start);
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

struct TextSpan {
    qsizetype start = -1;
    qsizetype end = -1;
    // The array's elements.
    qint64 count = 0;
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

// Where the top-level member "notes" holds its array; none when the document is laid out otherwise
// (the whole document is then read at once, as before).
std::optional<TextSpan> itemsArray(const QByteArray &data, const Passing &passing)
{
    JsonSpanScanner scanner(data, 0);
    scanner.expect('{');
    std::optional<TextSpan> items;
    scanner.skipSpace();
    if (scanner.peek() == '}')
        return std::nullopt;
    for (;;) {
        const QByteArray key = scanner.string();
        scanner.expect(':');
        scanner.skipSpace();
        const qsizetype start = scanner.at();
        if (key == "notes") {
            if (items || data.at(start) != '[')
                return std::nullopt;
            const qint64 count = countedElements(scanner, passing);
            items = TextSpan{start, scanner.at(), count};
        } else {
            scanner.skipValue();
        }
        scanner.skipSpace();
        if (scanner.peek() == ',') {
            scanner.expect(',');
            continue;
        }
        scanner.expect('}');
        return items;
    }
}

bool safeItemIdentifiers(const NoteRecord &note)
{
    using BackupPackagePaths::isSafeIdentifier;
    return isSafeIdentifier(note.id) && isSafeIdentifier(note.contextId)
           && (!note.projectId || isSafeIdentifier(*note.projectId));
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
    std::optional<TextSpan> items;
    try {
        items = itemsArray(data, checking ? Passing([&](qsizetype at) { tell(at); }) : Passing());
    } catch (const TallowMarkImportError &) {
        // Not JSON: said as the whole read says it.
        items.reset();
    }
    if (!items) {
        m_bundle = TallowMarkExportBundle::decoded(data);
        m_decodedItems = std::exchange(m_bundle.notes, {});
        m_itemCount = qint64(m_decodedItems.size());
        tell(whole);
        return;
    }
    // The rest of the document with an empty list of items, read and checked as a whole.
    QByteArray rest;
    rest.reserve(data.size() - (items->end - items->start) + 2);
    rest.append(QByteArrayView(data).first(items->start));
    rest.append("[]");
    rest.append(QByteArrayView(data).sliced(items->end));
    // Its records (thousands of images' among them) told as the bytes before the items, which they
    // mostly are; the items' check goes on from there.
    const qsizetype itemsStart = items->start;
    m_bundle = TallowMarkExportBundle::decoded(rest, [&](qint64 done, qint64 all) {
        if (all > 0)
            tell(data.size() + itemsStart * done / all);
    });
    m_itemsStart = items->start;
    m_itemsEnd = items->end;
    // Every item read once now, so that a bad one refuses the backup before anything is copied.
    readItems([&](NoteRecord &, qsizetype end) {
        ++m_itemCount;
        tell(data.size() + end);
    });
    tell(whole);
}

void BackupItemStream::forEachItem(const std::function<void(NoteRecord &)> &take) const
{
    if (m_itemsStart < 0) {
        for (NoteRecord note : m_decodedItems)
            take(note);
        return;
    }
    readItems([&](NoteRecord &note, qsizetype) { take(note); });
}

void BackupItemStream::readItems(const std::function<void(NoteRecord &, qsizetype end)> &take) const
{
    const KeyedDateCoding dates = TallowMarkExportBundle::dateCoding();
    JsonSpanScanner scanner(m_data, m_itemsStart);
    scanner.expect('[');
    scanner.skipSpace();
    if (scanner.peek() == ']')
        return;
    qsizetype index = 0;
    for (;;) {
        scanner.skipSpace();
        const qsizetype start = scanner.at();
        scanner.skipValue();
        if (scanner.at() > m_itemsEnd)
            unreadablePayload();
        QJsonParseError error;
        const QJsonDocument element =
            QJsonDocument::fromJson(QByteArray::fromRawData(m_data.constData() + start, scanner.at() - start), &error);
        if (error.error != QJsonParseError::NoError || !element.isObject())
            unreadablePayload();
        const QJsonObject object = element.object();
        ++index;
        std::optional<NoteRecord> note;
        try {
            note = NoteRecord::decode(object, dates);
        } catch (const RecordDecodingError &failure) {
            // One bad record refuses the whole backup; the user is told which and why.
            const QJsonValue id = object.value(QLatin1String("id"));
            throw TallowMarkImportError::unreadableRecord(QStringLiteral("item"), id.isString() ? id.toString() : QString(),
                                                          index, QString::fromUtf8(failure.what()));
        } catch (const std::exception &) {
            unreadablePayload();
        }
        if (!safeItemIdentifiers(*note))
            unreadablePayload();
        take(*note, scanner.at());
        scanner.skipSpace();
        if (scanner.peek() == ',') {
            scanner.expect(',');
            continue;
        }
        scanner.expect(']');
        return;
    }
}

} // namespace tallowmark
