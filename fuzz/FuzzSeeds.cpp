// Writes the hostile parser inputs (tests/support/HostileParserInput.h) as seeds for the fuzz targets,
// at 64 KiB, 256 KiB and just under 1 MiB, so that fuzzing starts from long inputs and its mutations
// of them show a parser that grows faster than linearly (as a time-out):
//
//   fuzz_seeds OUTPUT_FOLDER [TARGET]
//
// makes OUTPUT_FOLDER/url_fuzzer, title_fuzzer and project_fuzzer (or only TARGET's folder), each input
// in the form its target reads (a first byte of 0: a page read whole, a title of VS Code), and
// OUTPUT_FOLDER/page_fuzzer: a small store of 512-byte pages, whole and in the hostile shapes Recover
// meets (the copies in fuzz/corpus/page_fuzzer are these).
#include "platform/Clock.h"
#include "store/DatabaseQueue.h"
#include "store/Migrations.h"
#include "support/CraftedStoreFile.h"
#include "support/HostileParserInput.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

using namespace tallowmark;

namespace {

constexpr qsizetype kibibyte = 1024;
constexpr qsizetype sizes[] = {64 * kibibyte, 256 * kibibyte, 1024 * kibibyte - 4 * kibibyte};

const char *targetOf(hostile::Reader reader)
{
    switch (reader) {
    case hostile::Reader::linkDetector:
    case hostile::Reader::siteName:
        return "url_fuzzer";
    case hostile::Reader::pageTitles:
        return "title_fuzzer";
    case hostile::Reader::windowTitle:
    case hostile::Reader::projectKey:
        return "project_fuzzer";
    }
    return "";
}

// The shape's UTF-8 at most `bytes` long (characters beyond ASCII take more than one byte).
QByteArray utf8OfAtMost(const hostile::Shape &shape, qsizetype bytes)
{
    qsizetype characters = bytes;
    QByteArray text = shape.build(characters).toUtf8();
    while (text.size() > bytes && characters > 0) {
        characters = characters * bytes / text.size() - 64;
        text = shape.build(characters).toUtf8();
    }
    return text;
}

// A store of 512-byte pages as the program makes it: 30 notes (one long enough for overflow pages), a
// context and three image rows.
bool makeSmallStore(const QString &path)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "PRAGMA page_size = 512; VACUUM", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    {
        DatabaseQueue queue(path);
        Migrations::migrate(queue, Clock::system());
    }
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    int result = sqlite3_exec(db,
                              "BEGIN; INSERT INTO contexts (id, type, key, title, created_at, updated_at) VALUES ('C', 'app', "
                              "'app:x', 'X', '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')",
                              nullptr, nullptr, nullptr);
    for (int index = 0; index < 30 && result == SQLITE_OK; ++index) {
        const QByteArray sql = QStringLiteral("INSERT INTO notes (id, context_id, type, content, created_at, updated_at) VALUES "
                                              "('N%1', 'C', '%2', '%3', '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')")
                                   .arg(index)
                                   .arg(index < 3 ? QStringLiteral("media") : QStringLiteral("note"))
                                   .arg(QString(index == 7 ? 1500 : 40, QLatin1Char('n')))
                                   .toUtf8();
        result = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        if (index < 3 && result == SQLITE_OK) {
            const QByteArray image = QStringLiteral("INSERT INTO attachments (id, note_id, context_id, file_path, mime_type, "
                                                    "created_at, updated_at) VALUES ('A%1', 'N%1', 'C', 'Attachments/N%1.png', "
                                                    "'image/png', '2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')")
                                         .arg(index)
                                         .toUtf8();
            result = sqlite3_exec(db, image.constData(), nullptr, nullptr, nullptr);
        }
    }
    result = result == SQLITE_OK ? sqlite3_exec(db, "COMMIT; PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) : result;
    sqlite3_close(db);
    return result == SQLITE_OK;
}

void changeFile(const QString &path, const std::function<void(QByteArray &)> &change)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    QByteArray bytes = file.readAll();
    change(bytes);
    file.resize(0);
    file.seek(0);
    file.write(bytes);
}

int writePageSeeds(const QDir &output)
{
    const QString target = QStringLiteral("page_fuzzer");
    if (!output.mkpath(target))
        return -1;
    const QDir folder(output.filePath(target));
    const std::pair<const char *, std::function<void(const QString &)>> shapes[] = {
        {"whole", [](const QString &) {}},
        {"looping-overflow-chains", [](const QString &path) { CraftedStoreFile::loopOverflowChains(path, 100); }},
        {"page-size-named-1", [](const QString &path) { CraftedStoreFile::setHeaderPageSize(path, 1); }},
        {"page-size-named-3000", [](const QString &path) { CraftedStoreFile::setHeaderPageSize(path, 3000); }},
        {"first-page-overwritten", [](const QString &path) { CraftedStoreFile::overwriteFirstPage(path); }},
        {"truncated", [](const QString &path) { changeFile(path, [](QByteArray &bytes) { bytes.truncate(bytes.size() / 2 + 100); }); }},
        // The notes' first page: every pointer one byte past the one before, into one another.
        {"cells-into-one-another",
         [](const QString &path) {
             const qint64 leaf = CraftedStoreFile::leafPagesOf(path, "notes").value(0);
             changeFile(path, [leaf](QByteArray &bytes) {
                 const qint64 at = (leaf - 1) * 512;
                 for (int cell = 0; cell < 100; ++cell) {
                     bytes[at + 8 + 2 * cell] = char(1);
                     bytes[at + 9 + 2 * cell] = char(cell);
                 }
                 bytes[at + 3] = 0;
                 bytes[at + 4] = char(100);
             });
         }},
    };
    int written = 0;
    for (const auto &[name, craft] : shapes) {
        const QString path = folder.filePath(QLatin1String(name));
        if (!makeSmallStore(path))
            return -1;
        craft(path);
        QFile::remove(path + QStringLiteral("-journal"));
        ++written;
    }
    return written;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_FOLDER [TARGET]\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QString onlyTarget = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    int written = 0;
    if (onlyTarget.isEmpty() || onlyTarget == QLatin1String("page_fuzzer")) {
        written = writePageSeeds(output);
        if (written < 0) {
            std::fprintf(stderr, "fuzz_seeds: cannot write the page seeds in %s\n", qPrintable(output.path()));
            return 1;
        }
    }
    for (const hostile::Shape &shape : hostile::shapes()) {
        const QString target = QString::fromLatin1(targetOf(shape.reader));
        if (!onlyTarget.isEmpty() && target != onlyTarget)
            continue;
        if (!output.mkpath(target)) {
            std::fprintf(stderr, "fuzz_seeds: cannot make %s\n", qPrintable(output.filePath(target)));
            return 1;
        }
        const bool leadingByte = shape.reader != hostile::Reader::linkDetector && shape.reader != hostile::Reader::siteName;
        for (const qsizetype size : sizes) {
            QByteArray input = utf8OfAtMost(shape, leadingByte ? size - 1 : size);
            if (leadingByte)
                input.prepend('\0');
            QFile file(output.filePath(target + QStringLiteral("/%1-%2k").arg(QLatin1String(shape.name)).arg(size / kibibyte)));
            if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size()) {
                std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
            ++written;
        }
    }
    std::printf("fuzz_seeds: %d seeds in %s\n", written, qPrintable(output.path()));
    return 0;
}
