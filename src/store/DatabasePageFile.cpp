#include "store/DatabasePageFile.h"

#include <QFileInfo>
#include <QtEndian>

#include <sqlite3.h>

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

// The values of a record (the format's header of types, then the values), all of it checked.
bool decodeRecord(const QByteArray &payload, QList<FieldValue> &fields)
{
    int at = 0;
    qint64 headerSize = 0;
    if (!varint(payload, at, int(payload.size()), headerSize) || headerSize < at || headerSize > payload.size())
        return false;
    QList<qint64> types;
    while (at < headerSize) {
        qint64 type = 0;
        if (!varint(payload, at, int(headerSize), type) || type == 10 || type == 11 || type < 0)
            return false;
        types.append(type);
    }
    qint64 body = headerSize;
    for (const qint64 type : types) {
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
        if (body + width > payload.size())
            return false;
        if (value.type == SQLITE_INTEGER && width > 0) {
            qint64 number = qint8(payload.at(int(body))); // sign from the first byte
            for (qint64 index = 1; index < width; ++index)
                number = (number << 8) | quint8(payload.at(int(body + index)));
            value.integer = number;
        } else if (value.type == SQLITE_FLOAT) {
            const quint64 bits = qFromBigEndian<quint64>(payload.constData() + body);
            std::memcpy(&value.real, &bits, sizeof value.real);
        } else if (value.type == SQLITE_TEXT || value.type == SQLITE_BLOB) {
            value.bytes = payload.mid(int(body), int(width));
        }
        body += width;
        fields.append(value);
    }
    return true;
}

} // namespace

DatabasePageFile::DatabasePageFile(const QString &path)
    : m_file(path)
{
    if (QFileInfo(path).isSymLink() || !m_file.open(QIODevice::ReadOnly))
        return;
    const QByteArray header = m_file.read(100);
    if (header.size() < 100 || !header.startsWith("SQLite format 3"))
        return;
    const int size = (quint8(header.at(16)) << 8) | quint8(header.at(17));
    m_pageSize = size == 1 ? 65536 : size;
    if (m_pageSize < 512 || m_pageSize > 65536 || (m_pageSize & (m_pageSize - 1)) != 0) {
        m_pageSize = 0;
        return;
    }
    m_usable = m_pageSize - quint8(header.at(20));
    m_pageCount = m_file.size() / m_pageSize;
}

void DatabasePageFile::forEachRow(qint64 number, const std::function<void(const PageRow &)> &found)
{
    const QByteArray page = read(number);
    const int start = number == 1 ? 100 : 0;
    if (page.size() != m_pageSize || quint8(page.at(start)) != 0x0d)
        return;
    const int cells = (quint8(page.at(start + 3)) << 8) | quint8(page.at(start + 4));
    for (int cell = 0; cell < cells; ++cell) {
        const int pointerAt = start + 8 + 2 * cell;
        if (pointerAt + 2 > m_usable)
            return;
        const int offset = (quint8(page.at(pointerAt)) << 8) | quint8(page.at(pointerAt + 1));
        if (std::optional<PageRow> row = rowAt(page, offset))
            found(*row);
    }
}

QByteArray DatabasePageFile::read(qint64 number)
{
    if (number < 1 || number > m_pageCount || !m_file.seek((number - 1) * m_pageSize))
        return {};
    return m_file.read(m_pageSize);
}

std::optional<PageRow> DatabasePageFile::rowAt(const QByteArray &page, int offset)
{
    int at = offset;
    qint64 payloadSize = 0;
    PageRow row;
    if (offset < 8 || !varint(page, at, m_usable, payloadSize) || !varint(page, at, m_usable, row.rowid)
        || payloadSize < 1 || payloadSize > 1000000000)
        return std::nullopt;
    // How much of the payload lies on the page itself, as the file format fixes it.
    const qint64 maxLocal = m_usable - 35;
    const qint64 minLocal = (qint64(m_usable) - 12) * 32 / 255 - 23;
    qint64 local = payloadSize;
    if (payloadSize > maxLocal) {
        const qint64 surplus = minLocal + (payloadSize - minLocal) % (m_usable - 4);
        local = surplus <= maxLocal ? surplus : minLocal;
    }
    if (at + local > m_usable)
        return std::nullopt;
    QByteArray payload = page.mid(at, int(local));
    if (local < payloadSize) {
        if (at + local + 4 > m_usable)
            return std::nullopt;
        qint64 next = qint64(qFromBigEndian<quint32>(page.constData() + at + local));
        for (qint64 pages = 0; payload.size() < payloadSize; ++pages) {
            const QByteArray overflow = read(next);
            if (overflow.size() != m_pageSize || pages > m_pageCount)
                return std::nullopt;
            next = qint64(qFromBigEndian<quint32>(overflow.constData()));
            payload += overflow.mid(4, int(qMin<qint64>(m_usable - 4, payloadSize - payload.size())));
        }
    }
    if (!decodeRecord(payload, row.fields))
        return std::nullopt;
    return row;
}

} // namespace tallowmark
