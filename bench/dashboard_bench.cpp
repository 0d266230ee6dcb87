// The dashboard over a store of 100,000 items in 1,000 contexts (LargeStore; LARGE_STORE_ITEMS for more): the store reads of
// one load, the first load of the All Memory page (reads, derived rows, page and list model), the
// same drawn in its window and opened on a context's page, a reload after one item changed, the
// dashboard's own actions, scrolling a list of 10,000 cards with
// every frame painted, the sidebar of the 1,000 contexts drawn, and the Media page of 5,000 images
// drawn and scrolled through with the thumbnails' memory against its bound (offscreen unless
// QT_QPA_PLATFORM says otherwise).
#include "BenchSupport.h"
#include "LargeStore.h"
#include "capture/AppIconService.h"
#include "capture/WebsiteIconService.h"
#include "core/UtcDateTime.h"
#include "dashboard/DashboardContextIcons.h"
#include "dashboard/DashboardController.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardHandoffActions.h"
#include "dashboard/DashboardItemListModel.h"
#include "dashboard/DashboardItemListView.h"
#include "dashboard/DashboardMediaGridView.h"
#include "dashboard/DashboardMediaPageView.h"
#include "dashboard/DashboardRootView.h"
#include "dashboard/DashboardSidebarListView.h"
#include "dashboard/DashboardSidebarRows.h"
#include "dashboard/DashboardSidebarView.h"
#include "dashboard/DashboardWindowController.h"
#include "platform/FileManager.h"
#include "platform/FreedMemory.h"
#include "platform/HttpClient.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "store/DatabaseQueue.h"
#include "store/MediaStorageService.h"
#include "store/MemoryChangeNotifier.h"
#include "views/ImageCache.h"

#include <QApplication>
#include <QMetaEnum>
#include <QPainter>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <algorithm>
#include <ctime>
#include <sys/resource.h>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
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
                                                     store.changes, [] { return false; });
    }
};

World &world()
{
    static World instance;
    return instance;
}

double threadMilliseconds();

// What the window thread handled during an opening, at every depth: frames drawn (a window's
// update request), widgets painted, layouts redone, queued calls and timers (the probe's not
// counted), and the window thread's processor time when the last frame was done.
struct OpeningTally {
    int frames = 0;
    int paints = 0;
    int layouts = 0;
    int queuedCalls = 0;
    int timers = 0;
    int probes = 0;
    double lastFrameCpuMs = 0;
};

// SLICE_LOG=1: each event the window thread handles at the top of its loop during an opening is
// timed; those over 2 ms of its processor time are printed with what ran them and the page faults
// they took (on a virtual machine a first touch of a page can cost tens of microseconds).
class SliceApp final : public QApplication {
public:
    using QApplication::QApplication;
    static inline bool recording = false;
    struct Entry {
        double cpuMs;
        double wallMs;
        QString what;
    };
    static inline std::vector<Entry> entries;
    static inline bool counting = false;
    static inline OpeningTally tally;
    static inline const QObject *probe = nullptr;
    // CALLGRIND_FIRST_PAINT=1: only the first paint (the window's first expose) of each unprobed
    // opening is counted under callgrind, not the whole opening.
    static inline const bool countsFirstPaintOnly = qEnvironmentVariableIsSet("CALLGRIND_FIRST_PAINT");
    static inline bool countingFirstPaint = false;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (countingFirstPaint && event->type() == QEvent::Expose) {
            countingFirstPaint = false;
#if __has_include(<valgrind/callgrind.h>)
            CALLGRIND_TOGGLE_COLLECT;
#endif
            const bool done = counting ? countedNotify(receiver, event) : timedNotify(receiver, event);
#if __has_include(<valgrind/callgrind.h>)
            CALLGRIND_TOGGLE_COLLECT;
#endif
            return done;
        }
        if (counting)
            return countedNotify(receiver, event);
        return timedNotify(receiver, event);
    }

private:
    bool countedNotify(QObject *receiver, QEvent *event)
    {
        const bool frame = event->type() == QEvent::UpdateRequest && receiver->isWidgetType()
            && static_cast<QWidget *>(receiver)->isWindow();
        switch (event->type()) {
        case QEvent::UpdateRequest: tally.frames += frame ? 1 : 0; break;
        case QEvent::Paint: ++tally.paints; break;
        case QEvent::LayoutRequest: ++tally.layouts; break;
        case QEvent::MetaCall: ++tally.queuedCalls; break;
        case QEvent::Timer: ++(receiver == probe ? tally.probes : tally.timers); break;
        default: break;
        }
        const bool done = timedNotify(receiver, event);
        if (frame)
            tally.lastFrameCpuMs = threadMilliseconds();
        return done;
    }

    bool timedNotify(QObject *receiver, QEvent *event)
    {
        if (!recording || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer wall;
        wall.start();
        const double cpu = threadMilliseconds();
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        const bool done = QApplication::notify(receiver, event);
        const double cpuMs = threadMilliseconds() - cpu;
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        --m_depth;
        if (cpuMs > 2.0) {
            const auto className = [](const QObject *object) { return QString::fromLatin1(object->metaObject()->className()); };
            QString what = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()))
                + QLatin1Char(' ') + className(receiver);
            if (receiver->parent())
                what += QLatin1String(" in ") + className(receiver->parent());
            const double systemMs = double(after.ru_stime.tv_sec - before.ru_stime.tv_sec) * 1e3
                + double(after.ru_stime.tv_usec - before.ru_stime.tv_usec) / 1e3;
            what += QStringLiteral(" faults %1 system %2 ms").arg(after.ru_minflt - before.ru_minflt).arg(systemMs);
            // Where wall time runs ahead of processor time: the thread waited (blocked) or was put aside.
            what += QStringLiteral(" switches %1 waited %2 put aside")
                        .arg(after.ru_nvcsw - before.ru_nvcsw)
                        .arg(after.ru_nivcsw - before.ru_nivcsw);
            entries.push_back({cpuMs, double(wall.nsecsElapsed()) / 1e6, what});
        }
        return done;
    }

    int m_depth = 0;
};

// The main thread's own processor time: on a busy machine a frame's wall time also holds the time
// other programs had the processor.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// What the window does after the state changed: take the page (routed, with its list's rows, by the
// worker's read when it stands for the state) and update its list, and take the sidebar's rows when
// they may have changed.
void showPage(DashboardController &controller, DashboardItemListModel &model)
{
    const DashboardPage page = controller.takeCurrentPage();
    model.setSections(page.sections, page.showsContext, controller.selectedItemId(), page.builtListRows);
    static quint64 sidebarVersion = 0;
    if (std::exchange(sidebarVersion, controller.sidebarVersion()) != controller.sidebarVersion())
        benchmark::DoNotOptimize(controller.takeSidebarRows());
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
        state.PauseTiming();
        controller->waitForBackgroundLoad();
        state.ResumeTiming();
    }
}

// A write outside the timing (the i-th of the run), then the reload of the shown page and its list.
void reloadAfterEachWrite(benchmark::State &state,
                          const std::function<void(const DashboardController &, std::size_t)> &write)
{
    const auto controller = world().makeController();
    DashboardItemListModel model;
    controller->appear(std::nullopt);
    controller->waitForBackgroundLoad();
    showPage(*controller, model);
    controller->disappear(); // the write's notification must not queue a second load
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        write(*controller, i++);
        state.ResumeTiming();
        controller->loadDashboardData();
        showPage(*controller, model);
    }
}

// An item's text edited elsewhere (the quick card): the per-context counts are kept, since every
// row written since they were read was written in place.
void BM_ReloadAfterOneChange(benchmark::State &state)
{
    reloadAfterEachWrite(state, [](const DashboardController &controller, std::size_t i) {
        const NoteRecord &changed = controller.data().items[(i * 37) % controller.data().items.size()];
        world().store.notes->updateNote(changed.id, changed.content + QLatin1Char('.'));
    });
}

// An item added elsewhere: the counts are carried over, one more for the item's context.
void BM_ReloadAfterNewItem(benchmark::State &state)
{
    reloadAfterEachWrite(state, [](const DashboardController &, std::size_t i) {
        world().store.notes->createNote(world().store.context(static_cast<std::int64_t>(i)), QStringLiteral("added"),
                                        NoteType::note);
    });
}

// A change written elsewhere (the quick card) while the dashboard is shown: the change notification
// queues one reload, whose store reads run on a worker; the main thread only applies the result.
// Reports the time until the reload was applied and the main thread's own processor time for it.
void BM_ReloadAfterChangeElsewhere(benchmark::State &state)
{
    const auto controller = world().makeController();
    DashboardItemListModel model;
    int loads = 0;
    QObject::connect(controller.get(), &DashboardController::loadFinished, [&] {
        ++loads;
        showPage(*controller, model);
    });
    controller->appear(std::nullopt);
    controller->waitForBackgroundLoad();
    std::vector<double> mainThread;
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const NoteRecord &changed = controller->data().items[(i++ * 37) % controller->data().items.size()];
        const int before = loads;
        world().store.notes->updateNote(changed.id, changed.content + QLatin1Char('.'));
        state.ResumeTiming();
        const double cpuStart = threadMilliseconds();
        while (loads == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        mainThread.push_back(threadMilliseconds() - cpuStart);
    }
    std::ranges::sort(mainThread);
    state.counters["main_thread_median_ms"] = mainThread[mainThread.size() / 2];
    state.counters["main_thread_p90_ms"] = mainThread[mainThread.size() * 9 / 10];
    state.counters["main_thread_max_ms"] = mainThread.back();
}

// The dashboard's own pin of an item: the write, then the reload that keeps the per-context counts
// (a pin is written in place). BM_PinWriteAlone is the write by
// itself, so the reload takes the difference.
void BM_PinFromDashboard(benchmark::State &state)
{
    const auto controller = world().makeController();
    controller->appear(std::nullopt);
    controller->waitForBackgroundLoad();
    DashboardItemListModel model;
    showPage(*controller, model);
    controller->disappear(); // the write's notification must not queue a second load
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DashboardItem item = controller->dashboardItems()[(i++ * 37) % controller->dashboardItems().size()];
        state.ResumeTiming();
        controller->togglePin(item);
        showPage(*controller, model);
    }
}

// The dashboard's own archive of an item: the write, then the reload that carries the counts over
// (one less for the item's context).
void BM_ArchiveFromDashboard(benchmark::State &state)
{
    const auto controller = world().makeController();
    controller->appear(std::nullopt);
    controller->waitForBackgroundLoad();
    DashboardItemListModel model;
    showPage(*controller, model);
    controller->disappear(); // the write's notification must not queue a second load
    for (auto _ : state) {
        state.PauseTiming();
        const DashboardItem item = controller->dashboardItems().back();
        state.ResumeTiming();
        controller->archiveItem(item);
        showPage(*controller, model);
    }
}

void BM_PinWriteAlone(benchmark::State &state)
{
    const std::vector<NoteRecord> items = world().store.notes->getAllItems(DashboardDataLoader::itemLimit);
    std::size_t i = 0;
    for (auto _ : state) {
        const NoteRecord &item = items[(i++ * 37) % items.size()];
        world().store.notes->pinNote(item.id, !item.pinned);
        world().store.notes->pinNote(item.id, item.pinned);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

// From the request to the first page drawn: the window thread's own processor time is kept apart
// from the worker's, which reads the rest meanwhile.
void BM_FirstPageDrawn(benchmark::State &state)
{
    std::vector<double> mainThread;
    for (auto _ : state) {
        const double cpuStart = threadMilliseconds();
        const auto controller = world().makeController();
        controller->appear(std::nullopt);
        DashboardContextIcons contextIcons(world().appIcons);
        DashboardRootView root(*controller, world().images, contextIcons, [] {});
        root.resize(1040, 700);
        benchmark::DoNotOptimize(root.grab());
        mainThread.push_back(threadMilliseconds() - cpuStart);
        state.PauseTiming(); // the rest's read must not overlap the next first page
        controller->waitForBackgroundLoad();
        state.ResumeTiming();
    }
    std::ranges::sort(mainThread);
    state.counters["main_thread_median_ms"] = mainThread[mainThread.size() / 2];
}

// The same opened straight on a context's page (the card's "open in dashboard", a second start):
// the context of the newest item, whose rows lie among the first page's.
void BM_ContextPageFirstPageDrawn(benchmark::State &state)
{
    const QString contextId = world().store.notes->getAllItems(1).front().contextId;
    std::vector<double> mainThread;
    for (auto _ : state) {
        const double cpuStart = threadMilliseconds();
        const auto controller = world().makeController();
        controller->appear(DashboardSidebarSelection::context(contextId));
        DashboardContextIcons contextIcons(world().appIcons);
        DashboardRootView root(*controller, world().images, contextIcons, [] {});
        root.resize(1040, 700);
        benchmark::DoNotOptimize(root.grab());
        mainThread.push_back(threadMilliseconds() - cpuStart);
        state.PauseTiming();
        controller->waitForBackgroundLoad();
        state.ResumeTiming();
    }
    std::ranges::sort(mainThread);
    state.counters["main_thread_median_ms"] = mainThread[mainThread.size() / 2];
}

// The dashboard's own actions while it is shown, from the click to the list showing the change:
// pin or unpin, complete or reopen a task, edit a text, in turn. The worker's read of the rest
// after it is not timed; the window thread's own processor time is kept apart.
void BM_ActionShownFromDashboard(benchmark::State &state)
{
    const auto controller = world().makeController();
    controller->appear(std::nullopt);
    controller->waitForBackgroundLoad();
    DashboardItemListModel model;
    showPage(*controller, model);
    std::vector<double> mainThread;
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DashboardItem item = controller->dashboardItems()[(i * 37) % controller->dashboardItems().size()];
        const std::size_t kind = i++ % 3;
        state.ResumeTiming();
        const double cpuStart = threadMilliseconds();
        if (kind == 0)
            controller->togglePin(item);
        else if (kind == 1 && item.note.type == NoteType::task)
            controller->toggleTask(item);
        else
            controller->updateItem(item, item.note.content + QLatin1Char('.'));
        showPage(*controller, model);
        mainThread.push_back(threadMilliseconds() - cpuStart);
        state.PauseTiming();
        controller->waitForBackgroundLoad();
        showPage(*controller, model); // as the window takes the worker's read in
        state.ResumeTiming();
    }
    std::ranges::sort(mainThread);
    state.counters["main_thread_median_ms"] = mainThread[mainThread.size() / 2];
    state.counters["main_thread_p90_ms"] = mainThread[mainThread.size() * 9 / 10];
}

// From the request to the whole load applied and drawn: the first page, then the rest taken in.
void BM_WholeLoadDrawn(benchmark::State &state)
{
    for (auto _ : state) {
        const auto controller = world().makeController();
        controller->appear(std::nullopt);
        DashboardContextIcons contextIcons(world().appIcons);
        DashboardRootView root(*controller, world().images, contextIcons, [] {});
        root.resize(1040, 700);
        benchmark::DoNotOptimize(root.grab());
        controller->waitForBackgroundLoad();
        benchmark::DoNotOptimize(root.grab());
    }
}

// A closed dashboard lets go of what it loaded, of its window, of the store's cached pages and
// statements and of what drawing keeps; the next showing loads again and builds the content again,
// where a kept content would take in the new load and draw it. Both from the closed state to the
// page drawn.
void reopen(DashboardController &controller)
{
    controller.disappear();
    controller.releaseLoadedData();
    world().store.manager->queue()->releaseCachedPages();
    DashboardWindowController::forgetDrawingCaches();
    controller.appear(std::nullopt);
}

void BM_ReopenBuildingTheContentAgain(benchmark::State &state)
{
    const auto controller = world().makeController();
    controller->appear(std::nullopt);
    DashboardContextIcons contextIcons(world().appIcons);
    for (auto _ : state) {
        reopen(*controller);
        DashboardRootView root(*controller, world().images, contextIcons, [] {});
        root.resize(1040, 700);
        benchmark::DoNotOptimize(root.grab());
        state.PauseTiming();
        controller->waitForBackgroundLoad();
        state.ResumeTiming();
    }
}

void BM_ReopenKeepingTheContent(benchmark::State &state)
{
    const auto controller = world().makeController();
    controller->appear(std::nullopt);
    DashboardContextIcons contextIcons(world().appIcons);
    DashboardRootView root(*controller, world().images, contextIcons, [] {});
    root.resize(1040, 700);
    benchmark::DoNotOptimize(root.grab());
    for (auto _ : state) {
        reopen(*controller);
        benchmark::DoNotOptimize(root.grab());
        state.PauseTiming();
        controller->waitForBackgroundLoad();
        state.ResumeTiming();
    }
}

// A store of 100,000 items whose 3,000 tasks are all among the oldest 9,000, in one context: the
// first page of the Tasks page and of that context's page, read as the window thread reads them, with
// the kind order index and without it (dropped for the second half of the run).
struct OldTasksStore {
    QTemporaryDir folder;
    MemoryChangeNotifier changes;
    DatabaseManager manager{folder.path(), Clock::system()};
    NoteRepository notes{manager, changes, Clock::system()};

    OldTasksStore()
    {
        const QDateTime base = utcDateTime(QDate(2020, 1, 1), QTime(0, 0));
        const QString project = newRowId();
        const QString other = newRowId();
        manager.queue()->write([&](DatabaseConnection &db) {
            for (const QString &id : {project, other})
                db.execute("INSERT INTO contexts (id, type, key, title, created_at, updated_at) VALUES (?, 'app', ?, ?, ?, ?)",
                           {id, QStringLiteral("app:") + id, id, base, base});
            for (int i = 0; i < 100'000; ++i) {
                const bool inProject = i < 9'000;
                const QDateTime at = base.addSecs(i);
                db.execute("INSERT INTO notes (id, context_id, type, content, format, pinned, completed, created_at, "
                           "updated_at) VALUES (?, ?, ?, ?, 'plain', 0, 0, ?, ?)",
                           {newRowId(), inProject ? project : other,
                            QString::fromLatin1(inProject && i % 3 == 0 ? "task" : "note"),
                            QStringLiteral("Item %1 with a few more words to read").arg(i), at, at});
            }
        });
    }
};

void BM_OldTasksFirstPage(benchmark::State &state)
{
    static OldTasksStore store;
    const bool indexed = state.range(0) != 0;
    if (!indexed)
        store.manager.queue()->write([](DatabaseConnection &db) { db.execute("DROP INDEX IF EXISTS idx_notes_kind_active_order"); });
    for (auto _ : state)
        benchmark::DoNotOptimize(store.notes.getItemsOfType(NoteType::task, DashboardDataLoader::firstPageLimit + 1));
    state.SetLabel(indexed ? "kind order index" : "without the kind order index");
}

// The window thread while the dashboard opens and fills, as a second start opens it: from the request
// to the whole list taken in, drawn, and the context icons looked up (the window built before). A 1 ms timer marks each return
// to the event loop; the longest stretch between two returns is the longest slice (wall time, and the
// window thread's own processor time within it). The window thread's processor time in all comes from
// the same opening run again without that timer: each of its wake-ups cost 40-120 us here, a third or
// more of the whole, and more the longer the worker takes.
struct OpeningSlices {
    double longestWallMs = 0;
    double longestCpuMs = 0;
    double cpuMs = 0;
    // The window thread's page faults: on a virtual machine a first touch of a page can cost tens of
    // microseconds.
    double faults = 0;
    // The window thread's processor time from the request to the last frame drawn.
    double cpuToLastFrameMs = 0;
    OpeningTally tally;
    // Rows inserted, removed, changed or reset in the list and sidebar models.
    int modelChanges = 0;
};

long threadFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The floor: a bare window of the dashboard's size that fills its background, opened and probed the
// same way (on a virtual machine its first paint alone touches the whole image it draws into).
class BareWindow final : public QWidget {
public:
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), palette().window());
        if (painted)
            painted();
    }
};

// `page` nullopt with `bare` set: the floor's bare window instead of the dashboard. `probed`: the
// 1 ms probe runs and gives the slices; its own wake-ups cost the window thread too (the more
// often the freer the processor), so the opening's processor time is taken from one without it.
OpeningSlices openOnce(const std::optional<DashboardSidebarSelection> &page, bool bare, bool probed)
{
    // The window is built before, as the program builds it at start and again soon after letting go
    // of a closed one.
    const auto controller = world().makeController();
    DashboardContextIcons contextIcons(world().appIcons);
    std::unique_ptr<QWidget> root;
    BareWindow *bareWindow = nullptr;
    if (bare)
        root.reset(bareWindow = new BareWindow);
    else
        root = std::make_unique<DashboardRootView>(*controller, world().images, contextIcons, [] {});
    root->resize(1040, 700);
    QCoreApplication::processEvents();
    OpeningSlices slices;
    QElapsedTimer wall;
    wall.start();
    const double cpuStart = threadMilliseconds();
    const long faultsStart = threadFaults();
    double lastWall = 0;
    double lastCpu = cpuStart;
    const auto mark = [&] {
        const double nowWall = double(wall.nsecsElapsed()) / 1e6;
        const double nowCpu = threadMilliseconds();
        slices.longestWallMs = std::max(slices.longestWallMs, nowWall - lastWall);
        slices.longestCpuMs = std::max(slices.longestCpuMs, nowCpu - lastCpu);
        lastWall = nowWall;
        lastCpu = nowCpu;
    };
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, mark);
    if (probed)
        probe.start();
    SliceApp::probe = &probe;
    SliceApp::tally = {};
    SliceApp::counting = true;
    std::vector<const QAbstractItemModel *> watched;
    const auto watchModels = [&] {
        std::vector<const QAbstractItemModel *> models;
        for (DashboardItemListView *view : root->findChildren<DashboardItemListView *>())
            models.push_back(&view->listModel());
        for (DashboardSidebarListView *view : root->findChildren<DashboardSidebarListView *>())
            models.push_back(&view->listModel());
        for (const QAbstractItemModel *model : models) {
            if (std::ranges::find(watched, model) != watched.end())
                continue;
            watched.push_back(model);
            const auto count = [&] { ++slices.modelChanges; };
            QObject::connect(model, &QAbstractItemModel::rowsInserted, root.get(), count);
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, root.get(), count);
            QObject::connect(model, &QAbstractItemModel::dataChanged, root.get(), count);
            QObject::connect(model, &QAbstractItemModel::modelReset, root.get(), count);
            QObject::connect(model, &QAbstractItemModel::layoutChanged, root.get(), count);
        }
    };
    watchModels();
    {
        // Each pass of the loop draws what changed; the window is drawn last once the whole is in.
        QEventLoop loop;
        bool filled = false;
        const auto fill = [&] {
            filled = true;
            loop.quit();
        };
        QObject::connect(controller.get(), &DashboardController::loadFinished, &loop, [&] {
            watchModels();
            if (!controller->data().firstPageOnly)
                fill();
        });
        if (bareWindow)
            bareWindow->painted = fill;
        if (!bare)
            controller->appear(page);
        watchModels();
        root->show();
        watchModels();
        if (!filled)
            loop.exec();
        if (bareWindow)
            bareWindow->painted = nullptr;
        // The icons of the sidebar's contexts come as they are looked up.
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        mark();
        slices.cpuMs = threadMilliseconds() - cpuStart;
        slices.faults = double(threadFaults() - faultsStart);
        SliceApp::counting = false;
        slices.tally = SliceApp::tally;
        slices.cpuToLastFrameMs = SliceApp::tally.lastFrameCpuMs - cpuStart;
        root->hide();
    }
    probe.stop();
    SliceApp::probe = nullptr;
    root.reset();
    return slices;
}

void openingSlices(benchmark::State &state, const std::optional<DashboardSidebarSelection> &page, bool bare = false)
{
    // Under `valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no --separate-threads=yes`
    // the openings' instructions are counted (the window thread's in the file ending -01), the
    // store's filling not; with CALLGRIND_FIRST_PAINT=1 only their first paints.
    world();
#if __has_include(<valgrind/callgrind.h>)
    CALLGRIND_START_INSTRUMENTATION;
#endif
    std::vector<double> longestWall;
    std::vector<double> longestCpu;
    std::vector<double> cpu;
    std::vector<double> cpuProbed;
    std::vector<double> faults;
    std::vector<double> toLastFrame;
    std::map<std::string, std::vector<double>> counts;
    for (auto _ : state) {
        // As the program lets go of a closed dashboard: the freed memory goes back to the system, so
        // the opening after it touches fresh pages, as the program's does.
        const auto letGo = [] {
            world().store.manager->queue()->releaseCachedPages();
            DashboardWindowController::forgetDrawingCaches();
            FreedMemory::giveBack();
        };
        letGo();
        SliceApp::recording = qEnvironmentVariableIsSet("SLICE_LOG");
        const OpeningSlices slices = openOnce(page, bare, true);
        SliceApp::recording = false;
        for (const SliceApp::Entry &entry : SliceApp::entries)
            std::fprintf(stderr, "  %6.1f cpu %6.1f wall  %s\n", entry.cpuMs, entry.wallMs, qPrintable(entry.what));
        if (!SliceApp::entries.empty())
            std::fprintf(stderr, "--\n");
        SliceApp::entries.clear();
        // The same opening again without the probe, for its processor time.
        letGo();
        const auto toggleCollect = [] {
#if __has_include(<valgrind/callgrind.h>)
            if (!SliceApp::countsFirstPaintOnly)
                CALLGRIND_TOGGLE_COLLECT;
#endif
        };
        toggleCollect();
        SliceApp::countingFirstPaint = SliceApp::countsFirstPaintOnly;
        const OpeningSlices unprobed = openOnce(page, bare, false);
        SliceApp::countingFirstPaint = false;
        toggleCollect();
        longestWall.push_back(slices.longestWallMs);
        longestCpu.push_back(slices.longestCpuMs);
        cpuProbed.push_back(slices.cpuMs);
        cpu.push_back(unprobed.cpuMs);
        faults.push_back(slices.faults);
        toLastFrame.push_back(unprobed.cpuToLastFrameMs);
        counts["frames"].push_back(unprobed.tally.frames);
        counts["paints"].push_back(unprobed.tally.paints);
        counts["layouts"].push_back(unprobed.tally.layouts);
        counts["queued_calls"].push_back(unprobed.tally.queuedCalls);
        counts["timers"].push_back(unprobed.tally.timers);
        counts["probes"].push_back(slices.tally.probes);
        counts["model_changes"].push_back(unprobed.modelChanges);
    }
    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values[values.size() / 2];
    };
    state.counters["longest_slice_wall_ms"] = median(longestWall);
    state.counters["longest_slice_cpu_ms"] = median(longestCpu);
    state.counters["main_thread_cpu_ms"] = median(cpu);
    state.counters["main_thread_cpu_probed_ms"] = median(cpuProbed);
    state.counters["main_thread_faults"] = median(faults);
    state.counters["cpu_to_last_frame_ms"] = median(toLastFrame);
    for (const auto &[name, values] : counts)
        state.counters[name] = median(values);
}

// The floor beside the openings, in the same run: a bare window of the same size opened the same way.
void BM_OpeningSlicesBareWindow(benchmark::State &state)
{
    openingSlices(state, std::nullopt, true);
}

void BM_OpeningSlicesAllMemory(benchmark::State &state)
{
    openingSlices(state, std::nullopt);
}

// Opened straight on a context's page (the card's "open in dashboard"); the first context's items
// are all archived, so the second's, which has none archived.
void BM_OpeningSlicesContextPage(benchmark::State &state)
{
    openingSlices(state, DashboardSidebarSelection::context(world().store.context(1)));
}

// The window thread's parts of an opening, each as one slice: the first page read, the window built
// and drawn, the worker's whole taken in (with the window's refresh it starts), and the window drawn
// again. The worker's read itself is not timed.
void BM_OpeningParts(benchmark::State &state)
{
    std::vector<double> firstPage, built, takenIn, drawn;
    for (auto _ : state) {
        world().store.manager->queue()->releaseCachedPages();
        DashboardWindowController::forgetDrawingCaches();
        double at = threadMilliseconds();
        const auto lap = [&](std::vector<double> &into) {
            const double now = threadMilliseconds();
            into.push_back(now - at);
            at = now;
        };
        const auto controller = world().makeController();
        DashboardContextIcons contextIcons(world().appIcons);
        DashboardRootView root(*controller, world().images, contextIcons, [] {});
        root.resize(1040, 700);
        controller->appear(std::nullopt);
        lap(firstPage);
        benchmark::DoNotOptimize(root.grab());
        lap(built);
        state.PauseTiming();
        controller->waitForWorkerReads();
        state.ResumeTiming();
        at = threadMilliseconds();
        QCoreApplication::sendPostedEvents(controller.get());
        lap(takenIn);
        benchmark::DoNotOptimize(root.grab());
        lap(drawn);
        state.PauseTiming();
        controller->waitForBackgroundLoad();
        state.ResumeTiming();
    }
    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values[values.size() / 2];
    };
    state.counters["first_page_ms"] = median(firstPage);
    state.counters["built_drawn_ms"] = median(built);
    state.counters["whole_taken_in_ms"] = median(takenIn);
    state.counters["drawn_again_ms"] = median(drawn);
}

// A plain click on an All Memory row of the shown page, to the page drawn again: the longest slice.
void BM_ClickAllMemoryRow(benchmark::State &state)
{
    const auto controller = world().makeController();
    DashboardContextIcons contextIcons(world().appIcons);
    DashboardRootView root(*controller, world().images, contextIcons, [] {});
    root.resize(1040, 700);
    controller->appear(std::nullopt);
    root.show();
    controller->waitForBackgroundLoad();
    QCoreApplication::processEvents();
    std::vector<double> mainThread;
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DashboardItem item = controller->dashboardItems()[(i++ * 37) % controller->dashboardItems().size()];
        state.ResumeTiming();
        const double cpuStart = threadMilliseconds();
        controller->perform(DashboardItemAction::select, item);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(root.grab());
        mainThread.push_back(threadMilliseconds() - cpuStart);
    }
    std::ranges::sort(mainThread);
    state.counters["main_thread_median_ms"] = mainThread[mainThread.size() / 2];
    state.counters["main_thread_max_ms"] = mainThread.back();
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

// The 1, 5 and 15 minute load averages, as /proc/loadavg gives them.
QString machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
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
        DashboardItemListView list(images, {[](DashboardItemAction, const DashboardItem &) {}, [] { return false; }, {}});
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

// The sidebar as the window first draws it over the loaded store: 1,000 contexts grouped under
// their headings, with the icons still waiting for their lookups.
void BM_SidebarFirstPaint(benchmark::State &state)
{
    const auto controller = world().makeController();
    controller->appear(std::nullopt);
    controller->waitForBackgroundLoad();
    for (auto _ : state) {
        auto icons = std::make_unique<DashboardContextIcons>(world().appIcons);
        auto sidebar = std::make_unique<DashboardSidebarView>(*icons, DashboardSidebarView::Callbacks{});
        sidebar->resize(260, 684);
        sidebar->apply({DashboardSidebarRows::rows(controller->selection(), controller->data().contextSummaries(),
                                                   DashboardSidebarRows::utilityCounts(controller->dashboardItems())),
                        {}});
        benchmark::DoNotOptimize(sidebar->grab());
        state.PauseTiming();
        sidebar.reset();
        icons.reset();
        state.ResumeTiming();
    }
    state.counters["contexts"] = double(controller->data().contextSummaries().size());
}

// 5,000 images in as many contexts, each with a thumbnail file of its own.
std::vector<DashboardItem> fiveThousandImages()
{
    static std::vector<DashboardItem> items;
    if (!items.empty())
        return items;
    const QString folder = world().store.mediaFolder("Thumbnails");
    QDir().mkpath(folder);
    QImage picture(256, 192, QImage::Format_RGB32);
    const QDateTime at = utcDateTime(QDate(2024, 6, 1), QTime(12, 0));
    const std::vector<ContextRecord> contexts = world().store.contexts->listContexts();
    for (int i = 0; i < 5000; ++i) {
        DashboardItem item;
        item.note.id = QStringLiteral("image-%1").arg(i);
        item.note.type = NoteType::media;
        item.note.content = i % 3 == 0 ? QString() : QStringLiteral("Screenshot %1 of the planning board").arg(i);
        item.note.createdAt = at.addSecs(-i * 60);
        item.note.updatedAt = item.note.createdAt;
        item.context = contexts[std::size_t(i) % contexts.size()];
        AttachmentRecord attachment;
        attachment.noteId = item.note.id;
        attachment.filePath = folder + QStringLiteral("/missing-%1.png").arg(i);
        attachment.thumbnailPath = folder + QStringLiteral("/image-%1.png").arg(i);
        picture.fill(QColor::fromHsv(i % 360, 120, 200));
        picture.save(*attachment.thumbnailPath, "PNG");
        item.attachment = attachment;
        items.push_back(std::move(item));
    }
    return items;
}

void BM_MediaPageFirstPaint(benchmark::State &state)
{
    const DashboardPage page = DashboardMediaPage::page(fiveThousandImages(), {});
    for (auto _ : state) {
        auto images = std::make_unique<ImageCache>();
        auto view = std::make_unique<DashboardMediaPageView>(*images, DashboardMediaPageView::Callbacks{});
        view->resize(780, 684);
        view->startShowing();
        view->apply({page, std::nullopt, false});
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming(); // taking the page down is not drawing it
        view.reset();
        images.reset();
        state.ResumeTiming();
    }
}

// Scrolls the 5,000-image grid from top to bottom, letting thumbnails decode between frames, and
// reports what the decoded thumbnails take against the cache's bound.
void BM_MediaPageScrollThumbnails(benchmark::State &state)
{
    const DashboardPage page = DashboardMediaPage::page(fiveThousandImages(), {});
    std::vector<double> frames;
    std::vector<double> cpuFrames;
    qint64 peakBytes = 0;
    qint64 boundBytes = 0;
    for (auto _ : state) {
        ImageCache images;
        DashboardMediaPageView view(images, {});
        view.resize(780, 684);
        view.startShowing();
        view.apply({page, std::nullopt, false});
        view.show();
        QApplication::processEvents();
        DashboardMediaGridView &grid = view.grid();
        QScrollBar &bar = *grid.verticalScrollBar();
        const int step = grid.viewport()->height() / 2;
        for (int value = 0; value <= bar.maximum(); value += step) {
            QElapsedTimer frame;
            frame.start();
            const double cpuStart = threadMilliseconds();
            bar.setValue(value);
            grid.viewport()->repaint();
            cpuFrames.push_back(threadMilliseconds() - cpuStart);
            frames.push_back(double(frame.nsecsElapsed()) / 1e6);
            images.waitForLoads();
            QApplication::processEvents();
            peakBytes = std::max(peakBytes, images.cachedBytes());
        }
        boundBytes = images.maximumBytes();
    }
    state.counters["frames"] = double(frames.size());
    putFrameCounters(state, "wall_", frames);
    putFrameCounters(state, "cpu_", cpuFrames);
    state.counters["thumbnails_peak_MB"] = double(peakBytes) / (1024.0 * 1024.0);
    state.counters["thumbnails_bound_MB"] = double(boundBytes) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_ReadContexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadAfterOneChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadAfterNewItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadAfterChangeElsewhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinFromDashboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveFromDashboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinWriteAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeLoadDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContextPageFirstPageDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActionShownFromDashboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenBuildingTheContentAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenKeepingTheContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OldTasksFirstPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
// OPENINGS=n for fewer under valgrind.
const int openings = std::getenv("OPENINGS") ? std::max(1, std::atoi(std::getenv("OPENINGS"))) : 15;
BENCHMARK(BM_OpeningSlicesBareWindow)->Unit(benchmark::kMillisecond)->Iterations(openings);
BENCHMARK(BM_OpeningSlicesAllMemory)->Unit(benchmark::kMillisecond)->Iterations(openings);
BENCHMARK(BM_OpeningSlicesContextPage)->Unit(benchmark::kMillisecond)->Iterations(openings);
BENCHMARK(BM_OpeningParts)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ClickAllMemoryRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTenThousandRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SidebarFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MediaPageFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MediaPageScrollThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return bench::runBenchmarks<SliceApp>(argc, argv, [] { world(); }, [](const bench::TimingReporter &timings) {
        std::printf("goals: first page %.1f ms, drawn %.1f ms (under 50); reload after one change %.1f ms (under 20)\n",
                    timings.seconds("BM_FirstPageLoad") * 1e3, timings.seconds("BM_FirstPageDrawn") * 1e3,
                    timings.seconds("BM_ReloadAfterOneChange") * 1e3);
        std::printf("first page drawn: %.1f ms processor time (floor: at most 100, aim 50), %.1f ms wall; the rest read "
                    "and drawn after it: %.1f ms wall, %.1f ms processor time; machine load %s\n",
                    timings.cpuSeconds("BM_FirstPageDrawn") * 1e3, timings.seconds("BM_FirstPageDrawn") * 1e3,
                    (timings.seconds("BM_WholeLoadDrawn") - timings.seconds("BM_FirstPageDrawn")) * 1e3,
                    (timings.cpuSeconds("BM_WholeLoadDrawn") - timings.cpuSeconds("BM_FirstPageDrawn")) * 1e3,
                    qPrintable(machineLoad()));
        std::printf("the dashboard's own action shown (pin, task, edit; rest read on the worker): %.1f ms wall, %.1f ms "
                    "processor time (goal: under 20, as a reload after one change); context page opened, first page "
                    "drawn: %.1f ms processor time (floor: at most 100, aim 50); machine load %s\n",
                    timings.seconds("BM_ActionShownFromDashboard") * 1e3,
                    timings.cpuSeconds("BM_ActionShownFromDashboard") * 1e3,
                    timings.cpuSeconds("BM_ContextPageFirstPageDrawn") * 1e3, qPrintable(machineLoad()));
        std::printf("reload after a new item: %.1f ms\n",
                    timings.seconds("BM_ReloadAfterNewItem") * 1e3);
        const double pin = timings.seconds("BM_PinFromDashboard") * 1e3;
        const double write = timings.seconds("BM_PinWriteAlone") * 1e3 / 2;
        std::printf("reload after the dashboard's own pin: %.1f ms (pin with reload %.1f ms - one pin write %.1f ms)\n",
                    pin - write, pin, write);
        std::printf("goals: sidebar of 1,000 contexts drawn %.1f ms, media page of 5,000 images drawn %.1f ms (under 50)\n",
                    timings.seconds("BM_SidebarFirstPaint") * 1e3, timings.seconds("BM_MediaPageFirstPaint") * 1e3);
    });
}
