// Backup export and import of a store of 10,000 items (1,000 of them images of 200 KB each) in
// 100 contexts. The same 1,000 image files are also copied plainly, by `cp -r` of the folder and by
// a QFile::copy loop, and the ratio of the export time to each is printed at the end (goal: export
// within 1.5x of the plain copy).
#include "BenchSupport.h"
#include "platform/FileManager.h"
#include "store/AttachmentRecord.h"
#include "store/ContextRecord.h"
#include "store/DatabaseManager.h"
#include "store/NoteRecord.h"
#include "store/RowId.h"
#include "transfer/ExportService.h"
#include "transfer/ImportService.h"
#include "transfer/TransferDestination.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tallowmark;

namespace {

constexpr int contextCount = 100;
constexpr int itemCount = 10'000;
constexpr int imageCount = 1'000;
constexpr qsizetype imageBytes = 200 * 1024;

class NoDialogs final : public FileDialogs {
public:
    std::optional<QString> chooseSaveLocation(const SaveRequest &) override { return std::nullopt; }
    std::optional<QString> chooseItemToOpen(const OpenRequest &) override { return std::nullopt; }
};

struct World {
    QTemporaryDir folder;
    FileManager fileManager{folder.path()};
    std::unique_ptr<DatabaseManager> manager;
    NoDialogs dialogs;
    TransferPool pool;
    QString package;

    World()
    {
        manager = std::make_unique<DatabaseManager>(fileManager, Clock::system());
        if (!manager->queue()) {
            std::fprintf(stderr, "store unavailable: %s\n", qPrintable(manager->errorMessage().value_or(QString())));
            std::abort();
        }
        fill();
        package = folder.filePath(QStringLiteral("reference.tallowmarkbackup"));
        ExportService(*manager, fileManager, dialogs, pool, Clock::system()).exportJSONBackupSync(package, {});
    }

    QString attachmentsFolder() const { return folder.filePath(QStringLiteral("TallowMark/Attachments")); }

    void fill()
    {
        QDir().mkpath(attachmentsFolder());
        const QDateTime start(QDate(2025, 1, 1), QTime(8, 0), QTimeZone::utc());
        QByteArray image(imageBytes, Qt::Uninitialized);
        manager->requireQueue()->write([&](DatabaseConnection &db) {
            std::vector<QString> contextIds;
            for (int c = 0; c < contextCount; ++c) {
                const QString id = newRowId();
                const QDateTime at = start.addSecs(c);
                db.insert(ContextRecord{id, QStringLiteral("app"), QStringLiteral("app:bench.%1").arg(c),
                                        QStringLiteral("App %1").arg(c), QStringLiteral("subtitle"), std::nullopt,
                                        QStringLiteral("bench.%1").arg(c), QStringLiteral("App %1").arg(c), at, at, at});
                contextIds.push_back(id);
            }
            for (int i = 0; i < itemCount; ++i) {
                const bool isImage = i % (itemCount / imageCount) == 0;
                NoteRecord note;
                note.id = newRowId();
                note.contextId = contextIds[static_cast<size_t>(i % contextCount)];
                note.type = isImage ? NoteType::media : (i % 3 == 0 ? NoteType::task : i % 3 == 1 ? NoteType::link : NoteType::note);
                note.content = QStringLiteral("Item %1 with some text / a path-like part and \"quotes\"").arg(i);
                note.format = QStringLiteral("plain");
                if (note.type == NoteType::link) {
                    note.url = QStringLiteral("https://example.com/page/%1?x=1").arg(i);
                    note.domain = QStringLiteral("example.com");
                    note.linkTitle = QStringLiteral("Example page %1").arg(i);
                }
                note.createdAt = start.addSecs(1000 + i);
                note.updatedAt = note.createdAt;
                db.insert(note);
                if (!isImage)
                    continue;
                const QString attachmentId = newRowId();
                const QString path = attachmentsFolder() + QLatin1Char('/') + attachmentId + QStringLiteral(".png");
                QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(image.data()), imageBytes / 4);
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(image) != imageBytes)
                    std::abort();
                db.insert(AttachmentRecord{attachmentId, note.id, note.contextId, path, std::nullopt,
                                           QStringLiteral("image/png"), 640, 480, imageBytes, note.createdAt,
                                           note.createdAt});
            }
        });
    }
};

World &world()
{
    static World instance;
    return instance;
}

void BM_ExportBackup(benchmark::State &state)
{
    World &w = world();
    ExportService service(*w.manager, w.fileManager, w.dialogs, w.pool, Clock::system());
    const QString destination = w.folder.filePath(QStringLiteral("export.tallowmarkbackup"));
    for (auto _ : state) {
        state.PauseTiming();
        TransferDestination::removeItemQuietly(destination);
        state.ResumeTiming();
        service.exportJSONBackupSync(destination, {});
    }
    state.counters["items_per_s"] = benchmark::Counter(static_cast<double>(itemCount), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PlainCopyCpR(benchmark::State &state)
{
    World &w = world();
    const QString destination = w.folder.filePath(QStringLiteral("cp-copy"));
    for (auto _ : state) {
        state.PauseTiming();
        TransferDestination::removeItemQuietly(destination);
        state.ResumeTiming();
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), w.attachmentsFolder(), destination}) != 0)
            state.SkipWithError("cp -r failed");
    }
}

void BM_PlainCopyQFileLoop(benchmark::State &state)
{
    World &w = world();
    const QString destination = w.folder.filePath(QStringLiteral("qfile-copy"));
    const QStringList names = QDir(w.attachmentsFolder()).entryList(QDir::Files);
    for (auto _ : state) {
        state.PauseTiming();
        TransferDestination::removeItemQuietly(destination);
        QDir().mkpath(destination);
        state.ResumeTiming();
        for (const QString &name : names)
            QFile::copy(w.attachmentsFolder() + QLatin1Char('/') + name, destination + QLatin1Char('/') + name);
    }
}

void BM_ImportBackupIntoEmptyStore(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        state.PauseTiming();
        auto base = std::make_unique<QTemporaryDir>();
        FileManager fileManager(base->path());
        DatabaseManager target(fileManager, Clock::system());
        ImportService service(target, fileManager, w.dialogs, w.pool);
        state.ResumeTiming();
        const TallowMarkImportSummary summary = service.importBackupSync(w.package, {});
        if (summary.notesImported != itemCount)
            state.SkipWithError("not every item imported");
        state.PauseTiming();
        base.reset();
        state.ResumeTiming();
    }
    state.counters["items_per_s"] = benchmark::Counter(static_cast<double>(itemCount), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReimportSkipsEverything(benchmark::State &state)
{
    World &w = world();
    ImportService service(*w.manager, w.fileManager, w.dialogs, w.pool);
    for (auto _ : state) {
        const TallowMarkImportSummary summary = service.importBackupSync(w.package, {});
        if (summary.notesImported != 0)
            state.SkipWithError("an item was imported twice");
    }
    state.counters["items_per_s"] = benchmark::Counter(static_cast<double>(itemCount), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ExportBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PlainCopyCpR)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PlainCopyQFileLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ImportBackupIntoEmptyStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReimportSkipsEverything)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void printSummary(const bench::TimingReporter &timings)
{
    const double exportTime = timings.seconds("BM_ExportBackup");
    const double importTime = timings.seconds("BM_ImportBackupIntoEmptyStore");
    std::printf("\nexport  %8.1f ms  %9.0f items/s\n", exportTime * 1e3, exportTime > 0 ? itemCount / exportTime : 0.0);
    std::printf("import  %8.1f ms  %9.0f items/s\n", importTime * 1e3, importTime > 0 ? itemCount / importTime : 0.0);
    for (const char *copy : {"BM_PlainCopyCpR", "BM_PlainCopyQFileLoop"}) {
        const double copyTime = timings.seconds(copy);
        if (copyTime > 0)
            std::printf("ratio export / %-22s %8.1f ms / %8.1f ms = %.2f (goal <= 1.5)\n", copy + 3, exportTime * 1e3,
                        copyTime * 1e3, exportTime / copyTime);
    }
}

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [] { world(); }, printSummary);
}
