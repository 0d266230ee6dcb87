// Backup export, Markdown export and import of a store of 100,000 items (bench/LargeStore.h) with
// an image file and its thumbnail for one item in 33, as the settings window runs them: how often progress is told (the largest step between two reports, in per cent of the
// whole, and the longest wait for one) and how much memory each takes at its peak above what the
// process held before, beside the package's size (the floor: goal, within twice that size).
//
//   cmake --build <release build> --target transfer_scale_bench
//   <release build>/bench/transfer_scale_bench
//   with load: for i in $(seq 8); do (while :; do :; done) & done; ...; kill %1 %2 ... (or stress-ng -c 8)
//
// Figures (RelWithDebInfo, a machine shared with other builds: load 14-45 without our busy loops,
// 37-53 with them; the processor time is the figure load moves least):
//                       export                                   import
//   before  quiet       2.2 s, cpu 2.1 s, first step 1.2 s, 2.94x   24.9 s, cpu 23.4 s, first step 1.5 s, 1.20x
//   after   quiet       1.6 s, cpu 1.5 s, first step 7 ms,   1.08x   13.7 s, cpu 13.2 s, first step 0.6 s, 1.68x
//   before  8 busy      4.1 s, cpu 1.8 s, first step 2.3 s, 2.94x   87.8 s, cpu 25.1 s, first step 3.5 s, 1.19x
//   after   8 busy      5.2 s, cpu 1.0 s, first step 15 ms,  1.08x   95.8 s, cpu 19.1 s, first step 3.0 s, 1.67x
// Every step at most 1 % of the whole. The longest wait left then: the import's commit after its last
// item (0.8 s quiet, 3.9 s under that load) and, under load, its reading of the document before the
// first step. Since, a large import tells its reading in thousandths of the document's bytes and its
// saving (the commit, the copy of the log into the file) from the pages SQLite writes:
//                       import: first step, longest wait (where)
//   before  quiet       0.8 s, 0.96 s (the commit)            load 20
//   after   quiet       0.07-0.12 s, 0.45-0.61 s              load 27-37
//   before  8 busy      7.6 s, 7.6 s (before the first step)  load 39-52
//   after   8 busy      0.84 s, 2.5 s (one sync of the log)   load 48-55
// At 1,000,000 items (420 MB package), before, load 29-33: export 44 s, peak 1.22x, longest wait 8.0 s
// (writing the document after the last row); import 390 s, peak 1.25x, first step after 19.7 s, the
// commit 18.4 s without a step. After, load 29-36 and 8 busy processes for part of the run: import
// first step after 0.27 s, saving longest wait 5.0 s (the one sync of a 1.2 GB log at the commit),
// peak 1.24x; waits of up to 12.5 s remain inside the records (about item 313,000, under the busy
// load) and in the export (12.0 s inside the read of the rows, 10.9 s writing the document).
// Since, the export holds the document's text in pieces of a MiB (the one growing buffer was copied
// whole at 64, 128 and 256 MB: waits of 6.4-15.8 s at 4, 15, 30 and 60 % of the rows) and tells its
// writing in thousandths of the bytes. At 1,000,000 items, same kept store, same package byte for
// byte but its date:
//                       export                                                     load
//   before              96.3 s, cpu 22.5 s, longest wait 15.8 s (60 %), 1.22x        38
//   after               54.2 s, cpu 14.8 s, longest wait 1.6 s, 1.07x                43
//   after               120.8 s, cpu 29.1 s, longest wait 1.6 s, 1.07x               60
// The import's page cache is half the document at any size (it was 64 MB at most): past about 300,000
// items the indexes outgrew 64 MB and each 50,000 items took 46-71 s where the first took 14-24 s;
// with 210 MB 11-21 s throughout. At 1,000,000 items:
//                       import                                                     load
//   before              1,093 s, cpu 254 s, longest wait 14.7 s (the log's sync), 1.25x   44
//   after               413 s, cpu 153 s, longest wait 8.9 s (the log's sync), 1.65x     35-60
//   after, 8 busy       714 s, cpu 138 s, longest wait 16.1 s (the log's sync), 1.66x    31-35
//                       (its export 79.7 s, cpu 9.9 s, longest wait 3.5 s between the last row and
//                       the first image, 1.07x)
// At 100,000 items (the cache is the same there), export / import, load:
//   before  quiet       4.2 s, cpu 2.1 s, wait 1.2 s, 1.08x / 48.0 s, cpu 17.5 s, 1.67x   40-43
//   after   quiet       8.6 s, cpu 2.3 s, wait 0.7 s, 1.11x / 84.6 s, cpu 21.7 s, 1.68x   60-67
//   before  8 busy      9.9 s, cpu 1.3 s, wait 2.0 s, 1.10x / 133.7 s, cpu 16.3 s, 1.68x  31-41
//   after   8 busy      12.0 s, cpu 1.2 s, wait 0.6 s, 1.10x / 86.1 s, cpu 16.0 s, 1.68x  26-43
// Since, the import's saving tells the checksums SQLite writes again over the whole log at the
// commit (a cache that spilled over wrote pages into the log twice; traced with perf: 2.7 s of
// reading the log back, no step) and syncs each file every 32 MiB as it goes (strace: the one sync
// of the log after it, every frame's header written anew, 1.6 s quiet; 16 s under load before);
// the export counts the image rows and looks for each image's files with its copy; the import's
// reading tells the records beside the items as it checks them. At 1,000,000 items, longest wait
// (where), the saving's longest and the peak; loads 8-16 before, 29-38 after, 8 busy 20-35:
//                       export                          import                                      saving
//   before  quiet       18.3 s, 1.0 s (rows to images)   204 s, cpu 120 s, 4.4 s (saving), 1.66x     4.4 s
//   after   quiet       10.2 s, 0.28 s (its end)         139 s, cpu 120 s, 1.06 s (items), 1.66x     0.67 s
//   before  8 busy      79.7 s, 3.5 s (rows to images)   714 s, cpu 138 s, 16.1 s (saving), 1.66x    16.1 s
//   after   8 busy      48.5 s, 1.5 s (its end)          655 s, cpu 158 s, 1.7 s (items), 1.66x      0.86 s
// (before 8 busy: the run of the stop before, same code.) At 100,000 items, longest wait:
//   quiet   export 82 ms -> 59 ms, import 0.51 s -> 0.25 s (loads 8, 17-19)
//   8 busy  export 0.50 s -> 0.34 s, import 1.96 s (saving) -> 1.17 s (saving, its end) (loads 22-34)
// The saving's largest step grows from 1.9 % to 4.1 % of it (a checksum pass shorter than reckoned,
// passed over in an instant). Left: under load, single items that wait
// 1.2-1.7 s (a cache spilling into the log, not traced), and the export's end after its last step.
// Since, the store holds real image files (30,304 at a million items, 60,608 files to copy each
// way), the Markdown export runs too, reads row by row into its files' text and tells its reading
// from the first row, the import tells each image looked at and copied before its records and each
// moved into place after its commit, and it syncs the pages its cache spills into the log as it goes
// (the commit's first sync waited for all of them: 0.7-2.4 s with no step). At 1,000,000 items,
// longest wait (where), peak against what was written; loads 20-34 before, 18-23 after, 8 busy 26-38:
//                       export                  Markdown export                     import
//   before              1.19 s (94 %), 1.10x    27.3 s before its first step,        17.3 s (images, 0 %), 1.76x
//                                               1,168 MB for 83 MB: 14.03x
//   after               1.00 s (97 %), 1.07x    0.22 s, first step 38 ms, 1.10x      1.57 s (its end), 1.76x
//   after, 8 busy       3.45 s (its end), 1.07x 1.23 s, first step 0.26 s, 1.10x     5.36 s (reading), 1.76x
// Left: that wait of the import's reading under load (0.75 s at load 18), where the document without
// its items is copied and its records (the images' above all) parsed as one before the first is told.
// Since, the import reads those records one at a time as it reads the items, each told; it removes
// its staging's emptied folders as steps of their own (strace: 1.2 s in the two rmdirs after its
// last step, load 45); the export lets its document's text go piece by piece as it is written
// (strace: a munmap per MiB after its last step). At 1,000,000 items, longest wait (where):
//                       import's reading                 import's end
//   before  8 busy      2.69 s (65.7 %), load 25-35       (last round: 1.57 s, load 23)
//   after   8 busy      1.52 s (99.3 %: steps each 1-1.5 s), load 28-41
//   after   no loops    0.62 s, load 25-45                2.56 s before the folders were steps
// TRANSFER_STEPS=1 prints every step with its time; TMPDIR places the stores and the package (3 GB at
// a million items); TRANSFER_PARTS picks some of export, markdown and import (import without export
// reads the package TRANSFER_PACKAGE names, kept from a run before).
#include "BenchSupport.h"
#include "LargeStore.h"

#include "platform/FileDialogs.h"
#include "platform/FileManager.h"
#include "transfer/ExportService.h"
#include "transfer/ImportService.h"
#include "transfer/TransferDestination.h"
#include "transfer/TransferPool.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <malloc.h>
#include <sys/resource.h>
#include <cstdio>

using namespace tallowmark;

namespace {

using bench::NoDialogs;
using bench::loadAverage;

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKilobytes(const char *name)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The peak resident size starts again from the present one, freed memory handed back first so that
// what the work takes anew is counted.
void resetPeak()
{
    malloc_trim(0);
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// The process's processor time (all threads, user and system) in ms: unlike the time on the clock,
// hardly moved by other programs' load.
qint64 processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

qint64 folderBytes(const QString &path)
{
    qint64 bytes = 0;
    QDirIterator files(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        bytes += files.fileInfo().size();
    }
    return bytes;
}

struct ProgressWatch {
    // TRANSFER_STEPS=1: every step on the error output, with its time, to find where a wait lies.
    const bool printSteps = qEnvironmentVariableIsSet("TRANSFER_STEPS");
    QElapsedTimer clock;
    qint64 reports = 0;
    qint64 lastAt = 0;
    qint64 longestWaitMs = 0;
    // Where the longest wait began, in per cent of the whole (-1: before the first step).
    double longestWaitFrom = -1;
    qint64 firstAtMs = -1;
    double lastShare = 0;
    double largestStep = 0;

    TransferProgressHandler handler()
    {
        clock.start();
        return [this](const TallowMarkDataTransferProgress &progress) {
            const qint64 now = clock.elapsed();
            // With the time of day, to set beside a trace of the system calls (strace -tt).
            if (printSteps)
                std::fprintf(stderr, "%s step %7lld ms  %lld/%lld  %s\n",
                             qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))),
                             static_cast<long long>(now),
                             static_cast<long long>(progress.completedUnitCount),
                             static_cast<long long>(progress.totalUnitCount), qPrintable(progress.detail));
            const double share = progress.totalUnitCount > 0
                ? double(progress.completedUnitCount) / double(progress.totalUnitCount)
                : 0;
            if (now - lastAt > longestWaitMs) {
                longestWaitMs = now - lastAt;
                longestWaitFrom = reports == 0 ? -1 : 100 * lastShare;
            }
            if (firstAtMs < 0)
                firstAtMs = now;
            largestStep = std::max(largestStep, share - lastShare);
            lastAt = now;
            lastShare = share;
            ++reports;
        };
    }
    // The wait from the last report to the end counts too.
    void finish()
    {
        if (clock.elapsed() - lastAt > longestWaitMs) {
            longestWaitMs = clock.elapsed() - lastAt;
            longestWaitFrom = 100 * lastShare;
        }
    }
};

void printRow(const char *what, qint64 elapsedMs, qint64 cpuMs, const ProgressWatch &watch, qint64 peakKb,
              qint64 packageBytes)
{
    std::printf("%-8s %8lld ms (cpu %6lld ms)  reports %7lld  first after %5lld ms  largest step %6.2f %%  longest wait %6lld ms "
                "from %5.1f %%  peak +%6.1f MB  package %6.1f MB  (%.2fx)  load %s\n",
                what, static_cast<long long>(elapsedMs), static_cast<long long>(cpuMs), static_cast<long long>(watch.reports),
                static_cast<long long>(watch.firstAtMs), 100 * watch.largestStep,
                static_cast<long long>(watch.longestWaitMs), watch.longestWaitFrom, double(peakKb) / 1024,
                double(packageBytes) / 1048576,
                double(peakKb) * 1024 / double(std::max<qint64>(packageBytes, 1)), qPrintable(loadAverage()));
    std::fflush(stdout);
}

// Runs one transfer with its progress watched and prints its row; `bytes` gives, once it is done,
// the size of what it wrote or read. Returns the transfer's result.
template <typename Transfer, typename Bytes>
auto measured(const char *what, Transfer transfer, Bytes bytes)
{
    ProgressWatch watch;
    const TransferProgressHandler handler = watch.handler();
    resetPeak();
    const qint64 before = statusKilobytes("VmRSS");
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuBefore = processorMs();
    auto result = transfer(handler);
    watch.finish();
    const qint64 cpu = processorMs() - cpuBefore;
    const qint64 elapsed = timer.elapsed();
    const qint64 peak = statusKilobytes("VmHWM") - before;
    printRow(what, elapsed, cpu, watch, peak, bytes());
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QTemporaryDir out;
    // TRANSFER_PACKAGE=<path>: the package is written there and kept, to compare two builds' output.
    const QString package = qEnvironmentVariableIsSet("TRANSFER_PACKAGE")
        ? qEnvironmentVariable("TRANSFER_PACKAGE")
        : out.filePath(QStringLiteral("bench.tallowmarkbackup"));
    // TRANSFER_PARTS: which of export, markdown and import run (all by default; the import reads
    // what the export wrote, or, without export, the package TRANSFER_PACKAGE kept from a run before).
    const QStringList parts = qEnvironmentVariable("TRANSFER_PARTS", QStringLiteral("export,markdown,import"))
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool keptPackage = !parts.contains(QStringLiteral("export")) && qEnvironmentVariableIsSet("TRANSFER_PACKAGE")
        && QFileInfo(package).isDir();
    NoDialogs dialogs;
    TransferPool pool;
    qint64 packageBytes = 0;
    {
        bench::LargeStore store(bench::LargeStore::Images::files);
        FileManager fileManager(store.root());
        ExportService exporter(*store.manager, fileManager, dialogs, pool, Clock::system());
        if (keptPackage) {
            packageBytes = folderBytes(package);
        } else if (parts.contains(QStringLiteral("export")) || parts.contains(QStringLiteral("import"))) {
            measured(
                "export", [&](const TransferProgressHandler &handler) { return exporter.exportJSONBackupSync(package, handler); },
                [&] { return packageBytes = folderBytes(package); });
        }
        if (parts.contains(QStringLiteral("markdown"))) {
            // TRANSFER_MARKDOWN=<path>: the Markdown export is written there and kept.
            const QString folder = qEnvironmentVariableIsSet("TRANSFER_MARKDOWN") ? qEnvironmentVariable("TRANSFER_MARKDOWN")
                                                                                  : out.filePath(QStringLiteral("markdown"));
            const TallowMarkExportResult result = measured(
                "markdown", [&](const TransferProgressHandler &handler) { return exporter.exportMarkdownSync(folder, handler); },
                [&] { return folderBytes(folder); });
            std::printf("         contexts %lld, items %lld, attachments %lld (the store's: %d)\n",
                        static_cast<long long>(result.contextCount), static_cast<long long>(result.noteCount),
                        static_cast<long long>(result.attachmentCount), store.imageCount());
            if (!qEnvironmentVariableIsSet("TRANSFER_MARKDOWN"))
                TransferDestination::removeItemQuietly(folder);
        }
    }
    if (!parts.contains(QStringLiteral("import")))
        return 0;
    QTemporaryDir target;
    FileManager fileManager(target.path());
    DatabaseManager manager(fileManager, Clock::system());
    if (!manager.queue()) {
        std::fprintf(stderr, "store unavailable\n");
        return 1;
    }
    ImportService importer(manager, fileManager, dialogs, pool);
    const TallowMarkImportSummary summary = measured(
        "import", [&](const TransferProgressHandler &handler) { return importer.importBackupSync(package, handler); },
        [&] { return packageBytes; });
    std::printf("         contexts %lld, items %lld, attachments %lld\n", static_cast<long long>(summary.contextsImported),
                static_cast<long long>(summary.notesImported), static_cast<long long>(summary.attachmentsImported));
    return 0;
}
