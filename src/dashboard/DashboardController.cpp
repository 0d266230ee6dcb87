#include "dashboard/DashboardController.h"

#include "core/OutsideText.h"
#include "core/RunAndPost.h"
#include "dashboard/DashboardContextPage.h"
#include "dashboard/DashboardDataLoader.h"
#include "dashboard/DashboardHandoffActions.h"
#include "dashboard/DashboardItemListModel.h"
#include "dashboard/DashboardTr.h"
#include "store/ContextRepository.h"
#include "store/MemoryChangeNotifier.h"
#include "store/NoteRepository.h"
#include "store/StoreProblem.h"
#include "store/StoreRecoveryAction.h"
#include "store/TallowMarkDiagnostics.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace tallowmark {

namespace {

// The counts by kind of items that are all there are.
NoteRepository::ItemCountsByKind countsByKind(const std::vector<NoteRecord> &items)
{
    NoteRepository::ItemCountsByKind counts;
    for (const NoteRecord &item : items) {
        switch (item.type) {
        case NoteType::note: ++counts.notes; break;
        case NoteType::task: ++(item.completed ? counts.completedTasks : counts.openTasks); break;
        case NoteType::link: ++counts.links; break;
        case NoteType::media: ++counts.media; break;
        }
    }
    return counts;
}

} // namespace

class DashboardController::ChangeBatch {
public:
    explicit ChangeBatch(DashboardController &controller)
        : m_controller(controller)
    {
        ++m_controller.m_batchDepth;
    }
    ~ChangeBatch()
    {
        if (--m_controller.m_batchDepth == 0 && m_controller.m_changedInBatch) {
            m_controller.m_changedInBatch = false;
            emit m_controller.changed();
        }
    }
    ChangeBatch(const ChangeBatch &) = delete;
    ChangeBatch &operator=(const ChangeBatch &) = delete;

private:
    DashboardController &m_controller;
};

DashboardController::DashboardController(DashboardDataLoader &loader, ContextRepository &contexts,
                                         NoteRepository &notes, DashboardHandoffActions &handoff,
                                         MemoryChangeNotifier &notifier, std::function<bool()> isVerboseLoggingEnabled,
                                         QObject *parent)
    : QObject(parent)
    , m_loader(loader)
    , m_contexts(contexts)
    , m_notes(notes)
    , m_handoff(handoff)
    , m_isVerboseLoggingEnabled(std::move(isVerboseLoggingEnabled))
    , m_spokenSearch([this] { return DashboardPages::listedCount(currentPage()); })
{
    connect(this, &DashboardController::changed, this, [this] { m_spokenSearch.update(listSearch(), isSearchAnswered()); });
    connect(&m_spokenSearch, &SpokenSearchOutcome::due, this,
            [this](qsizetype matches) { emit searchOutcomeDue(matches, m_data.moreRows); });
    // Writes from other threads (an import) arrive queued; the handler runs here.
    connect(&notifier, &MemoryChangeNotifier::tallowMarkMemoryDidChange, this,
            &DashboardController::noteMemoryChanged);
    m_pool.setMaxThreadCount(1);
}

DashboardController::~DashboardController()
{
    // The worker reads through the loader, which goes down after this controller.
    m_pool.waitForDone();
}

DashboardController::RouteState DashboardController::routeState(bool afterLoad) const
{
    std::optional<QString> error = m_errorMessage;
    if (afterLoad)
        error = storeRecoverySentence();
    return {m_selection,      m_globalSearchQuery, m_contextSearchQuery, m_contextFilter, std::move(error),
            m_wholeTextMatches, !afterLoad && isSearching()};
}

bool DashboardController::isSearching() const
{
    const QString search = listSearch();
    return m_backgroundLoadRunning && !search.isEmpty() && (m_data.list != m_selection || m_data.search != search);
}

DashboardPage DashboardController::routePage(const RouteState &state, const DashboardData &data,
                                             const std::vector<DashboardItem> &items)
{
    return DashboardPages::route({state.selection, data, items, state.globalSearchQuery, state.errorMessage,
                                  state.contextSearchQuery, state.contextFilter, QDateTime::currentDateTimeUtc(),
                                  state.wholeTextMatches.global, state.wholeTextMatches.context, state.searching});
}

DashboardPage DashboardController::currentPage() const
{
    if (m_routedPage)
        return *m_routedPage;
    return routePage(routeState(false), m_data, m_dashboardItems);
}

std::vector<DashboardSidebarRow> DashboardController::takeSidebarRows()
{
    if (m_sidebarRows)
        return *std::exchange(m_sidebarRows, std::nullopt);
    return DashboardSidebarRows::rows(m_selection, m_data.contextSummaries(),
                                      DashboardSidebarRows::utilityCounts(m_dashboardItems, m_data.storedCounts));
}

void DashboardController::sidebarInputsChanged()
{
    ++m_sidebarVersion;
    m_sidebarRows.reset();
}

DashboardPage DashboardController::takeCurrentPage()
{
    if (!m_routedPage)
        return currentPage();
    DashboardPage page = std::move(*m_routedPage);
    m_routedPage.reset();
    return page;
}

void DashboardController::appear(const std::optional<DashboardSidebarSelection> &initialSelection)
{
    const ChangeBatch batch(*this);
    m_shown = true;
    if (initialSelection)
        changeSelection(*initialSelection);
    loadFirstPage();
}

void DashboardController::loadFirstPage()
{
    m_reloadQueued = false;
    ++m_loadGeneration;
    const std::optional<KnownCounts> known = knownCounts();
    StoreRead read;
    read.changes = m_loader.storeChanges();
    std::optional<QHash<QString, qint64>> carried;
    if (known && read.changes)
        carried = m_loader.carriedCounts(known->counts, known->at, *read.changes);
    const bool countsCarried = carried.has_value();
    read.data = m_loader.loadFirstPage(m_selection, std::move(carried), m_data.contextMemoryCounts, m_data.storedCounts);
    // A context without items falls back to All Memory, whose first page is read instead.
    if (m_selection.isContext() && read.data && read.data->firstPageOnly
        && !read.data->contextIsVisibleInDashboard(m_selection.contextId)) {
        changeSelection(DashboardSidebarSelection::allNotes());
        loadFirstPage();
        return;
    }
    if (read.data && m_selectedItemId)
        m_loader.readWhole(*read.data, *m_selectedItemId);
    if (!read.data || !read.data->firstPageOnly) {
        finishLoad(std::move(read));
        return;
    }
    // A context's page holds its own count beside the others: carried, they all hold as of this
    // read; else the worker counts them all again.
    if (m_selection.isContext())
        m_countsReadAt = countsCarried ? read.changes : std::nullopt;
    // The counts it holds are the last load's: the worker's read finds whether they still hold.
    applyLoad(std::move(read.data));
    loadInBackground();
}

void DashboardController::disappear()
{
    m_shown = false;
}

void DashboardController::releaseLoadedData()
{
    if (m_shown)
        return;
    ++m_loadGeneration;
    const ChangeBatch batch(*this);
    // The counts are small and let the next load skip counting the whole store again.
    DashboardData kept;
    kept.contextMemoryCounts = std::move(m_data.contextMemoryCounts);
    // Told beside the next first page until the rest is read again.
    kept.storedCounts =
        m_data.storedCounts || m_data.firstPageOnly ? m_data.storedCounts : countsByKind(m_data.items);
    m_data = std::move(kept);
    std::vector<DashboardItem>().swap(m_dashboardItems);
    sidebarInputsChanged();
    markChanged();
}

void DashboardController::noteMemoryChanged()
{
    // A burst of writes (an action's own write, a save in the quick card, an import) ends in
    // one load; a hidden dashboard loads when it is shown again.
    if (!m_shown || m_reloadQueued)
        return;
    m_reloadQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_reloadQueued)
            return; // an action's own load came first
        m_reloadQueued = false;
        if (m_shown)
            loadInBackground();
    });
}

DashboardController::StoreRead DashboardController::readStore(DashboardDataLoader &loader,
                                                              const std::optional<KnownCounts> &known,
                                                              const std::optional<QString> &selectedItemId,
                                                              const DashboardSidebarSelection &list, qint64 rowLimit,
                                                              const QString &search,
                                                              const std::optional<RouteState> &route,
                                                              const std::function<bool()> &stillWanted)
{
    // Taken before the counts are read: a write in between makes the next comparison fail, never pass.
    StoreRead read;
    read.changes = loader.storeChanges();
    // The counting read goes over every stored item; edits, pins, renames and added items need none.
    std::optional<QHash<QString, qint64>> carried;
    if (known && read.changes)
        carried = loader.carriedCounts(known->counts, known->at, *read.changes);
    // The kinds' counts go over every stored item too: kept while nothing was written since.
    std::optional<NoteRepository::ItemCountsByKind> stored;
    if (known && read.changes && known->at == *read.changes)
        stored = known->stored;
    read.data = loader.load(list, rowLimit, std::move(carried), search, stillWanted, stored);
    if (read.data && selectedItemId)
        loader.readWhole(*read.data, *selectedItemId);
    if (read.data) {
        read.items = read.data->dashboardItems();
        // The page of a large list is routed here too: its copies of the rows would hold the window.
        if (route) {
            read.page = routePage(*route, *read.data, *read.items);
            read.routedFor = *route;
            // Its list's rows too, for the item selected when the read began: building them takes
            // memory the window thread would touch afresh. The list builds them itself when another
            // item is selected by then.
            read.sidebarRows = DashboardSidebarRows::rows(
                route->selection, read.data->contextSummaries(),
                DashboardSidebarRows::utilityCounts(*read.items, read.data->storedCounts));
            DashboardPage &page = *read.page;
            if (!page.emptyState && page.kind != DashboardPageKind::media && page.kind != DashboardPageKind::contextNotFound)
                page.builtListRows.rows = std::make_shared<DashboardItemListRows>(DashboardItemListRows{
                    DashboardItemListModel::rowsOf(page.sections, page.showsContext, selectedItemId), page.showsContext,
                    selectedItemId});
        }
    }
    return read;
}

std::optional<DashboardController::KnownCounts> DashboardController::knownCounts() const
{
    if (!m_countsReadAt)
        return std::nullopt;
    std::optional<NoteRepository::ItemCountsByKind> stored;
    if (m_storedCountsReadAt == m_countsReadAt)
        stored = m_data.storedCounts;
    return KnownCounts{*m_countsReadAt, m_data.contextMemoryCounts, stored};
}

void DashboardController::finishLoad(StoreRead read)
{
    m_countsReadAt = read.data ? read.changes : std::nullopt;
    m_storedCountsReadAt = read.data && read.data->storedCounts ? read.changes : std::nullopt;
    std::optional<RouteState> routedFor;
    if (read.page)
        routedFor = std::move(read.routedFor);
    applyLoad(std::move(read.data), std::move(read.items), std::move(read.page), routedFor, std::move(read.sidebarRows));
}

void DashboardController::loadDashboardData()
{
    // Answers every notification so far, and makes a reload still running on the worker stale.
    m_reloadQueued = false;
    ++m_loadGeneration;
    finishLoad(readStore(m_loader, knownCounts(), m_selectedItemId, m_selection, m_rowLimit, listSearch(), std::nullopt));
}

void DashboardController::loadInBackground()
{
    if (m_backgroundLoadRunning) {
        m_backgroundLoadAgain = true;
        return;
    }
    m_backgroundLoadRunning = true;
    const quint64 generation = m_loadGeneration;
    DashboardDataLoader &loader = m_loader;
    // The answer is always posted: Qt 6.4 runs a continuation at once when the read ended before it
    // was attached, which put the whole store in place of the first page before it was ever drawn.
    m_pool.start([this, &loader, known = knownCounts(), selected = m_selectedItemId, list = m_selection,
                  rowLimit = m_rowLimit, search = listSearch(), route = routeState(true), generation] {
        // A search typed on meanwhile ends this one's read at its next page.
        const auto stillWanted = [this, generation] { return m_loadGeneration.load() == generation; };
        QMetaObject::invokeMethod(
            this,
            [this, generation,
             read = readStore(loader, known, selected, list, rowLimit, search, route, stillWanted)]() mutable {
                const bool wasSearching = isSearching();
                m_backgroundLoadRunning = false;
                // A load of the main thread since then read a newer store.
                const bool applied = generation == m_loadGeneration && m_shown && read.data;
                if (generation == m_loadGeneration && m_shown)
                    finishLoad(std::move(read));
                if (std::exchange(m_backgroundLoadAgain, false) && m_shown)
                    loadInBackground();
                // A search whose read failed or was dropped no longer says it is searching.
                if (wasSearching && !applied && !isSearching())
                    markChanged();
            },
            Qt::QueuedConnection);
    });
}

void DashboardController::waitForBackgroundLoad()
{
    // An applied load may start a whole-text search or a read again: they are waited for too. A
    // read that ended between the two waits has its answer still queued: it is running until then.
    do {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this);
        // A whole-text search's or a read's answer is posted to the application.
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    } while (m_backgroundLoadRunning || !m_pool.waitForDone(0));
}

void DashboardController::waitForWorkerReads()
{
    m_pool.waitForDone();
}

void DashboardController::applyLoad(std::expected<DashboardData, DashboardLoadFailure> loaded,
                                    std::optional<std::vector<DashboardItem>> items, std::optional<DashboardPage> page,
                                    const std::optional<RouteState> &routedFor,
                                    std::optional<std::vector<DashboardSidebarRow>> sidebarRows)
{
    const ChangeBatch batch(*this);
    if (!loaded) {
        const QString sentence = storeProblemSentence(loaded.error().problem)
                                     .value_or(DashboardTr::tr("Local storage unavailable. Try restarting TallowMark."));
        if (m_errorMessage != sentence) {
            m_errorMessage = sentence;
            markChanged();
        }
        log(QStringLiteral("load failed error=") + loaded.error().description, TallowMarkDiagnosticsLevel::error);
        emit loadFinished();
        return;
    }
    const bool rowsChanged = *loaded != m_data;
    if (rowsChanged) {
        m_data = std::move(*loaded);
        m_dashboardItems = items ? std::move(*items) : m_data.dashboardItems();
        sidebarInputsChanged();
        markChanged();
        searchWholeTexts();
    }
    // A damaged store still reads: its sentence stays until it is recovered.
    const std::optional<QString> standing = storeRecoverySentence();
    if (m_errorMessage != standing) {
        m_errorMessage = standing;
        markChanged();
    }
    if (m_selection.isContext() && !m_data.contextIsVisibleInDashboard(m_selection.contextId))
        setSelection(DashboardSidebarSelection::allNotes());
    // Every change above dropped what was routed before; the worker's page holds while the state it
    // was routed for still stands.
    if (rowsChanged && page && routedFor && *routedFor == routeState(false))
        m_routedPage = std::move(page);
    if (rowsChanged && sidebarRows && routedFor && routedFor->selection == m_selection)
        m_sidebarRows = std::move(sidebarRows);
    emit loadFinished();
}

void DashboardController::setNotice(const std::optional<QString> &notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    emit changed();
}

void DashboardController::setSelection(const DashboardSidebarSelection &selection)
{
    const ChangeBatch batch(*this);
    if (changeSelection(selection) && m_shown && m_data.list != m_selection)
        readSelectedList();
}

bool DashboardController::changeSelection(const DashboardSidebarSelection &selection)
{
    if (selection == m_selection)
        return false;
    const ChangeBatch batch(*this);
    m_selection = selection;
    sidebarInputsChanged();
    m_rowLimit = DashboardDataLoader::itemLimit;
    m_selectedItemId.reset();
    m_contextSearchQuery.clear();
    m_contextFilter = DashboardItemFilter::all;
    markChanged();
    searchWholeTexts();
    return true;
}

void DashboardController::readSelectedList()
{
    // A read of the worker for the list shown before is stale now.
    m_reloadQueued = false;
    ++m_loadGeneration;
    std::vector<NoteRecord> rows;
    QHash<QString, AttachmentRecord> attachments;
    std::vector<ContextRecord> contexts;
    try {
        // A page of rows, read by the list's index: a cost that does not grow with the store.
        rows = m_loader.listRows(m_selection, DashboardDataLoader::firstPageLimit + 1);
        attachments = m_loader.attachmentsOf(rows);
        for (const NoteRecord &row : rows) {
            if (!m_data.context(row.contextId) && std::ranges::find(contexts, row.contextId, &ContextRecord::id) == contexts.end()) {
                if (std::optional<ContextRecord> context = m_loader.context(row.contextId))
                    contexts.push_back(std::move(*context));
            }
        }
    } catch (const std::exception &error) {
        // The rows loaded stay, narrowed to the page as before; the worker's read says what failed.
        log(QStringLiteral("list read failed error=") + QString::fromUtf8(error.what()), TallowMarkDiagnosticsLevel::error);
        loadInBackground();
        return;
    }
    // The badges counted the rows of All Memory while they were every stored item.
    if (!m_data.storedCounts && !m_data.firstPageOnly)
        m_data.storedCounts = countsByKind(m_data.items);
    m_data.list = m_selection;
    m_data.search.clear();
    m_data.moreRows = std::ssize(rows) > DashboardDataLoader::firstPageLimit;
    if (m_data.moreRows)
        rows.pop_back();
    m_data.items = std::move(rows);
    m_data.attachmentMap = std::move(attachments);
    std::ranges::move(contexts, std::back_inserter(m_data.contexts));
    m_dashboardItems = m_data.dashboardItems();
    sidebarInputsChanged();
    markChanged();
    loadInBackground();
}

void DashboardController::showMore()
{
    // Asked once per page: the rows asked for are still being read while fewer are loaded.
    if (!m_shown || !m_data.moreRows || m_data.list != m_selection || std::ssize(m_data.items) < m_rowLimit)
        return;
    m_rowLimit += DashboardDataLoader::itemLimit;
    loadInBackground();
}

void DashboardController::setGlobalSearchQuery(const QString &query)
{
    if (query == m_globalSearchQuery)
        return;
    const ChangeBatch batch(*this);
    m_globalSearchQuery = query;
    markChanged();
    searchWholeTexts();
    searchChanged();
}

void DashboardController::setContextSearchQuery(const QString &query)
{
    if (query == m_contextSearchQuery)
        return;
    const ChangeBatch batch(*this);
    m_contextSearchQuery = query;
    markChanged();
    searchWholeTexts();
    searchChanged();
}

QString DashboardController::listSearch() const
{
    return (m_selection.isContext() ? m_contextSearchQuery : m_globalSearchQuery).trimmed();
}

bool DashboardController::isSearchAnswered() const
{
    return !m_data.firstPageOnly && m_data.list == m_selection && m_data.search == listSearch()
        && !m_wholeTextSearchRunning;
}

void DashboardController::searchChanged()
{
    const QString search = listSearch();
    const bool listLoaded = !m_data.firstPageOnly && m_data.list == m_selection;
    if (!m_shown || (listLoaded && search == m_data.search))
        return;
    m_rowLimit = DashboardDataLoader::itemLimit;
    // The rows shown meanwhile are the loaded ones the search narrows; a cleared search shows the
    // list's own first rows at once.
    if (search.isEmpty() && listLoaded) {
        readSelectedList();
        return;
    }
    m_reloadQueued = false;
    ++m_loadGeneration;
    loadInBackground();
}

void DashboardController::setContextFilter(DashboardItemFilter filter)
{
    if (filter == m_contextFilter)
        return;
    const ChangeBatch batch(*this);
    m_contextFilter = filter;
    markChanged();
}

void DashboardController::perform(DashboardItemAction action, const DashboardItem &item)
{
    if (!DashboardPages::liveActions(m_selection.page).testFlag(action))
        return;
    switch (action) {
    case DashboardItemAction::select: selectItem(item); break;
    case DashboardItemAction::toggleTask: toggleTask(item); break;
    case DashboardItemAction::togglePin: togglePin(item); break;
    case DashboardItemAction::archive: archiveItem(item); break;
    case DashboardItemAction::openLink: m_handoff.openLink(item); break;
    case DashboardItemAction::copyText:
        if (!item.note.isShortened()) {
            m_handoff.copyText(item);
            break;
        }
        // The whole text, read on the worker; the clipboard takes it back here.
        runAndPost(
            &m_pool, this,
            [&notes = m_notes, id = item.id()] {
                try {
                    return notes.note(id);
                } catch (const std::exception &) {
                    return std::optional<NoteRecord>();
                }
            },
            [this, item](std::optional<NoteRecord> whole) {
                if (!whole)
                    return;
                DashboardItem copied = item;
                copied.note = std::move(*whole);
                m_handoff.copyText(copied);
            });
        break;
    case DashboardItemAction::copyLink: m_handoff.copyLink(item); break;
    case DashboardItemAction::copyContextKey: m_handoff.copyContextKey(item); break;
    case DashboardItemAction::copyMedia: m_handoff.copyMedia(item); break;
    case DashboardItemAction::revealMedia: m_handoff.revealMedia(item); break;
    }
}

void DashboardController::selectItem(const DashboardItem &item)
{
    const ChangeBatch batch(*this);
    // Selecting opens the editors (a note's or task's, an image's caption) on the whole text.
    if (item.note.isShortened())
        readSelectedWhole(item.id());
    setSelectedItemId(item.id());
}

void DashboardController::readSelectedWhole(const QString &itemId)
{
    const auto before = std::ranges::find(m_data.items, itemId, &NoteRecord::id);
    if (before == m_data.items.end() || !before->isShortened())
        return;
    m_loader.readWhole(m_data, itemId);
    if (before->isShortened())
        return;
    for (DashboardItem &row : m_dashboardItems) {
        if (row.id() == itemId)
            row.note = *before;
    }
    markChanged();
}

void DashboardController::searchWholeTexts()
{
    const QString global = m_globalSearchQuery.trimmed();
    const QString context = m_contextSearchQuery.trimmed();
    std::vector<DashboardItem> shortened;
    if (!global.isEmpty() || !context.isEmpty())
        std::ranges::copy_if(m_dashboardItems, std::back_inserter(shortened),
                             [](const DashboardItem &item) { return item.note.isShortened(); });
    const quint64 search = ++m_wholeTextSearch;
    m_wholeTextSearchRunning = !shortened.empty();
    if (shortened.empty()) {
        if (!m_wholeTextMatches.global.isEmpty() || !m_wholeTextMatches.context.isEmpty()) {
            m_wholeTextMatches = {};
            markChanged();
        }
        return;
    }
    // One whole text at a time, never kept: the search holds no more than the longest of them.
    runAndPost(&m_pool, this, [&notes = m_notes, shortened = std::move(shortened), global, context] {
        WholeTextMatches matches;
        for (DashboardItem row : shortened) {
            std::optional<NoteRecord> whole;
            try {
                whole = notes.note(row.id());
            } catch (const std::exception &) {
                continue;
            }
            if (!whole)
                continue;
            row.note = std::move(*whole);
            if (!global.isEmpty() && itemMatches(row, global))
                matches.global.insert(row.id());
            if (!context.isEmpty() && DashboardContextPage::matchesSearch(row.note, context))
                matches.context.insert(row.id());
        }
        return matches;
    }, [this, search](WholeTextMatches matches) {
        if (search != m_wholeTextSearch)
            return;
        const ChangeBatch batch(*this);
        m_wholeTextSearchRunning = false;
        m_wholeTextMatches = std::move(matches);
        markChanged();
    });
}

void DashboardController::toggleTask(const DashboardItem &item)
{
    if (item.note.type != NoteType::task)
        return;
    runStoreAction([&] { m_notes.completeTask(item.id(), !item.note.completed); },
                   DashboardTr::tr("Couldn’t update the task. Try again."), item.id(), {}, [&] {
                       showChangedFlags(item.id());
                       if (m_data.storedCounts) {
                           NoteRepository::ItemCountsByKind &stored = *m_data.storedCounts;
                           const qint64 move = item.note.completed ? -1 : 1;
                           stored.completedTasks += move;
                           stored.openTasks -= move;
                       }
                   });
}

void DashboardController::togglePin(const DashboardItem &item)
{
    runStoreAction([&] { m_notes.pinNote(item.id(), !item.note.pinned); },
                   DashboardTr::tr("Couldn’t update the pin. Try again."), item.id(), {},
                   [&] { showChangedFlags(item.id()); });
}

void DashboardController::archiveItem(const DashboardItem &item)
{
    runStoreAction(
        [&] {
            m_notes.archiveNote(item.id());
            if (m_selectedItemId == item.id())
                setSelectedItemId(std::nullopt);
        },
        DashboardTr::tr("Couldn’t archive this item. Try again."), std::nullopt, {}, [&] {
            NoteRecord archived = item.note;
            archived.archivedAt = QDateTime::currentDateTimeUtc();
            if (!m_data.placeChangedItem(std::move(archived)) || !m_data.storedCounts)
                return;
            NoteRepository::ItemCountsByKind &stored = *m_data.storedCounts;
            switch (item.note.type) {
            case NoteType::note: --stored.notes; break;
            case NoteType::task: --(item.note.completed ? stored.completedTasks : stored.openTasks); break;
            case NoteType::link: --stored.links; break;
            case NoteType::media: --stored.media; break;
            }
        });
}

void DashboardController::updateItem(const DashboardItem &item, const QString &content)
{
    if (item.note.isShortened()) {
        const ChangeBatch batch(*this);
        m_errorMessage =
            DashboardTr::tr("Too long to edit: this item holds more than 100,000 characters. It is shown shortened.");
        markChanged();
        return;
    }
    const QString trimmed = content.trimmed();
    if (OutsideText::isBlank(trimmed) && item.note.type != NoteType::media)
        return;
    // The row read back by the write: whole, at most an item's length, as the editors want it.
    std::optional<NoteRecord> stored;
    runStoreAction([&] { stored = m_notes.updateNote(item.id(), trimmed); },
                   DashboardTr::tr("Couldn’t save changes. Try again."), item.id(),
                   [&](const QString &description) {
                       log(QStringLiteral("update failed id=") + item.id() + QStringLiteral(" error=") + description,
                           TallowMarkDiagnosticsLevel::error);
                   },
                   [&] {
                       if (stored)
                           m_data.placeChangedItem(std::move(*stored));
                   });
}

void DashboardController::renamePageContext(const ContextRecord &context, const QString &title)
{
    runStoreAction([&] { m_contexts.renameContext(context.id, title); },
                   DashboardTr::tr("Couldn’t rename this context. Try again."), std::nullopt, {}, [&] {
                       if (const std::optional<ContextRecord> renamed = m_loader.context(context.id)) {
                           m_data.replaceContext(*renamed);
                           sidebarInputsChanged();
                       }
                   });
}

void DashboardController::copyContextName(const ContextRecord &context)
{
    m_handoff.copyContextName(context);
}

void DashboardController::showChangedFlags(const QString &itemId)
{
    std::optional<NoteRecord> changed = m_loader.listedItem(itemId);
    if (!changed)
        return;
    // Its text did not change: a row read whole for the editors stays whole.
    const auto loaded = std::ranges::find(m_data.items, itemId, &NoteRecord::id);
    if (loaded != m_data.items.end() && !loaded->isShortened() && changed->isShortened()) {
        changed->content = loaded->content;
        changed->wholeContentBytes.reset();
    }
    m_data.placeChangedItem(std::move(*changed));
}

void DashboardController::runStoreAction(const std::function<void()> &write, const QString &failureSentence,
                                         const std::optional<QString> &selectAfterReload,
                                         const std::function<void(const QString &)> &logFailure,
                                         const std::function<void()> &showChange)
{
    const ChangeBatch batch(*this);
    try {
        write();
    } catch (const std::exception &error) {
        if (logFailure)
            logFailure(QString::fromUtf8(error.what()));
        const QString sentence = tallowmark::failureSentence(failureSentence, error);
        if (m_errorMessage != sentence) {
            m_errorMessage = sentence;
            markChanged();
        }
        return;
    }
    // The write's own notification is answered here; a read started before the write is stale.
    m_reloadQueued = false;
    m_storedCountsReadAt.reset();
    ++m_loadGeneration;
    // What the write changed is shown at once, a read bounded by the one row; reading the whole
    // again (counts, the rows around it, other contexts) grows with the store and is the worker's.
    const QHash<QString, qint64> countsBefore = m_data.contextMemoryCounts;
    const DashboardUtilityCounts utilityBefore = DashboardSidebarRows::utilityCounts(m_dashboardItems, m_data.storedCounts);
    showChange();
    carryCountsToNow();
    m_dashboardItems = m_data.dashboardItems();
    // The sidebar shows the contexts with their counts and the kinds' counts: a pin, a task done or
    // an edit leaves its thousand rows as they were (a rename says so itself).
    if (m_data.contextMemoryCounts != countsBefore
        || DashboardSidebarRows::utilityCounts(m_dashboardItems, m_data.storedCounts) != utilityBefore)
        sidebarInputsChanged();
    markChanged();
    searchWholeTexts();
    if (m_selection.isContext() && !m_data.contextIsVisibleInDashboard(m_selection.contextId))
        setSelection(DashboardSidebarSelection::allNotes());
    if (selectAfterReload)
        setSelectedItemId(selectAfterReload);
    if (m_shown)
        loadInBackground();
}

void DashboardController::carryCountsToNow()
{
    const std::optional<KnownCounts> known = knownCounts();
    const std::optional<NoteRepository::StoreChanges> now = m_loader.storeChanges();
    if (!known || !now)
        return;
    if (std::optional<QHash<QString, qint64>> carried = m_loader.carriedCounts(known->counts, known->at, *now)) {
        m_data.contextMemoryCounts = std::move(*carried);
        m_countsReadAt = now;
    }
}

void DashboardController::setSelectedItemId(const std::optional<QString> &id)
{
    if (id == m_selectedItemId)
        return;
    const ChangeBatch batch(*this);
    m_selectedItemId = id;
    markChanged();
}

void DashboardController::markChanged()
{
    m_routedPage.reset();
    if (m_batchDepth > 0) {
        m_changedInBatch = true;
        return;
    }
    emit changed();
}

void DashboardController::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QString::fromLatin1(logPrefix), m_logger, level);
}

void DashboardController::setStoreRecovery(StoreRecoveryAction *action)
{
    m_storeRecovery = action;
    if (!action)
        return;
    connect(action, &StoreRecoveryAction::changed, this, [this] {
        const ChangeBatch batch(*this);
        // The sentence goes when Recover ends; another error the page shows stays.
        const std::optional<QString> sentence = storeRecoverySentence();
        if (sentence || (m_errorMessage && m_errorMessage == m_storeRecoveryShown))
            m_errorMessage = sentence;
        m_storeRecoveryShown = sentence;
        markChanged();
    });
    connect(action, &StoreRecoveryAction::finished, this, [this] {
        if (!m_storeRecovery || !m_storeRecovery->report())
            return;
        if (m_storeRecovery->reportIsFailure()) {
            const ChangeBatch batch(*this);
            m_errorMessage = m_storeRecovery->report();
            markChanged();
            return;
        }
        setNotice(m_storeRecovery->report());
        if (m_shown)
            loadDashboardData();
    });
}

std::optional<QString> DashboardController::storeRecoverySentence() const
{
    if (m_storeRecovery && m_storeRecovery->isRunning())
        return m_storeRecovery->progress();
    return offersStoreRecovery() ? storeProblemSentence(StoreProblem::damaged) : std::nullopt;
}

bool DashboardController::offersStoreRecovery() const
{
    return m_storeRecovery && m_storeRecovery->isOffered();
}

void DashboardController::recoverStore()
{
    if (!offersStoreRecovery())
        return;
    log(QStringLiteral("store recovery started"));
    m_storeRecovery->start();
}

} // namespace tallowmark

#include "moc_DashboardController.cpp"
