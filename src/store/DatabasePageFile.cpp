#include "store/DatabasePageFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace tallowmark {

namespace {

// A variable-length integer of the file format at `at` (moved past it); false when it runs past `end`.
bool varint(const QByteArray &bytes, int &at, int end, qint64 &value)
{
    quint64 result = 0;
    for (int index = 0; index < 9; ++index) {
        if (at >= end)
            return false;
        const quint8 byte = quint8(bytes.at(at++));
        if (index == 8) {
            result = (result << 8) | byte;
            break;
        }
        result = (result << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            break;
    }
    value = qint64(result);
    return true;
}

quint32 bigEndian32(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

quint16 bigEndian16(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

// The values of a record (the format's header of types, then the values), all of it checked: the
// values fill the payload exactly, as every record SQLite writes does.
bool decodeRecord(const QByteArray &payload, QList<FieldValue> &fields)
{
    int at = 0;
    qint64 headerSize = 0;
    if (!varint(payload, at, int(payload.size()), headerSize) || headerSize < at || headerSize > payload.size())
        return false;
    QList<qint64> types;
    qint64 body = headerSize;
    while (at < headerSize) {
        qint64 type = 0;
        if (!varint(payload, at, int(headerSize), type) || type == 10 || type == 11 || type < 0)
            return false;
        static constexpr int integerWidths[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
        body += type < 12 ? integerWidths[type] : (type - 12) / 2;
        if (body > payload.size())
            return false;
        types.append(type);
    }
    if (body != payload.size())
        return false;
    body = headerSize;
    fields.reserve(types.size());
    for (const qint64 type : std::as_const(types)) {
        static constexpr int integerWidths[] = {0, 1, 2, 3, 4, 6, 8};
        FieldValue value;
        qint64 width = 0;
        if (type == 0) {
            value.type = SQLITE_NULL;
        } else if (type <= 6) {
            width = integerWidths[type];
            value.type = SQLITE_INTEGER;
        } else if (type == 7) {
            width = 8;
            value.type = SQLITE_FLOAT;
        } else if (type == 8 || type == 9) {
            value.type = SQLITE_INTEGER;
            value.integer = type - 8;
        } else {
            width = (type - 12) / 2;
            value.type = type % 2 == 0 ? SQLITE_BLOB : SQLITE_TEXT;
        }
        if (value.type == SQLITE_INTEGER && width > 0) {
            qint64 number = qint8(payload.at(int(body))); // sign from the first byte
            for (qint64 index = 1; index < width; ++index)
                number = qint64(quint64(number) << 8 | quint8(payload.at(int(body + index))));
            value.integer = number;
        } else if (value.type == SQLITE_FLOAT) {
            const quint64 bits = qFromBigEndian<quint64>(payload.constData() + body);
            std::memcpy(&value.real, &bits, sizeof value.real);
        } else if (value.type == SQLITE_TEXT || value.type == SQLITE_BLOB) {
            value.bytes = payload.mid(int(body), int(width));
        }
        body += width;
        fields.append(std::move(value));
    }
    return true;
}

} // namespace

// A b-tree page as its header describes it, checked against the page's size.
struct DatabasePageFile::Page {
    QByteArray bytes;
    Kind kind = Kind::none;
    // Where the cell pointers begin, and how many of them lie on the page.
    int pointers = 0;
    int cells = 0;
    qint64 rightChild = 0;

    // Calls visit(offset) once for each distinct offset of a cell that may lie on the page, in the
    // pointers' order, while it returns true.
    template <typename Visit>
    void forEachCell(int usable, Visit &&visit) const
    {
        const int contentStart = pointers + 2 * cells;
        std::vector<bool> seen(size_t(usable), false);
        for (int cell = 0; cell < cells; ++cell) {
            const int offset = bigEndian16(bytes, pointers + 2 * cell);
            if (offset < contentStart || offset >= usable || seen[size_t(offset)])
                continue;
            seen[size_t(offset)] = true;
            if (!visit(offset))
                return;
        }
    }
};

DatabasePageFile::DatabasePageFile(const QString &path, int pageSize)
{
    // A link in the file's place may point at any file: not read.
    if (QFileInfo(path).isSymLink())
        return;
    m_device = std::make_unique<QFile>(path);
    open(pageSize);
}

DatabasePageFile::DatabasePageFile(const QByteArray &bytes, int pageSize)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    m_device = std::move(buffer);
    open(pageSize);
}

DatabasePageFile::~DatabasePageFile() = default;

int DatabasePageFile::headerPageSize(const QByteArray &header)
{
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return 0;
    const int size = bigEndian16(header, 16);
    const int pageSize = size == 1 ? 65536 : size;
    return std::ranges::find(pageSizes, pageSize) != std::end(pageSizes) ? pageSize : 0;
}

void DatabasePageFile::open(int pageSize)
{
    if (!m_device->open(QIODevice::ReadOnly))
        return;
    const QByteArray header = m_device->read(100);
    const int named = headerPageSize(header);
    if (pageSize == 0)
        pageSize = named;
    if (std::ranges::find(pageSizes, pageSize) == std::end(pageSizes))
        return;
    // The bytes a page keeps for extensions, read where the header is whole and names this size.
    const int reserved = named == pageSize ? quint8(header.at(20)) : 0;
    if (pageSize - reserved < 480)
        return;
    m_pageSize = pageSize;
    m_usable = pageSize - reserved;
    m_pageCount = m_device->size() / m_pageSize;
}

QByteArray DatabasePageFile::read(qint64 number)
{
    if (number < 1 || number > m_pageCount || !m_device->seek((number - 1) * m_pageSize))
        return {};
    QByteArray page = m_device->read(m_pageSize);
    ++m_pagesRead;
    return page.size() == m_pageSize ? page : QByteArray();
}

std::optional<DatabasePageFile::Page> DatabasePageFile::parse(qint64 number)
{
    if (!isReadable())
        return std::nullopt;
    Page page;
    page.bytes = read(number);
    if (page.bytes.isEmpty())
        return std::nullopt;
    const int start = number == 1 ? 100 : 0;
    switch (quint8(page.bytes.at(start))) {
    case 0x0d: page.kind = Kind::tableLeaf; break;
    case 0x05: page.kind = Kind::tableInterior; break;
    case 0x0a: page.kind = Kind::indexLeaf; break;
    case 0x02: page.kind = Kind::indexInterior; break;
    default: return std::nullopt;
    }
    const bool interior = page.kind == Kind::tableInterior || page.kind == Kind::indexInterior;
    page.pointers = start + (interior ? 12 : 8);
    if (page.pointers > m_usable)
        return std::nullopt;
    page.cells = qMin<int>(bigEndian16(page.bytes, start + 3), (m_usable - page.pointers) / 2);
    if (interior)
        page.rightChild = bigEndian32(page.bytes, start + 8);
    return page;
}

qint64 DatabasePageFile::localSize(qint64 payloadSize) const
{
    // How much of a table leaf's payload lies on the page itself, as the file format fixes it.
    const qint64 maxLocal = m_usable - 35;
    const qint64 minLocal = (qint64(m_usable) - 12) * 32 / 255 - 23;
    if (payloadSize <= maxLocal)
        return payloadSize;
    const qint64 surplus = minLocal + (payloadSize - minLocal) % (m_usable - 4);
    return surplus <= maxLocal ? surplus : minLocal;
}

bool DatabasePageFile::readOverflow(qint64 first, qint64 bytes, QByteArray &payload)
{
    const qint64 perPage = m_usable - 4;
    const qint64 pages = (bytes + perPage - 1) / perPage;
    // A chain longer than the file, or one that meets a page walked before, is no chain of a row.
    if (pages > m_pageCount - 1)
        return false;
    if (m_walked.empty())
        m_walked.resize(size_t(m_pageCount) + 1, false);
    qint64 next = first;
    for (qint64 index = 0; index < pages; ++index) {
        if (next < 2 || next > m_pageCount || m_walked[size_t(next)])
            return false;
        m_walked[size_t(next)] = true;
        const QByteArray page = read(next);
        if (page.isEmpty())
            return false;
        payload.append(page.constData() + 4, qsizetype(qMin(perPage, bytes - (index * perPage))));
        next = bigEndian32(page, 0);
    }
    return true;
}

std::optional<PageRow> DatabasePageFile::rowAt(const Page &page, int offset, const std::function<bool(qint64)> &wanted,
                                               int &budget)
{
    int at = offset;
    qint64 payloadSize = 0;
    PageRow row;
    if (!varint(page.bytes, at, m_usable, payloadSize) || !varint(page.bytes, at, m_usable, row.rowid) || payloadSize < 1
        || payloadSize > largestRow)
        return std::nullopt;
    const qint64 local = localSize(payloadSize);
    const bool overflows = local < payloadSize;
    if (at + local + (overflows ? 4 : 0) > m_usable || (wanted && !wanted(row.rowid)))
        return std::nullopt;
    // Cells that overlap (pointers into one another) cost a page's worth each at most: a page's
    // reading ends once it has read a few pages' worth.
    budget -= int(local);
    QByteArray payload = page.bytes.mid(at, int(local));
    if (overflows && !readOverflow(bigEndian32(page.bytes, int(at + local)), payloadSize - local, payload))
        return std::nullopt;
    if (!decodeRecord(payload, row.fields))
        return std::nullopt;
    return row;
}

void DatabasePageFile::forEachRow(qint64 number, const std::function<bool(qint64)> &wanted,
                                  const std::function<void(const PageRow &)> &found)
{
    const std::optional<Page> page = parse(number);
    if (!page || page->kind != Kind::tableLeaf)
        return;
    int budget = 4 * m_usable;
    page->forEachCell(m_usable, [&](int offset) {
        if (std::optional<PageRow> row = rowAt(*page, offset, wanted, budget))
            found(*row);
        return budget > 0;
    });
}

int DatabasePageFile::readableRowCount(qint64 number)
{
    const std::optional<Page> page = parse(number);
    if (!page || page->kind != Kind::tableLeaf)
        return 0;
    int count = 0;
    int budget = 4 * m_usable;
    // Rows whose payload goes on are counted by their first overflow page alone: no chain is walked.
    page->forEachCell(m_usable, [&](int offset) {
        int at = offset;
        qint64 payloadSize = 0;
        qint64 rowid = 0;
        if (!varint(page->bytes, at, m_usable, payloadSize) || !varint(page->bytes, at, m_usable, rowid) || payloadSize < 1)
            return true;
        if (const qint64 local = localSize(payloadSize); local < payloadSize) {
            if (at + local + 4 <= m_usable) {
                const qint64 first = bigEndian32(page->bytes, int(at + local));
                count += first >= 2 && first <= m_pageCount ? 1 : 0;
            }
            return true;
        }
        if (rowAt(*page, offset, nullptr, budget))
            ++count;
        return budget > 0;
    });
    return count;
}

DatabasePageFile::Kind DatabasePageFile::kindOf(qint64 number)
{
    const std::optional<Page> page = parse(number);
    return page ? page->kind : Kind::none;
}

QList<qint64> DatabasePageFile::childrenOf(qint64 number)
{
    const std::optional<Page> page = parse(number);
    QList<qint64> children;
    if (!page || (page->kind != Kind::tableInterior && page->kind != Kind::indexInterior))
        return children;
    page->forEachCell(m_usable, [&](int offset) {
        if (offset + 4 <= m_usable)
            children.append(bigEndian32(page->bytes, offset));
        return true;
    });
    children.append(page->rightChild);
    return children;
}

QList<QList<FieldValue>> DatabasePageFile::indexEntries(qint64 number)
{
    const std::optional<Page> page = parse(number);
    QList<QList<FieldValue>> entries;
    if (!page || page->kind != Kind::indexLeaf)
        return entries;
    const qint64 maxLocal = (qint64(m_usable) - 12) * 64 / 255 - 23;
    int budget = 4 * m_usable;
    page->forEachCell(m_usable, [&](int offset) {
        int at = offset;
        qint64 payloadSize = 0;
        QList<FieldValue> fields;
        // Entries whose payload goes on to other pages are left out: a key of ours is short.
        if (!varint(page->bytes, at, m_usable, payloadSize) || payloadSize < 1 || payloadSize > maxLocal
            || at + payloadSize > m_usable)
            return true;
        budget -= int(payloadSize);
        if (decodeRecord(page->bytes.mid(at, int(payloadSize)), fields))
            entries.append(std::move(fields));
        return budget > 0;
    });
    return entries;
}

std::optional<PageRow> DatabasePageFile::rowInTree(qint64 root, qint64 rowid)
{
    qint64 number = root;
    // No legal tree is deeper; a loop of interior pages ends here too.
    for (int depth = 0; depth < 32; ++depth) {
        const std::optional<Page> page = parse(number);
        if (!page)
            return std::nullopt;
        if (page->kind == Kind::tableLeaf) {
            std::optional<PageRow> found;
            forEachRow(number, [rowid](qint64 candidate) { return candidate == rowid; },
                       [&](const PageRow &row) { found = row; });
            return found;
        }
        if (page->kind != Kind::tableInterior)
            return std::nullopt;
        // Each cell's child holds the rows up to the cell's key; the right child those beyond.
        qint64 next = page->rightChild;
        page->forEachCell(m_usable, [&](int offset) {
            int at = offset + 4;
            qint64 key = 0;
            if (offset + 4 > m_usable || !varint(page->bytes, at, m_usable, key))
                return true;
            if (rowid <= key) {
                next = bigEndian32(page->bytes, offset);
                return false;
            }
            return true;
        });
        number = next;
    }
    return std::nullopt;
}

} // namespace tallowmark
