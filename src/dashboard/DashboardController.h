#pragma once

#include "dashboard/DashboardData.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardItemAction.h"
#include "dashboard/DashboardItemFilter.h"
#include "dashboard/DashboardPage.h"
#include "dashboard/DashboardSidebarRows.h"
#include "dashboard/DashboardSidebarSelection.h"
#include "platform/Logger.h"
#include "store/NoteRepository.h"
#include "store/TallowMarkDiagnostics.h"
#include "views/SpokenSearchOutcome.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <expected>

#include <functional>
#include <optional>
#include <vector>

namespace tallowmark {

class StoreRecoveryAction;

class ContextRepository;
class DashboardDataLoader;
class DashboardHandoffActions;
class MemoryChangeNotifier;

// The one owner of the dashboard's state: what was loaded, the page shown, the search texts, the
// context filter, the selected item and the error sentence. Loads when the window is shown, after
// its own writes and, while shown, once for any number of item-change notifications that arrive
// together; a hidden dashboard does not load until it is shown again. Main thread only.
class DashboardController final : public QObject {
    Q_OBJECT

public:
    static constexpr const char *logPrefix = "[TallowMarkDashboard]";

    DashboardController(DashboardDataLoader &loader, ContextRepository &contexts, NoteRepository &notes,
                        DashboardHandoffActions &handoff, MemoryChangeNotifier &notifier,
                        std::function<bool()> isVerboseLoggingEnabled, QObject *parent = nullptr);
    ~DashboardController() override;

    const DashboardData &data() const { return m_data; }
    const std::vector<DashboardItem> &dashboardItems() const { return m_dashboardItems; }
    const DashboardSidebarSelection &selection() const { return m_selection; }
    const std::optional<QString> &selectedItemId() const { return m_selectedItemId; }
    const QString &globalSearchQuery() const { return m_globalSearchQuery; }
    const QString &contextSearchQuery() const { return m_contextSearchQuery; }
    DashboardItemFilter contextFilter() const { return m_contextFilter; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    // A line about the session above the page, for one showing of the window.
    const std::optional<QString> &notice() const { return m_notice; }
    void setNotice(const std::optional<QString> &notice);
    bool isShown() const { return m_shown; }

    // The search of the page shown (the global one on a utility page, the context's own on a
    // context's page), trimmed; blank for none.
    QString listSearch() const;
    // The page shows the whole answer to that search: its rows were read for it and the whole
    // texts of shortened rows searched.
    bool isSearchAnswered() const;

    // The detail page of the current state.
    DashboardPage currentPage() const;
    // The same, handed over without a copy when the worker's read routed it already (the window
    // takes it once per change); routed here otherwise.
    DashboardPage takeCurrentPage();
    // Changes whenever the sidebar's rows may have: the page or what was loaded changed.
    quint64 sidebarVersion() const { return m_sidebarVersion; }
    // The sidebar's rows of the state as it stands: handed over without a copy when the worker's
    // read built them already, built here otherwise.
    std::vector<DashboardSidebarRow> takeSidebarRows();
    // Developer mode, read anew on every call: menus read it each time they are built.
    bool isVerboseLoggingEnabled() const { return m_isVerboseLoggingEnabled(); }

    // The window came on screen, on the requested page when one is given; loads the store: a large
    // store's first page at once and the rest on the worker (waitForBackgroundLoad).
    void appear(const std::optional<DashboardSidebarSelection> &initialSelection);
    // The window was closed or hidden: item changes no longer load until it is shown again.
    void disappear();
    // While hidden: lets go of the loaded items and contexts (the next appear() reads them again) and
    // drops a load under way. The page, the searches, the filter and the per-context counts stay.
    void releaseLoadedData();

    // A different page clears the selected item, the context search and the context filter; shown,
    // it reads the page's own list: its first rows at once, the rest on the worker.
    void setSelection(const DashboardSidebarSelection &selection);
    // The list shown was scrolled to its end: its next rows are read on the worker.
    void showMore();
    void setGlobalSearchQuery(const QString &query);
    void setContextSearchQuery(const QString &query);
    void setContextFilter(DashboardItemFilter filter);

    // One of the ten item actions, as a page's control reports it; an action the current page
    // has no use for does nothing.
    void perform(DashboardItemAction action, const DashboardItem &item);
    void selectItem(const DashboardItem &item);
    void toggleTask(const DashboardItem &item);
    void togglePin(const DashboardItem &item);
    void archiveItem(const DashboardItem &item);
    // The media page's caption: stored trimmed; blank text is stored only for an image. A row still
    // shortened (too long to be read whole for editing) is never stored over its whole text.
    void updateItem(const DashboardItem &item, const QString &content);
    // The context page's rename; the store ignores a blank title.
    void renamePageContext(const ContextRecord &context, const QString &title);
    // The sidebar's context menu: the context's website or name to the clipboard.
    void copyContextName(const ContextRecord &context);

    // "Recover" beside a damaged store's sentence; set once by the window coordinator.
    void setStoreRecovery(StoreRecoveryAction *action);
    bool offersStoreRecovery() const;
    // The damaged store's sentence while Recover is offered, its progress while it runs.
    std::optional<QString> storeRecoverySentence() const;
    void recoverStore();

    // Reads the store again; a failure keeps everything loaded before and sets the error sentence.
    void loadDashboardData();
    // Waits for a reload that answers item changes, which reads the store on a worker so that the
    // window stays responsive, and applies it, and for the whole-text search and copy of shortened
    // rows (tests and benchmarks).
    void waitForBackgroundLoad();
    // Waits for the worker's reads to end without taking their answers in: they stay queued for
    // this thread (tests of a late answer).
    void waitForWorkerReads();

signals:
    // Something a page shows changed; not emitted when a load brings back what was there.
    void changed();
    // What the search of the page shown found is to be said: once for each finished query
    // (SpokenSearchOutcome). `more`: the list holds more matching rows than those read.
    void searchOutcomeDue(qsizetype matches, bool more);
    // A load ran, whether it succeeded or not.
    void loadFinished();

private:
    // Collects the changes of one operation into one changed() signal.
    class ChangeBatch;

    // Per-context counts and the store's change counts they were read at.
    struct KnownCounts {
        NoteRepository::StoreChanges at;
        QHash<QString, qint64> counts;
        // The kinds' counts, when they were read at `at` too.
        std::optional<NoteRepository::ItemCountsByKind> stored;
    };
    // Rows whose text was shortened are searched by their whole texts on the worker.
    struct WholeTextMatches {
        QSet<QString> global;
        QSet<QString> context;

        bool operator==(const WholeTextMatches &) const = default;
    };
    // What routing reads besides the loaded rows: a page routed by the worker for one of these is
    // the page of the state it is applied to only while they are still the same.
    struct RouteState {
        DashboardSidebarSelection selection;
        QString globalSearchQuery;
        QString contextSearchQuery;
        DashboardItemFilter contextFilter = DashboardItemFilter::all;
        std::optional<QString> errorMessage;
        WholeTextMatches wholeTextMatches;
        bool searching = false;

        bool operator==(const RouteState &) const = default;
    };
    // One read of the store, and its change counts from just before.
    struct StoreRead {
        std::optional<NoteRepository::StoreChanges> changes;
        std::expected<DashboardData, DashboardLoadFailure> data;
        // The data's rows as the pages take them, built by whoever read the data (the worker's
        // read builds them there); none when they are to be built on applying.
        std::optional<std::vector<DashboardItem>> items;
        // The page of the rows, routed by the worker for `routedFor`.
        std::optional<DashboardPage> page;
        // The sidebar's rows, built by the worker for `routedFor`'s selection.
        std::optional<std::vector<DashboardSidebarRow>> sidebarRows;
        RouteState routedFor;
    };
    // Reads the counts again only when they cannot be carried over from `known`; the selected item,
    // when there is one, is read whole (the editors open on it).
    static StoreRead readStore(DashboardDataLoader &loader, const std::optional<KnownCounts> &known,
                               const std::optional<QString> &selectedItemId, const DashboardSidebarSelection &list,
                               qint64 rowLimit, const QString &search, const std::optional<RouteState> &route,
                               const std::function<bool()> &stillWanted = {});
    // The route state as it is now; `afterLoad` gives the error sentence a load that reads leaves.
    RouteState routeState(bool afterLoad) const;
    static DashboardPage routePage(const RouteState &state, const DashboardData &data,
                                   const std::vector<DashboardItem> &items);
    void searchWholeTexts();
    // The loaded row of the item read whole, when it was shortened and fits an item.
    void readSelectedWhole(const QString &itemId);
    std::optional<KnownCounts> knownCounts() const;
    void finishLoad(StoreRead read);
    // The first page at once (a read that does not grow with the store), the rest on the worker.
    void loadFirstPage();
    // The selection's state alone: the page, with the selected item, search and filter cleared.
    bool changeSelection(const DashboardSidebarSelection &selection);
    // The selected page's list in place of the one loaded: its first rows now, the rest on the worker.
    void readSelectedList();
    // The worker is reading the rows of a search other than the one the loaded rows were read for.
    bool isSearching() const;
    // A search changed: the list's matching rows are read on the worker, the whole list again at
    // once when the search was cleared.
    void searchChanged();
    void loadInBackground();

    void noteMemoryChanged();
    void markChanged();
    void setSelectedItemId(const std::optional<QString> &id);
    // Runs one store write; on success shows its change at once (`showChange` patches the loaded
    // rows), reads the rest again on the worker and, when asked, selects the item.
    void runStoreAction(const std::function<void()> &write, const QString &failureSentence,
                        const std::optional<QString> &selectAfterReload,
                        const std::function<void(const QString &)> &logFailure,
                        const std::function<void()> &showChange);
    // The item's row read again after a write of its flags (pin, done), in its new place.
    void showChangedFlags(const QString &itemId);
    // The per-context counts carried over the writes since they were read, when they can be.
    void carryCountsToNow();
    // `items` are the loaded data's rows when they were built already.
    void applyLoad(std::expected<DashboardData, DashboardLoadFailure> loaded,
                   std::optional<std::vector<DashboardItem>> items = std::nullopt,
                   std::optional<DashboardPage> page = std::nullopt, const std::optional<RouteState> &routedFor = {},
                   std::optional<std::vector<DashboardSidebarRow>> sidebarRows = std::nullopt);
    // The selection or the loaded data changed: the sidebar's rows are built again.
    void sidebarInputsChanged();
    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    DashboardDataLoader &m_loader;
    ContextRepository &m_contexts;
    NoteRepository &m_notes;
    DashboardHandoffActions &m_handoff;
    std::function<bool()> m_isVerboseLoggingEnabled;
    Logger m_logger{QStringLiteral("Dashboard")};

    DashboardData m_data;
    std::vector<DashboardItem> m_dashboardItems;
    DashboardSidebarSelection m_selection;
    // How many rows of the selected list are read: a page more each time its end is reached.
    qint64 m_rowLimit = DashboardDataLoader::itemLimit;
    std::optional<QString> m_selectedItemId;
    QString m_globalSearchQuery;
    QString m_contextSearchQuery;
    DashboardItemFilter m_contextFilter = DashboardItemFilter::all;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_notice;
    QPointer<StoreRecoveryAction> m_storeRecovery;
    // What of the recovery the page shows last: the damage or the progress.
    std::optional<QString> m_storeRecoveryShown;

    WholeTextMatches m_wholeTextMatches;
    // The worker's page for the state as it stands; any change since drops it.
    std::optional<DashboardPage> m_routedPage;
    quint64 m_sidebarVersion = 0;
    // The worker's sidebar rows for the selection and data as they stand.
    std::optional<std::vector<DashboardSidebarRow>> m_sidebarRows;
    // Counts the whole-text searches: an answer for an older one is dropped.
    quint64 m_wholeTextSearch = 0;
    bool m_wholeTextSearchRunning = false;
    SpokenSearchOutcome m_spokenSearch;

    // The store's change counts when the loaded per-context counts were last known to hold.
    std::optional<NoteRepository::StoreChanges> m_countsReadAt;
    // The same for the loaded kinds' counts; any action's write leaves it unknown.
    std::optional<NoteRepository::StoreChanges> m_storedCountsReadAt;

    QThreadPool m_pool;
    // Counts the loads of the main thread: a reload from the worker started before one of them is
    // dropped, and a search's read stops early. Read by the worker.
    std::atomic<quint64> m_loadGeneration = 0;
    bool m_backgroundLoadRunning = false;
    bool m_backgroundLoadAgain = false;

    bool m_shown = false;
    bool m_reloadQueued = false;
    int m_batchDepth = 0;
    bool m_changedInBatch = false;
};

} // namespace tallowmark
