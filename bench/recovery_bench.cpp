// Recover of a damaged store file beside Recover of the same store undamaged: time (wall and
// processor) and peak memory of each, in a process of its own, rounds interleaved so that other
// work on the machine weighs on every case alike. The damaged files are the store with 1, 10 and
// 100 leaf pages of its notes rewritten so that each holds one cell claiming a payload of nearly
// 10^9 bytes through an overflow chain that loops, every cell pointer of the page at that cell.
// Goal: each at most 2x the undamaged store's time and memory.
//
//   cmake --build <release build> --target recovery_bench
//   <release build>/bench/recovery_bench [NOTES] [ROUNDS]      (defaults 200000 notes, 5 rounds)
//   RECOVERY_BENCH_LIMIT=SECONDS stops a case that runs longer (default 300) and says so;
//   RECOVERY_BENCH_DIR=FOLDER keeps the files there (<build>/bench/recovery_bench --recover FILE runs one).
#include "store/DatabaseQueue.h"
#include "store/Migrations.h"
#include "store/StoreRecovery.h"
#include "support/CraftedStoreFile.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallowmark;

namespace {

// A store as the program makes it: the schema by the migrations, then `notes` notes of a few hundred
// characters in 1,000 contexts, every thirtieth with an image row.
void makeStore(const QString &path, int notes)
{
    {
        DatabaseQueue queue(path);
        Migrations::migrate(queue, Clock::system());
    }
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *context = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO contexts (id, type, key, title, created_at, updated_at) VALUES (?1, 'app', 'app:' || ?1, ?1, "
                           "'2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')", -1, &context, nullptr);
    for (int index = 0; index < 1000; ++index) {
        const QByteArray id = QStringLiteral("C%1").arg(index, 35, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(context, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(context);
        sqlite3_reset(context);
    }
    sqlite3_finalize(context);
    sqlite3_stmt *note = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO notes (id, context_id, type, content, created_at, updated_at) VALUES (?, ?, ?, ?, "
                           "'2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')", -1, &note, nullptr);
    sqlite3_stmt *image = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO attachments (id, note_id, context_id, file_path, mime_type, created_at, updated_at) "
                           "VALUES ('A' || ?1, ?1, ?2, 'Attachments/' || ?1 || '.png', 'image/png', "
                           "'2026-01-01 00:00:00.000', '2026-01-01 00:00:00.000')", -1, &image, nullptr);
    const QByteArray text = QByteArray("A note of a few words, long enough to be like the notes people keep. ").repeated(4);
    for (int index = 0; index < notes; ++index) {
        const QByteArray id = QStringLiteral("N%1").arg(index, 35, 10, QLatin1Char('0')).toUtf8();
        const QByteArray contextId = QStringLiteral("C%1").arg(index % 1000, 35, 10, QLatin1Char('0')).toUtf8();
        const bool media = index % 30 == 0;
        sqlite3_bind_text(note, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(note, 2, contextId.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(note, 3, media ? "media" : "note", -1, SQLITE_STATIC);
        sqlite3_bind_text(note, 4, text.constData(), int(text.size()), SQLITE_STATIC);
        sqlite3_step(note);
        sqlite3_reset(note);
        if (media) {
            sqlite3_bind_text(image, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(image, 2, contextId.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(image);
            sqlite3_reset(image);
        }
    }
    sqlite3_finalize(note);
    sqlite3_finalize(image);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The child's work: one Recover of `damaged` into a new store beside it.
int recoverOnce(const QString &damaged)
{
    const QString target = damaged + QStringLiteral(".recovering");
    QFile::remove(target);
    qint64 rows = 0;
    {
        DatabaseQueue fresh(target);
        Migrations::migrate(fresh, Clock::system());
        rows = StoreRecovery::copyReadableRows(damaged, fresh).recovered;
    }
    QFile::remove(target);
    std::printf("%lld\n", static_cast<long long>(rows));
    return 0;
}

struct Run {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
    bool stopped = false;
};

Run measure(const char *self, const QString &file, int limitSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(self, self, "--recover", QFile::encodeName(file).constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    Run run;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(limitSeconds)) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            run.stopped = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--recover")
        return recoverOnce(QString::fromLocal8Bit(argv[2]));
    const int notes = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const int limit = qEnvironmentVariableIsSet("RECOVERY_BENCH_LIMIT") ? qEnvironmentVariableIntValue("RECOVERY_BENCH_LIMIT") : 300;

    QTemporaryDir temporary;
    // RECOVERY_BENCH_DIR keeps the files there, to look at them or profile one case.
    const QString kept = qEnvironmentVariable("RECOVERY_BENCH_DIR");
    const QDir folder(kept.isEmpty() ? temporary.path() : kept);
    const QString whole = folder.filePath(QStringLiteral("whole.sqlite"));
    QFile::remove(whole);
    makeStore(whole, notes);
    std::vector<std::pair<std::string, QString>> cases{{"undamaged", whole}};
    for (const int pages : {1, 10, 100}) {
        const QString crafted = folder.filePath(QStringLiteral("looping-%1.sqlite").arg(pages));
        QFile::remove(crafted);
        QFile::copy(whole, crafted);
        const int rewritten = CraftedStoreFile::loopOverflowChains(crafted, pages);
        cases.emplace_back(std::to_string(rewritten) + " looping pages", crafted);
    }
    std::printf("store: %d notes, %.1f MB; %d rounds, limit %d s\n", notes, double(QFileInfo(whole).size()) / 1e6, rounds, limit);

    std::map<std::string, std::vector<Run>> runs;
    for (int round = 0; round < rounds; ++round) {
        for (const auto &[name, file] : cases)
            runs[name].push_back(measure(argv[0], file, limit));
    }
    const auto medianOf = [&](const std::string &name, double Run::*field) {
        std::vector<double> values;
        for (const Run &run : runs[name])
            values.push_back(run.*field);
        return median(values);
    };
    std::printf("%-20s %10s %10s %10s %8s %8s %8s %s\n", "case", "wall s", "cpu s", "peak MB", "wall x", "cpu x", "mem x", "");
    for (const auto &[name, file] : cases) {
        const bool stopped = std::ranges::any_of(runs[name], &Run::stopped);
        std::printf("%-20s %10.2f %10.2f %10.1f %8.2f %8.2f %8.2f %s\n", name.c_str(), medianOf(name, &Run::wallSeconds),
                    medianOf(name, &Run::cpuSeconds), medianOf(name, &Run::peakMegabytes),
                    medianOf(name, &Run::wallSeconds) / medianOf("undamaged", &Run::wallSeconds),
                    medianOf(name, &Run::cpuSeconds) / medianOf("undamaged", &Run::cpuSeconds),
                    medianOf(name, &Run::peakMegabytes) / medianOf("undamaged", &Run::peakMegabytes),
                    stopped ? "(stopped at the limit)" : "");
    }
    return 0;
}
