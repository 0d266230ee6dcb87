// The dashboard over a store of 100,000 items in 1,000 contexts (LargeStore): the store reads of
// one load, the first load of the All Memory page (reads, derived rows, page and list model), the
// same drawn in its window, a reload after one item changed, and scrolling a list of 10,000 cards
// with every frame painted (offscreen unless QT_QPA_PLATFORM says otherwise).
#include "BenchSupport.h"
#include "LargeStore.h"
#include "capture/AppIconService.h"
#include "capture/WebsiteIconService.h"
#include "dashboard/DashboardContextIcons.h"
#include "dashboard/DashboardController.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardHandoffActions.h"
#include "dashboard/DashboardItemListModel.h"
#include "dashboard/DashboardItemListView.h"
#include "dashboard/DashboardRootView.h"
#include "platform/FileManager.h"
#include "platform/HttpClient.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "store/MediaStorageService.h"
#include "store/MemoryChangeNotifier.h"
#include "views/ImageCache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QDir>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <cstdio>
#include <memory>

using namespace tallowmark;

namespace {

struct World {
    bench::LargeStore store;
    ImageCache images;
    FileManager fileManager{store.folder.path()};
    MediaStorageService mediaStorage{fileManager};
    DashboardDataLoader loader{*store.contexts, *store.notes, *store.attachments};
    DashboardHandoffActions handoff{Pasteboard::general(), Workspace::shared(), mediaStorage};
    WebsiteIconService websiteIcons{fileManager, HttpClient::shared()};
    AppIconService appIcons{fileManager, Workspace::shared(), websiteIcons};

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

void BM_FirstPageDrawn(benchmark::State &state)
{
    for (auto _ : state) {
        const auto controller = world().makeController();
        controller->appear(std::nullopt);
        DashboardContextIcons contextIcons(world().appIcons);
        DashboardRootView root(*controller, world().images, contextIcons, [] {});
        root.resize(1040, 700);
        benchmark::DoNotOptimize(root.grab());
    }
}

// Rows as the item list gets them: the first 10,000 active items with their contexts and images.
std::vector<DashboardItem> tenThousandItems()
{
    DashboardData data;
    data.contexts = world().store.contexts->listContexts();
    data.items = world().store.notes->getAllItems(10'000);
    QStringList ids;
    for (const NoteRecord &note : data.items)
        ids.append(note.id);
    data.attachmentMap = world().store.attachments->attachmentsByNoteID(ids);
    return data.dashboardItems();
}

// Writes a small thumbnail for every image row, so that scrolling decodes real files.
void writeThumbnails(const std::vector<DashboardItem> &items)
{
    QDir().mkpath(world().store.mediaFolder("Thumbnails"));
    QImage picture(256, 192, QImage::Format_RGB32);
    for (const DashboardItem &item : items) {
        if (!item.attachment || !item.attachment->thumbnailPath)
            continue;
        picture.fill(QColor::fromHsv(int(qHash(item.id()) % 360), 120, 200));
        picture.save(*item.attachment->thumbnailPath, "PNG");
    }
}

// The main thread's own processor time: on a busy machine a frame's wall time also holds the time
// other programs had the processor.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void putFrameCounters(benchmark::State &state, const char *prefix, std::vector<double> frames)
{
    std::ranges::sort(frames);
    const std::string name(prefix);
    state.counters[name + "median_ms"] = frames[frames.size() / 2];
    state.counters[name + "p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters[name + "max_ms"] = frames.back();
    state.counters[name + "over_16ms"] = double(std::ranges::count_if(frames, [](double ms) { return ms > 16.0; }));
}

void BM_ScrollTenThousandRows(benchmark::State &state)
{
    const std::vector<DashboardItem> items = tenThousandItems();
    writeThumbnails(items);
    std::vector<double> frames;
    std::vector<double> cpuFrames;
    for (auto _ : state) {
        ImageCache images;
        DashboardItemListView list(images, {[](DashboardItemAction, const DashboardItem &) {}, [] { return false; }});
        list.resize(880, 620);
        list.apply({{{QStringLiteral("Latest"), items}}, true, std::nullopt});
        list.show();
        QApplication::processEvents();
        list.viewport()->repaint(); // lays out the 10,000 rows once, before the first timed frame
        QScrollBar &bar = *list.verticalScrollBar();
        // One wheel notch of three lines at a time, from the top to the bottom.
        const int step = 3 * bar.singleStep();
        for (int value = 0; value <= bar.maximum(); value += step) {
            QElapsedTimer frame;
            frame.start();
            const double cpuStart = threadMilliseconds();
            bar.setValue(value);
            list.viewport()->repaint();
            cpuFrames.push_back(threadMilliseconds() - cpuStart);
            frames.push_back(double(frame.nsecsElapsed()) / 1e6);
            QApplication::processEvents(); // decoded thumbnails arrive between frames
        }
    }
    state.counters["frames"] = double(frames.size());
    putFrameCounters(state, "wall_", frames);
    putFrameCounters(state, "cpu_", cpuFrames);
}

} // namespace

BENCHMARK(BM_ReadContexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadAfterOneChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTenThousandRows)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return bench::runBenchmarks<QApplication>(argc, argv, [] { world(); }, [](const bench::TimingReporter &timings) {
        std::printf("goals: first page %.1f ms, drawn %.1f ms (under 50); reload after one change %.1f ms (under 20)\n",
                    timings.seconds("BM_FirstPageLoad") * 1e3, timings.seconds("BM_FirstPageDrawn") * 1e3,
                    timings.seconds("BM_ReloadAfterOneChange") * 1e3);
    });
}
