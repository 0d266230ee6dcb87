// Opening the quick card on a store of 100,000 items, 10,000 of them in the locked context: from the
// context the trigger captured to the card's lists loaded and its panel shown holding the keyboard;
// then switching to the expanded card. The panel holds the real root view. Run it on a desktop (scripts/with-virtual-display) to include the window manager's answer; without
// one it runs offscreen and measures the controller and the widgets only.
#include "BenchSupport.h"
#include "FixedOverlayContext.h"
#include "capture/LinkMetadataService.h"
#include "capture/WebsiteIconService.h"
#include "core/UtcDateTime.h"
#include "overlay/FloatingPanel.h"
#include "overlay/OverlayContextSource.h"
#include "overlay/OverlayPanelRootView.h"
#include "overlay/OverlayWindowController.h"
#include "overlay/WidgetPanelFactory.h"
#include "platform/FileManager.h"
#include "platform/PanelWindowSystem.h"
#include "platform/Pasteboard.h"
#include "platform/PointerAndScreens.h"
#include "platform/Workspace.h"
#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/DatabaseConnection.h"
#include "store/DatabaseManager.h"
#include "store/DatabaseQueue.h"
#include "store/MediaStorageService.h"
#include "store/NoteRepository.h"
#include "store/ProjectRepository.h"
#include "store/RowId.h"
#include "views/OverlayHostingContainerController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace tallowmark;

namespace {

constexpr int contextCount = 1000;
constexpr int itemCount = 100'000;
constexpr int lockedItemCount = 10'000;

using bench::FixedContextSource;
using bench::lockedContext;

struct World {
    QTemporaryDir folder;
    FileManager fileManager{folder.path()};
    MemoryChangeNotifier changes;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<ContextRepository> contexts;
    std::unique_ptr<NoteRepository> notes;
    std::unique_ptr<AttachmentRepository> attachments;
    std::unique_ptr<ProjectRepository> projects;
    // No network is reached: the locked context is an application.
    std::unique_ptr<WebsiteIconService> icons;
    std::unique_ptr<LinkMetadataService> links;
    std::unique_ptr<MediaStorageService> media;
    FixedContextSource source{lockedContext()};
    std::unique_ptr<WidgetPanelFactory> panels;
    std::unique_ptr<OverlayWindowController> controller;

    World()
    {
        manager = std::make_unique<DatabaseManager>(fileManager, Clock::system());
        if (!manager->queue()) {
            std::fprintf(stderr, "store unavailable\n");
            std::abort();
        }
        contexts = std::make_unique<ContextRepository>(*manager, Clock::system());
        notes = std::make_unique<NoteRepository>(*manager, changes, Clock::system());
        attachments = std::make_unique<AttachmentRepository>(*manager, Clock::system());
        projects = std::make_unique<ProjectRepository>(*manager, Clock::system());
        icons = std::make_unique<WebsiteIconService>(fileManager, HttpClient::shared());
        links = std::make_unique<LinkMetadataService>(HttpClient::shared(), *icons);
        media = std::make_unique<MediaStorageService>(fileManager);
        fill();

        panels = std::make_unique<WidgetPanelFactory>(PanelWindowSystem::shared());
        panels->makeOverlayContent = [this] { return makeOverlayPanelContent(*controller, [] { return false; }); };
        OverlayWindowController::Services services{source,  *contexts, *notes, *attachments, *projects,
                                                   *media,  *links,    *icons, PointerAndScreens::shared(),
                                                   *panels, Pasteboard::general(), Workspace::shared()};
        controller = std::make_unique<OverlayWindowController>(services, OverlayWindowController::Callbacks{});
    }

    void fill()
    {
        const QString lockedId = contexts->getOrCreateContext(lockedContext()).id;
        const QDateTime base = utcDateTime(QDate(2024, 1, 1), QTime(0, 0));
        manager->queue()->write([&](DatabaseConnection &db) {
            std::vector<QString> ids{lockedId};
            for (int c = 1; c < contextCount; ++c) {
                const QDateTime at = base.addSecs(c);
                ContextRecord context{newRowId(), QStringLiteral("app"), QStringLiteral("app:com.example.app%1").arg(c),
                                      QStringLiteral("Application %1").arg(c), QStringLiteral("App notes"),
                                      std::nullopt, QStringLiteral("com.example.app%1").arg(c),
                                      QStringLiteral("Application %1").arg(c), at, at, at};
                db.insert(context);
                ids.push_back(context.id);
            }
            static const NoteType kinds[] = {NoteType::note, NoteType::task, NoteType::link, NoteType::media};
            for (int i = 0; i < itemCount; ++i) {
                // Every tenth item in the locked context; the others spread over the rest.
                const QString &context =
                    i % 10 == 0 ? ids.front() : ids[static_cast<std::size_t>(1 + i % (contextCount - 1))];
                const QDateTime at = base.addMSecs(qint64(i) * 937);
                const NoteType kind = kinds[(i / 10) % 4];
                const bool isLink = kind == NoteType::link;
                NoteRecord note{newRowId(), context, std::nullopt, kind, std::nullopt,
                                QStringLiteral("Item %1 with a few words to read").arg(i), QStringLiteral("plain"),
                                isLink ? std::optional(QStringLiteral("https://site.example.com/%1").arg(i)) : std::nullopt,
                                isLink ? std::optional(QStringLiteral("site.example.com")) : std::nullopt,
                                isLink ? std::optional(QStringLiteral("Page %1").arg(i)) : std::nullopt, std::nullopt,
                                i % 53 == 0, kind == NoteType::task && i % 3 == 0,
                                i % 17 == 0 ? std::optional(at.addSecs(60)) : std::nullopt, at, at.addSecs(i % 7)};
                db.insert(note);
                if (kind == NoteType::media)
                    db.insert(AttachmentRecord{newRowId(), note.id, context,
                                               QStringLiteral("/data/Attachments/%1.png").arg(note.id),
                                               QStringLiteral("/data/Thumbnails/%1.png").arg(note.id),
                                               QStringLiteral("image/png"), 1024, 768, 200'000, at, at});
            }
        });
        if (notes->getAllNotesForContext(lockedId).size() < std::size_t(lockedItemCount * 9 / 10))
            std::abort();
    }

    bool open()
    {
        return controller->openOverlay(lockedContext(), lockedContext(), OverlayTriggerSource::globalShortcut,
                                       HotCorner::bottomRight);
    }

    OverlayPanelRootView &rootView() const
    {
        auto *panel = static_cast<FloatingPanel *>(controller->panel());
        return static_cast<OverlayPanelRootView &>(
            *static_cast<OverlayHostingContainerController *>(panel->content())->rootView());
    }
};

// Made on first use and ended before the application: the card's widgets (a cross-fade still
// running among them) must go while the application still runs.
std::unique_ptr<World> &worldInstance()
{
    static std::unique_ptr<World> instance;
    return instance;
}

World &world()
{
    std::unique_ptr<World> &instance = worldInstance();
    if (!instance)
        instance = std::make_unique<World>();
    return *instance;
}

// From the captured context to the panel shown with the keyboard (on a desktop, the window
// manager's answer included). The hide between runs is not counted.
void BM_OpenQuickCardUntilKey(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!w.open())
            state.SkipWithError("not opened");
        PanelSurface *panel = w.controller->panel();
        while (!panel->isKey() && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (!panel->isKey())
            state.SkipWithError("the panel never took the keyboard");
        w.controller->hideOverlay();
        QCoreApplication::processEvents();
    }
}

// The controller's own part: lock, store, lists, placement, show.
void BM_OpenQuickCardCall(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        w.open();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        w.controller->hideOverlay();
        QCoreApplication::processEvents();
    }
}

// The controller's part of the switch: the expanded view reads the context's full lists.
void BM_SwitchToExpandedView(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        w.open();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        w.controller->transition(OverlayMode::expandedContext);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        w.controller->hideOverlay();
        QCoreApplication::processEvents();
    }
}

// The whole switch as the user sees it: the controller's lists, then the expanded card filled from
// them (its first pages of cards made and laid out) and painted once.
void BM_SwitchToExpandedViewDrawn(benchmark::State &state)
{
    World &w = world();
    for (auto _ : state) {
        w.open();
        QCoreApplication::processEvents();
        OverlayPanelRootView &root = w.rootView();
        QElapsedTimer timer;
        timer.start();
        w.controller->transition(OverlayMode::expandedContext);
        const qint64 lists = timer.nsecsElapsed();
        root.rebuildNow();
        const qint64 filled = timer.nsecsElapsed();
        root.expandedView().grab();
        if (std::getenv("BENCH_VERBOSE"))
            std::printf("lists %.1f fill %.1f paint %.1f ms\n", lists / 1e6, (filled - lists) / 1e6,
                        (timer.nsecsElapsed() - filled) / 1e6);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (root.shownMode() != OverlayMode::expandedContext)
            state.SkipWithError("the expanded card is not shown");
        w.controller->hideOverlay();
        QCoreApplication::processEvents();
    }
}

// What the switch costs the root view alone, once the controller has its lists: converting them and
// filling the expanded card.
void BM_FillExpandedView(benchmark::State &state)
{
    World &w = world();
    w.open();
    w.controller->transition(OverlayMode::expandedContext);
    QCoreApplication::processEvents();
    OverlayPanelRootView &root = w.rootView();
    for (auto _ : state) {
        // A reload announces every list as changed again.
        emit w.controller->allItemsChanged();
        QElapsedTimer timer;
        timer.start();
        root.rebuildNow();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    w.controller->hideOverlay();
    QCoreApplication::processEvents();
}

} // namespace

BENCHMARK(BM_OpenQuickCardUntilKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_OpenQuickCardCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SwitchToExpandedView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SwitchToExpandedViewDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FillExpandedView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, [] { world(); }, [](const bench::TimingReporter &timings) {
        std::printf("\nplatform %s; open until the panel holds the keyboard: %.2f ms (goal: under 30 ms)\n",
                    qPrintable(QGuiApplication::platformName()), timings.seconds("BM_OpenQuickCardUntilKey") * 1e3);
        worldInstance().reset();
    });
}
