#include "support/CraftedStoreFile.h"

#include <QFile>
#include <QtEndian>

#include <sqlite3.h>

namespace tallowmark::CraftedStoreFile {

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAt(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite) && file.seek(offset))
        file.write(bytes);
}

qint64 rootPageOf(const QString &path, const char *table)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    qint64 root = 0;
    if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &statement, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW)
            root = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return root;
}

QByteArray varint(quint64 value)
{
    QByteArray bytes;
    QByteArray reversed;
    reversed.append(char(value & 0x7f));
    for (value >>= 7; value > 0; value >>= 7)
        reversed.append(char((value & 0x7f) | 0x80));
    for (qsizetype index = reversed.size() - 1; index >= 0; --index)
        bytes.append(reversed.at(index));
    return bytes;
}

void readVarint(const QByteArray &bytes, int &at, qint64 &value)
{
    quint64 result = 0;
    for (int index = 0; index < 9; ++index) {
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
}

} // namespace

int pageSize(const QString &path)
{
    const QByteArray header = readAll(path).left(100);
    const int size = qFromBigEndian<quint16>(header.constData() + 16);
    return size == 1 ? 65536 : size;
}

QList<qint64> leafPagesOf(const QString &path, const char *table)
{
    const QByteArray file = readAll(path);
    const int size = pageSize(path);
    QList<qint64> leaves;
    QList<qint64> pending{rootPageOf(path, table)};
    while (!pending.isEmpty()) {
        const qint64 page = pending.takeFirst();
        if (page < 1 || page * size > file.size())
            continue;
        const QByteArray bytes = file.mid((page - 1) * size, size);
        const int start = page == 1 ? 100 : 0;
        if (quint8(bytes.at(start)) == 0x0d) {
            leaves.append(page);
            continue;
        }
        const int cells = qFromBigEndian<quint16>(bytes.constData() + start + 3);
        for (int cell = 0; cell < cells; ++cell) {
            const int offset = qFromBigEndian<quint16>(bytes.constData() + start + 12 + 2 * cell);
            pending.append(qFromBigEndian<quint32>(bytes.constData() + offset));
        }
        pending.append(qFromBigEndian<quint32>(bytes.constData() + start + 8));
    }
    return leaves;
}

int loopOverflowChains(const QString &path, int count)
{
    const int size = pageSize(path);
    const QList<qint64> leaves = leafPagesOf(path, "notes");
    if (leaves.isEmpty() || count <= 0)
        return 0;
    const QByteArray file = readAll(path);
    const qint64 loopPage = file.size() / size + 1;
    QByteArray loop(size, '\0');
    qToBigEndian<quint32>(quint32(loopPage), loop.data());
    writeAt(path, (loopPage - 1) * size, loop);

    // The local part of a payload this large is the format's smallest when the surplus is large.
    const qint64 usable = size;
    const qint64 minLocal = (usable - 12) * 32 / 255 - 23;
    const qint64 maxLocal = usable - 35;
    qint64 payload = 999999999;
    const qint64 surplus = (payload - minLocal) % (usable - 4);
    if (surplus <= maxLocal - minLocal)
        payload -= surplus + 1;

    const int step = qMax<int>(1, int(leaves.size() / count));
    int rewritten = 0;
    for (qsizetype index = 0; index < leaves.size() && rewritten < count; index += step, ++rewritten) {
        const qint64 number = leaves.at(index);
        const QByteArray old = file.mid((number - 1) * size, size);
        // The page's first row keeps its row id and the start of its record.
        int at = qFromBigEndian<quint16>(old.constData() + 8);
        qint64 oldPayload = 0;
        qint64 rowid = 0;
        readVarint(old, at, oldPayload);
        readVarint(old, at, rowid);
        QByteArray cell = varint(quint64(payload)) + varint(quint64(rowid));
        cell += old.mid(at, int(minLocal)).leftJustified(int(minLocal), '\0', true);
        QByteArray next(4, '\0');
        qToBigEndian<quint32>(quint32(loopPage), next.data());
        cell += next;

        QByteArray page(size, '\0');
        const int contentStart = size - int(cell.size());
        const int pointers = (contentStart - 8) / 2;
        page[0] = char(0x0d);
        qToBigEndian<quint16>(quint16(pointers), page.data() + 3);
        qToBigEndian<quint16>(quint16(contentStart), page.data() + 5);
        for (int pointer = 0; pointer < pointers; ++pointer)
            qToBigEndian<quint16>(quint16(contentStart), page.data() + 8 + 2 * pointer);
        page.replace(contentStart, cell.size(), cell);
        writeAt(path, (number - 1) * size, page);
    }
    return rewritten;
}

void setHeaderPageSize(const QString &path, quint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian<quint16>(value, bytes.data());
    writeAt(path, 16, bytes);
}

void overwriteFirstPage(const QString &path)
{
    QByteArray noise(pageSize(path), '\0');
    quint32 state = 0x2545f491;
    for (char &byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    writeAt(path, 0, noise);
}

} // namespace tallowmark::CraftedStoreFile
