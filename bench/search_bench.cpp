// Searching a store of years of notes as a user types, beside the same on a store of 1,000 items in the
// same run (the floor): SEARCH_STORE_ITEMS items (100,000 by default; 1000000 for a million) in 300
// contexts, twenty of them holding two in five of the items, an image row for one item in 33, a word held
// by one item ("zephyrquartz") and one held by 10,000 ("marmalade"; every tenth at 100,000).
//   - the dashboard's global search (All Memory), its context search (the largest context's page) and the
//     expanded card's search (locked on that context): each word typed a key at a time (SEARCH_KEY_MS
//     apart, 120 by default), from the last key to the page drawn with its first results (goal: within
//     150 ms), the wall time and the window thread's processor time;
//   - the store's size with its search index beside the same rows without it (goal: at most twice);
//   - a save's processor time with the index beside the same save without it, each into a compacted copy
//     of the store, several rounds (SEARCH_SAVE_ROUNDS, 5 by default) (goal: at most 1.5 times);
//     SEARCH_PARTS=saves measures only the size and the saves.
// SEARCH_STORE_DIR keeps the large store in that folder, filled by the first run only (a million items
// take some minutes). Offscreen unless QT_QPA_PLATFORM says otherwise.
//
//   QT_QPA_PLATFORM=offscreen SEARCH_STORE_ITEMS=1000000 SEARCH_STORE_DIR=build/rel/search-1m
//     build/rel/bench/search_bench    (one command line)
#include "BenchSupport.h"
#include "FixedOverlayContext.h"
#include "capture/AppIconService.h"
#include "capture/LinkMetadataService.h"
#include "capture/WebsiteIconService.h"
#include "dashboard/DashboardContextIcons.h"
#include "dashboard/DashboardController.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardHandoffActions.h"
#include "dashboard/DashboardRootView.h"
#include "overlay/FloatingPanel.h"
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
#include "store/DatabaseManager.h"
#include "store/MediaStorageService.h"
#include "store/MemoryChangeNotifier.h"
#include "store/NoteRepository.h"
#include "store/NoteSearchIndex.h"
#include "store/ProjectRepository.h"
#include "store/StoreUpkeep.h"
#include "views/ImageCache.h"
#include "views/OverlayHostingContainerController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace tallowmark;

namespace {

const QString wordInOne = QStringLiteral("zephyrquartz");
const QString wordInMany = QStringLiteral("marmalade");
constexpr int contextCount = 300;
constexpr int largeContexts = 20;

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

int itemsAsked()
{
    const int asked = qEnvironmentVariableIntValue("SEARCH_STORE_ITEMS");
    return asked > 0 ? asked : 100'000;
}

// Takes every row waiting into the search index, as the program's upkeep does in its steps; the
// processor time it took, in ms.
double foldWaitingRows(DatabaseManager &manager)
{
    const double start = threadMilliseconds();
    while (manager.queue()->write([](DatabaseConnection &db) {
        return NoteSearchIndex::foldStep(db, StoreUpkeep::rowsPerStep);
    })) {
    }
    return threadMilliseconds() - start;
}

// The store, made by the program's own migrations, filled by SQL in one write, then taken into the search
// index by its steps as the program's upkeep takes them.
struct SearchStore {
    const int items;
    QTemporaryDir temporary;
    QString folder;
    FileManager fileManager;
    MemoryChangeNotifier changes;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<ContextRepository> contexts;
    std::unique_ptr<NoteRepository> notes;
    std::unique_ptr<AttachmentRepository> attachments;
    std::unique_ptr<ProjectRepository> projects;

    SearchStore(int itemCount, const QString &kept)
        : items(itemCount)
        , folder(kept.isEmpty() ? temporary.path() : QDir(kept).absolutePath())
        , fileManager(folder)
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
        const qint64 stored = manager->queue()->read(
            [](DatabaseConnection &db) { return db.fetchInteger("SELECT count(*) FROM notes").value_or(0); });
        if (stored == 0) {
            fill();
            foldIndex();
        }
        else if (stored != items) {
            std::fprintf(stderr, "SEARCH_STORE_DIR holds another store than asked for\n");
            std::abort();
        }
    }

    double foldIndex() { return foldWaitingRows(*manager); }

    // Items of each large context; the locked context of the card is the first.
    int largeContextItems() const { return items / 50; }
    QString lockedContextId() const { return QStringLiteral("C0000"); }

    void fill()
    {
        const int manyEvery = std::max(10, items / 10'000);
        std::fprintf(stderr, "filling a store of %d items...\n", items);
        manager->queue()->write([&](DatabaseConnection &db) {
            db.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                       "INSERT INTO contexts (id, type, key, title, subtitle, source_app_bundle_id, source_app_name, "
                       "created_at, updated_at, last_seen_at) "
                       "SELECT printf('C%04d', i), 'app', CASE WHEN i = 0 THEN 'app:com.example.locked' "
                       "ELSE 'app:com.example.app' || i END, 'Application ' || i, 'App notes', 'com.example.app' || i, "
                       "'Application ' || i, '2024-01-01 00:00:00.000', '2024-01-01 00:00:00.000', "
                       "'2024-01-01 00:00:00.000' FROM n",
                       {contextCount});
            db.execute(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                "INSERT INTO notes (id, context_id, type, content, url, domain, link_title, pinned, completed, "
                "archived_at, created_at, updated_at) "
                "SELECT printf('N%08d', i), "
                "printf('C%04d', CASE WHEN i < ? THEN i % 20 ELSE 20 + i % 280 END), "
                "CASE WHEN i % 33 = 3 THEN 'media' WHEN i % 3 = 0 THEN 'note' WHEN i % 3 = 1 THEN 'task' ELSE 'link' END, "
                "'Item ' || i || ' about topic-' || (i % 97) || ', with a few more words to read' "
                "|| CASE WHEN i % ? = 0 THEN ' marmalade' ELSE '' END || CASE WHEN i = ? THEN ' zephyrquartz' ELSE '' END, "
                "CASE WHEN i % 33 != 3 AND i % 3 = 2 THEN 'https://site' || (i % 50) || '.example.com/page/' || i END, "
                "CASE WHEN i % 33 != 3 AND i % 3 = 2 THEN 'site' || (i % 50) || '.example.com' END, "
                "CASE WHEN i % 33 != 3 AND i % 3 = 2 THEN 'Page ' || i END, "
                "i % 53 = 0, i % 3 = 1 AND i % 4 = 0, "
                "CASE WHEN i % 10 = 3 THEN '2024-06-01 00:00:00.000' END, "
                "strftime('%Y-%m-%d %H:%M:%f', '2024-01-01', '+' || (i * 0.937) || ' seconds'), "
                "strftime('%Y-%m-%d %H:%M:%f', '2024-01-01', '+' || (i * 0.937 + i % 7) || ' seconds') FROM n",
                {items, largeContexts * largeContextItems(), manyEvery, 10 * largeContextItems()});
            db.execute("INSERT INTO attachments (id, note_id, context_id, file_path, thumbnail_path, mime_type, width, "
                       "height, file_size, created_at, updated_at) "
                       "SELECT 'A' || substr(id, 2), id, context_id, '/data/TallowMark/Attachments/' || id || '.png', "
                       "'/data/TallowMark/Thumbnails/' || id || '.png', 'image/png', 1024, 768, 200000, created_at, "
                       "created_at FROM notes WHERE type = 'media'");
        });
    }
};

// One store with the dashboard and the card over it.
struct World {
    SearchStore store;
    ImageCache images;
    MediaStorageService mediaStorage{store.fileManager};
    DashboardDataLoader loader{*store.contexts, *store.notes, *store.attachments};
    DashboardHandoffActions handoff{Pasteboard::general(), Workspace::shared(), mediaStorage};
    WebsiteIconService websiteIcons{store.fileManager, HttpClient::shared()};
    AppIconService appIcons{store.fileManager, Workspace::shared(), websiteIcons};
    LinkMetadataService links{HttpClient::shared(), websiteIcons};
    DashboardController dashboard{loader, *store.contexts, *store.notes, handoff, store.changes, [] { return false; }};
    DashboardContextIcons contextIcons{appIcons};
    DashboardRootView root{dashboard, images, contextIcons, [] {}};
    bench::FixedContextSource source{bench::lockedContext()};
    WidgetPanelFactory panels{PanelWindowSystem::shared()};
    std::unique_ptr<OverlayWindowController> card;

    World(int items, const QString &kept)
        : store(items, kept)
    {
        root.resize(1040, 700);
        panels.makeOverlayContent = [this] { return makeOverlayPanelContent(*card, [] { return false; }); };
        OverlayWindowController::Services services{source,        *store.contexts, *store.notes,  *store.attachments,
                                                   *store.projects, mediaStorage,   links,         websiteIcons,
                                                   PointerAndScreens::shared(), panels, Pasteboard::general(),
                                                   Workspace::shared()};
        card = std::make_unique<OverlayWindowController>(services, OverlayWindowController::Callbacks{});
    }
    ~World() { dashboard.waitForBackgroundLoad(); }

    OverlayPanelRootView &cardRoot() const
    {
        auto *panel = static_cast<FloatingPanel *>(card->panel());
        return static_cast<OverlayPanelRootView &>(
            *static_cast<OverlayHostingContainerController *>(panel->content())->rootView());
    }
};

struct Timed {
    double wallMs = 0;
    double windowCpuMs = 0;
    qsizetype rows = 0;
};

// Waits the time between two keys, handling what arrives meanwhile (the searches of the keys before).
void betweenKeys()
{
    const int interval = qEnvironmentVariableIsSet("SEARCH_KEY_MS") ? qEnvironmentVariableIntValue("SEARCH_KEY_MS") : 120;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < interval)
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(interval - waited.elapsed()));
}

// Types `word` into one of the dashboard's searches a key at a time, and times from its last key to the
// page drawn with the rows of its whole text.
Timed typeIntoDashboard(World &w, const DashboardSidebarSelection &page, const QString &word)
{
    const bool context = page.isContext();
    const auto search = [&](const QString &text) {
        if (context)
            w.dashboard.setContextSearchQuery(text);
        else
            w.dashboard.setGlobalSearchQuery(text);
    };
    w.dashboard.setSelection(page);
    search({});
    w.dashboard.waitForBackgroundLoad();
    QCoreApplication::processEvents();
    for (qsizetype typed = 1; typed < word.size(); ++typed) {
        search(word.left(typed));
        betweenKeys();
    }
    QElapsedTimer wall;
    wall.start();
    const double cpu = threadMilliseconds();
    search(word);
    while (w.dashboard.data().search != word || w.dashboard.data().list != page)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    w.root.grab();
    return {double(wall.nsecsElapsed()) / 1e6, threadMilliseconds() - cpu, qsizetype(w.root.page().items.size())};
}

// The same in the expanded card, whose search reads the store at each key on the window thread.
Timed typeIntoCard(World &w, const QString &word)
{
    OverlayPanelRootView &root = w.cardRoot();
    w.card->setSearchQuery({});
    for (qsizetype typed = 1; typed < word.size(); ++typed) {
        w.card->setSearchQuery(word.left(typed));
        root.rebuildNow();
        betweenKeys();
    }
    QElapsedTimer wall;
    wall.start();
    const double cpu = threadMilliseconds();
    w.card->setSearchQuery(word);
    root.rebuildNow();
    root.expandedView().grab();
    return {double(wall.nsecsElapsed()) / 1e6, threadMilliseconds() - cpu, qsizetype(w.card->searchResults().size())};
}

struct Case {
    const char *name;
    std::function<Timed(World &)> type;
};

void runSearches(World &large, World &floor, int rounds)
{
    const auto contextPage = [](World &w) { return DashboardSidebarSelection::context(w.store.lockedContextId()); };
    std::vector<Case> cases;
    for (const QString &word : {wordInOne, wordInMany}) {
        cases.push_back({"global", [word](World &w) { return typeIntoDashboard(w, DashboardSidebarSelection::allNotes(), word); }});
        cases.push_back({"context", [word, contextPage](World &w) { return typeIntoDashboard(w, contextPage(w), word); }});
        cases.push_back({"card", [word](World &w) { return typeIntoCard(w, word); }});
    }
    large.dashboard.appear(std::nullopt);
    floor.dashboard.appear(std::nullopt);
    for (World *w : {&large, &floor}) {
        w->dashboard.waitForBackgroundLoad();
        w->card->openOverlay(bench::lockedContext(), bench::lockedContext(), OverlayTriggerSource::globalShortcut,
                             HotCorner::bottomRight);
        w->card->transition(OverlayMode::expandedContext);
        QCoreApplication::processEvents();
    }
    std::printf("\nfrom the last key to the first results drawn (median of %d, typed %s ms apart), %d items beside "
                "%d; machine load %s\n",
                rounds, qgetenv("SEARCH_KEY_MS").isEmpty() ? "120" : qgetenv("SEARCH_KEY_MS").constData(),
                large.store.items, floor.store.items, qPrintable(bench::loadAverage()));
    std::printf("  %-8s %-13s %9s %9s %9s %9s %7s   (goal: wall under 150 ms)\n", "search", "word", "wall ms",
                "window ms", "floor ms", "floor cpu", "rows");
    for (std::size_t c = 0; c < cases.size(); ++c) {
        std::vector<double> wall, cpu, floorWall, floorCpu;
        qsizetype rows = 0;
        // In turns, so that the machine's load falls on both alike.
        for (int round = 0; round < rounds; ++round) {
            const Timed large1 = cases[c].type(large);
            const Timed floor1 = cases[c].type(floor);
            wall.push_back(large1.wallMs);
            cpu.push_back(large1.windowCpuMs);
            floorWall.push_back(floor1.wallMs);
            floorCpu.push_back(floor1.windowCpuMs);
            rows = large1.rows;
        }
        std::printf("  %-8s %-13s %9.1f %9.1f %9.1f %9.1f %7lld\n", cases[c].name,
                    qPrintable(c < 3 ? wordInOne : wordInMany), median(wall), median(cpu), median(floorWall),
                    median(floorCpu), qlonglong(rows));
    }
    for (World *w : {&large, &floor}) {
        w->card->hideOverlay();
        w->dashboard.disappear();
        w->dashboard.waitForBackgroundLoad();
    }
    QCoreApplication::processEvents();
}

// The store without its search index: a copy, the index's tables and triggers dropped.
QString copyWithoutIndex(SearchStore &store, const QString &folder)
{
    const QString copy = QDir(folder).filePath(QStringLiteral("without-index.sqlite"));
    QFile::remove(copy);
    store.manager->queue()->writeWithoutTransaction(
        [&](DatabaseConnection &db) { db.execute("VACUUM INTO ?", {copy}); });
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(copy).constData(), &db);
    sqlite3_exec(db,
                 "DROP TRIGGER tallowmark_item_search_insert; DROP TRIGGER tallowmark_item_search_delete; "
                 "DROP TRIGGER tallowmark_item_search_update; DROP TRIGGER tallowmark_image_search_insert; "
                 "DROP TRIGGER tallowmark_image_search_delete; DROP TRIGGER tallowmark_image_search_update; "
                 "DROP TABLE tallowmark_item_search; DROP TABLE tallowmark_image_search; "
                 "DROP TABLE tallowmark_item_search_changes; DROP TABLE tallowmark_image_search_changes; "
                 "DROP TABLE tallowmark_search_progress; VACUUM;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return copy;
}

// A copy of a store file opened as the program opens its store.
struct OpenedCopy {
    QTemporaryDir base;
    MemoryChangeNotifier changes;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<NoteRepository> notes;

    explicit OpenedCopy(const QString &file)
    {
        QDir(base.path()).mkpath(QStringLiteral("TallowMark"));
        QFile::copy(file, base.filePath(QStringLiteral("TallowMark/tallowmark.sqlite")));
        manager = std::make_unique<DatabaseManager>(base.path(), Clock::system());
        notes = std::make_unique<NoteRepository>(*manager, changes, Clock::system());
    }
};

double saveOnce(NoteRepository &notes, int i)
{
    const double start = threadMilliseconds();
    notes.createNote(QStringLiteral("C0005"), QStringLiteral("A note typed today, number %1, with a few words").arg(i),
                     NoteType::note);
    return threadMilliseconds() - start;
}

// A save as the program pays for it with the index: the save, the upkeep's look at how many rows
// wait, which every save wakes, and (below) its share of the step that takes the rows in.
double saveWithIndex(NoteRepository &notes, DatabaseManager &manager, int i)
{
    const double saved = saveOnce(notes, i);
    const double start = threadMilliseconds();
    manager.queue()->read([](DatabaseConnection &db) { return NoteSearchIndex::waiting(db, StoreUpkeep::rowsLeftWaiting); });
    return saved + threadMilliseconds() - start;
}

void measureSizeAndSaves(SearchStore &store, int saves, int rounds)
{
    QTemporaryDir folder;
    const QString withIndex = folder.filePath(QStringLiteral("with-index.sqlite"));
    store.manager->queue()->writeWithoutTransaction(
        [&](DatabaseConnection &db) { db.execute("VACUUM INTO ?", {withIndex}); });
    const QString withoutIndex = copyWithoutIndex(store, folder.path());
    const double withBytes = double(QFileInfo(withIndex).size());
    const double withoutBytes = double(QFileInfo(withoutIndex).size());
    std::printf("\nstore of %d items, compacted: %.1f MB with the search index, %.1f MB without: %.2f times "
                "(goal: at most 2)\n",
                store.items, withBytes / 1e6, withoutBytes / 1e6, withBytes / withoutBytes);

    // Both sides save into a compacted copy opened as the program opens its store, so they differ in
    // the index alone, not in what earlier runs left in the kept store.
    OpenedCopy indexedCopy(withIndex);
    OpenedCopy plainCopy(withoutIndex);
    std::printf("a save's processor time with the index beside the same save without it (goal: at most 1.5 times), "
                "median of %d saves in turns, %d rounds:\n",
                saves, rounds);
    std::vector<double> allIndexed, allPlain;
    double allFolds = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> indexed, plain;
        for (int i = 0; i < saves; ++i) {
            const int n = round * saves + i;
            // Each side first every other time: neither pays more for coming second.
            if (i % 2 == 0) {
                indexed.push_back(saveWithIndex(*indexedCopy.notes, *indexedCopy.manager, n));
                plain.push_back(saveOnce(*plainCopy.notes, n));
            } else {
                plain.push_back(saveOnce(*plainCopy.notes, n));
                indexed.push_back(saveWithIndex(*indexedCopy.notes, *indexedCopy.manager, n));
            }
        }
        const double fold = foldWaitingRows(*indexedCopy.manager);
        const double indexedSave = median(indexed) + fold / saves;
        std::printf("  %.3f ms with the index (%.3f of it its share of the index's steps), %.3f ms without: %.2f "
                    "times; machine load %s\n",
                    indexedSave, fold / saves, median(plain), indexedSave / median(plain), qPrintable(bench::loadAverage()));
        allIndexed.insert(allIndexed.end(), indexed.begin(), indexed.end());
        allPlain.insert(allPlain.end(), plain.begin(), plain.end());
        allFolds += fold;
    }
    // The index's merges fall on some steps only: every step's time is shared over every save.
    const double indexedSave = median(allIndexed) + allFolds / double(allIndexed.size());
    std::printf("  all rounds: %.3f ms with the index (%.3f of it its share of the index's steps), %.3f ms without: "
                "%.2f times (goal: at most 1.5)\n",
                indexedSave, allFolds / double(allIndexed.size()), median(allPlain), indexedSave / median(allPlain));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.filePath(QString::fromLatin1(variable)).toUtf8());
    QApplication app(argc, argv);
    bench::QuietLog quiet;
    SystemLog::setShared(&quiet);
    {
        World large(itemsAsked(), qEnvironmentVariable("SEARCH_STORE_DIR"));
        World floor(1000, {});
        const int rounds = std::max(1, qEnvironmentVariableIntValue("SEARCH_ROUNDS"));
        if (qEnvironmentVariable("SEARCH_PARTS") != QLatin1String("saves"))
            runSearches(large, floor, rounds > 1 ? rounds : 5);
        const int saveRounds = qEnvironmentVariableIntValue("SEARCH_SAVE_ROUNDS");
        measureSizeAndSaves(large.store, 200, saveRounds > 0 ? saveRounds : 5);
    }
    SystemLog::setShared(nullptr);
    return 0;
}
