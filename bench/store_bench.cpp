// The store on a temporary database of 100,000 items in 1,000 contexts (LargeStore). Reads are
// also run as the same SQL on a raw sqlite3 connection to the same file, and the ratio of our time
// to the raw time is printed at the end.
#include "BenchSupport.h"
#include "LargeStore.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace tallowmark;

namespace {

struct World {
    bench::LargeStore store;
    std::unique_ptr<NoteRepository> &notes = store.notes;
    std::unique_ptr<AttachmentRepository> &attachments = store.attachments;
    sqlite3 *raw = nullptr;

    World()
    {
        const QByteArray path = QFile::encodeName(*store.manager->databaseURL());
        sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    }
    ~World() { sqlite3_close(raw); }

    const QString &context(std::int64_t i) const { return store.context(i); }
};

World &world()
{
    static World instance;
    return instance;
}

// Runs the statement to its end on the raw connection, reading every column of every row.
std::size_t runRaw(const char *sql, const std::vector<QByteArray> &texts, std::int64_t limit = -2)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(world().raw, sql, -1, &statement, nullptr);
    int index = 1;
    for (const QByteArray &text : texts)
        sqlite3_bind_text(statement, index++, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (limit != -2)
        sqlite3_bind_int64(statement, index, limit);
    std::size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_INTEGER)
                bytes += static_cast<std::size_t>(sqlite3_column_int64(statement, c));
            else if (const unsigned char *text = sqlite3_column_text(statement, c))
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(statement, c)) + text[0];
        }
    }
    sqlite3_finalize(statement);
    return bytes;
}

const char *const getAllItemsSql = "SELECT * FROM notes\nWHERE archived_at IS NULL\n"
                                   "ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC\nLIMIT ?";
const char *const notesForContextSql = "SELECT * FROM notes\nWHERE context_id = ? AND archived_at IS NULL\n"
                                       "ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC\nLIMIT ?";
// The same read as the store planned it before the context's order index existed: a walk of every
// active item in list order (idx_notes_active_order), kept as the figure the index is measured against.
const char *const notesForContextOldPlanSql =
    "SELECT * FROM notes INDEXED BY idx_notes_active_order\nWHERE context_id = ? AND archived_at IS NULL\n"
    "ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC\nLIMIT ?";
const char *const searchSql = "SELECT * FROM notes\nWHERE context_id = ? AND archived_at IS NULL\n"
                              "AND (content LIKE ? OR title LIKE ? OR url LIKE ? OR domain LIKE ? OR link_title LIKE ?)\n"
                              "ORDER BY pinned DESC, completed ASC, updated_at DESC, created_at DESC\nLIMIT 100";
const QString searchQuery = QStringLiteral("topic-7");

void BM_CreateNote(benchmark::State &state)
{
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(world().notes->createNote(world().context(i++), QStringLiteral("A new note"), NoteType::note));
}

void BM_GetAllItems1000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world().notes->getAllItems(1000));
}

void BM_RawGetAllItems1000(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(runRaw(getAllItemsSql, {}, 1000));
}

void BM_NotesForContext(benchmark::State &state)
{
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(world().notes->getAllNotesForContext(world().context(i++)));
}

void BM_RawNotesForContext(benchmark::State &state)
{
    std::int64_t i = 0;
    for (auto _ : state) {
        const QByteArray context = world().context(i++).toUtf8();
        benchmark::DoNotOptimize(runRaw(notesForContextSql, {context}, -1));
    }
}

void BM_RawNotesForContextOldPlan(benchmark::State &state)
{
    std::int64_t i = 0;
    for (auto _ : state) {
        const QByteArray context = world().context(i++).toUtf8();
        benchmark::DoNotOptimize(runRaw(notesForContextOldPlanSql, {context}, -1));
    }
}

void BM_SearchNotes(benchmark::State &state)
{
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(world().notes->searchNotes(world().context(i++), searchQuery));
}

void BM_RawSearchNotes(benchmark::State &state)
{
    const QByteArray pattern = (QLatin1Char('%') + searchQuery + QLatin1Char('%')).toUtf8();
    std::int64_t i = 0;
    for (auto _ : state) {
        const QByteArray context = world().context(i++).toUtf8();
        benchmark::DoNotOptimize(runRaw(searchSql, {context, pattern, pattern, pattern, pattern, pattern}));
    }
}

void BM_ActiveItemCountsByContext(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world().notes->getActiveItemCountsByContext());
}

void BM_MediaItems(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world().attachments->mediaItems());
}

// The steps of the statement's query plan on the raw connection, so a lost index shows in the output.
void printPlan(const char *label, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    const std::string text = std::string("EXPLAIN QUERY PLAN ") + sql;
    if (sqlite3_prepare_v2(world().raw, text.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(statement) == SQLITE_ROW)
        std::printf("plan  %-24s %s\n", label, reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)));
    sqlite3_finalize(statement);
}

void printRatio(const bench::TimingReporter &timings, const char *label, const char *ours, const char *raw)
{
    const double a = timings.seconds(ours);
    const double b = timings.seconds(raw);
    if (a <= 0 || b <= 0)
        return;
    std::printf("ratio %-24s ours %10.1f us  raw sqlite3 %10.1f us  ours/raw %.3f\n", label, a * 1e6, b * 1e6, a / b);
}

} // namespace

BENCHMARK(BM_CreateNote);
BENCHMARK(BM_GetAllItems1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGetAllItems1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesForContext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawNotesForContext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawNotesForContextOldPlan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchNotes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSearchNotes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActiveItemCountsByContext)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MediaItems)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [] { world(); }, [](const bench::TimingReporter &timings) {
        printRatio(timings, "getAllItems(limit: 1000)", "BM_GetAllItems1000", "BM_RawGetAllItems1000");
        printRatio(timings, "getAllNotesForContext", "BM_NotesForContext", "BM_RawNotesForContext");
        printRatio(timings, "searchNotes", "BM_SearchNotes", "BM_RawSearchNotes");
        printRatio(timings, "full list, old plan", "BM_NotesForContext", "BM_RawNotesForContextOldPlan");
        printPlan("getAllNotesForContext", notesForContextSql);
        printPlan("searchNotes", searchSql);
    });
}
