// The dashboard over a store of 100,000 items in 1,000 contexts (LargeStore): the store reads of
// one load, the first load of the All Memory page (reads, derived rows, page and list model) and
// a reload after one item changed.
#include "BenchSupport.h"
#include "LargeStore.h"
#include "dashboard/DashboardController.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardHandoffActions.h"
#include "dashboard/DashboardItemListModel.h"
#include "platform/FileManager.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "store/MediaStorageService.h"
#include "store/MemoryChangeNotifier.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tallowmark;

namespace {

struct World {
    bench::LargeStore store;
    FileManager fileManager{store.folder.path()};
    MediaStorageService mediaStorage{fileManager};
    DashboardDataLoader loader{*store.contexts, *store.notes, *store.attachments};
    DashboardHandoffActions handoff{Pasteboard::general(), Workspace::shared(), mediaStorage};

    std::unique_ptr<DashboardController> makeController()
    {
        return std::make_unique<DashboardController>(loader, *store.contexts, *store.notes, handoff,
                                                     MemoryChangeNotifier::shared(), [] { return false; });
    }
};

World &world()
{
    static World instance;
    return instance;
}

// What the window does after the state changed: route the page and update its list.
void showPage(const DashboardController &controller, DashboardItemListModel &model)
{
    const DashboardPage page = controller.currentPage();
    model.setSections(page.sections, page.showsContext, controller.selectedItemId());
}

void BM_ReadContexts(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world().store.contexts->listContexts());
}

void BM_ReadItems(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world().store.notes->getAllItems(DashboardDataLoader::itemLimit));
}

void BM_ReadCounts(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world().store.notes->getActiveItemCountsByContext());
}

void BM_ReadImages(benchmark::State &state)
{
    QStringList ids;
    for (const NoteRecord &note : world().store.notes->getAllItems(DashboardDataLoader::itemLimit))
        ids.append(note.id);
    for (auto _ : state)
        benchmark::DoNotOptimize(world().store.attachments->attachmentsByNoteID(ids));
}

void BM_LoadAllReads(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(world().loader.load());
}

void BM_FirstPageLoad(benchmark::State &state)
{
    for (auto _ : state) {
        const auto controller = world().makeController();
        DashboardItemListModel model;
        controller->appear(std::nullopt);
        showPage(*controller, model);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_ReloadAfterOneChange(benchmark::State &state)
{
    const auto controller = world().makeController();
    DashboardItemListModel model;
    controller->appear(std::nullopt);
    showPage(*controller, model);
    controller->disappear(); // the write's notification must not queue a second load
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const NoteRecord &changed = controller->data().items[(i++ * 37) % controller->data().items.size()];
        world().store.notes->updateNote(changed.id, changed.content + QLatin1Char('.'));
        state.ResumeTiming();
        controller->loadDashboardData();
        showPage(*controller, model);
    }
}

} // namespace

BENCHMARK(BM_ReadContexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadAfterOneChange)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv, [] { world(); }, [](const bench::TimingReporter &timings) {
        std::printf("goals: first page %.1f ms (under 50), reload after one change %.1f ms (under 20)\n",
                    timings.seconds("BM_FirstPageLoad") * 1e3, timings.seconds("BM_ReloadAfterOneChange") * 1e3);
    });
}
