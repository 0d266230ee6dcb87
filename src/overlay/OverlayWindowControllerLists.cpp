// The stored row of the locked context and the item lists the card shows.
#include "overlay/OverlayWindowController.h"

#include "core/OutsideText.h"
#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/NoteRepository.h"
#include "store/ProjectRepository.h"
#include "store/RowId.h"
#include "store/SharedRead.h"
#include "store/StoreProblem.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace tallowmark {

namespace {

NoteList firstRows(const NoteList &items, qsizetype limit)
{
    return NoteList(items.begin(), items.begin() + std::min<qsizetype>(limit, static_cast<qsizetype>(items.size())));
}

// A search query as log lines carry it: its first characters only.
QString shortenedQuery(const QString &query)
{
    constexpr qsizetype shownLength = 16;
    const QString shown = OutsideText::cappedToLength(query, shownLength);
    return shown.size() < query.size() ? shown + QStringLiteral("\u2026") : shown;
}

} // namespace

void OverlayWindowController::prepareStorageForLockedContext()
{
    // An earlier preparation's writes come first, so they never land on the newer row; their outcome
    // no longer concerns the card.
    writePendingContextOpening();
    m_contextOpeningInFlight.reset();
    ++m_contextOpeningTurn;
    m_expandedItemLimit = expandedFirstPage;
    const ResolvedContext context = visibleOverlayContext();
    ContextRecord record;
    SharedLists lists;
    std::optional<ContextRecord> rowRead;
    m_errorLine.setReadOnlyStoreMessage(std::nullopt);
    try {
        // Only read here: the row as it will be stored, or the new row it will be, and in the same
        // read the lists the card shows for it.
        record = m_contextRepository.expectedContext(context, newRowId(),
                                                     [&](SharedRead &read, const ContextRecord &row) {
                                                         rowRead = row;
                                                         readSharedLists(read, row.id, lists);
                                                     });
        m_databaseContext = record;
        setStorageErrorMessage(std::nullopt);
    } catch (const std::exception &) {
        // The row was read: what failed is the lists', reported as a reload of them reports it.
        if (rowRead) {
            record = *rowRead;
            m_databaseContext = record;
            setStorageErrorMessage(std::nullopt);
            lists.failure = std::current_exception();
        } else {
            failPreparation(std::current_exception());
            return;
        }
    }
    m_pendingContextOpening = PendingContextOpening{context, record.id};
    log(QStringLiteral("resolved context key=") + context.contextKey + QStringLiteral(" databaseContextId=") + record.id);
    loadItems(true, std::move(lists));
    // An opening writes once the panel holds the keyboard (presentPanelAsKey); a switch inside a
    // shown card one turn later, after the new lists are drawn.
    if (m_window.presentationState() != OverlayPresentationState::opening) {
        QMetaObject::invokeMethod(
            this, [this] { writePendingContextOpening(); }, Qt::QueuedConnection);
    }
}

void OverlayWindowController::failPreparation(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        m_databaseContext.reset();
        setStorageErrorMessage(storageMessageFor(error));
        clearLoadedItems();
        m_errorLine.setListsUnreadable(true);
        log(QStringLiteral("storage unavailable error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
        if (storeProblemOf(error) == StoreProblem::busy)
            tryAgainWhenTheLockGoes();
    }
}

void OverlayWindowController::writePendingContextOpening()
{
    std::optional<PendingContextOpening> pending = std::exchange(m_pendingContextOpening, std::nullopt);
    if (!pending)
        return;
    // On the store's worker: the disk's syncs, and any wait for another program's lock, stay off the
    // thread that draws while the user types.
    m_contextOpeningInFlight = pending;
    const quint64 turn = ++m_contextOpeningTurn;
    ContextRepository &contexts = m_contextRepository;
    ProjectRepository *projects =
        pending->context.contextType == AppContextType::project ? &m_projectRepository : nullptr;
    m_storeWorker.run<ContextRecord>(
        [&contexts, projects, opening = *pending] {
            return contexts.recordOpening(opening.context, opening.expectedId, projects);
        },
        GuardedCompletion<StoreWorker::Outcome<ContextRecord>>(
            this, [this, turn](const StoreWorker::Outcome<ContextRecord> &outcome) {
                // A later preparation, or a save that made the writes itself, decides instead.
                if (turn != m_contextOpeningTurn || !m_contextOpeningInFlight)
                    return;
                const PendingContextOpening opening = *std::exchange(m_contextOpeningInFlight, std::nullopt);
                applyContextOpening(opening, outcome);
            }));
}

void OverlayWindowController::finishContextOpeningNow()
{
    std::optional<PendingContextOpening> pending = std::exchange(m_pendingContextOpening, std::nullopt);
    if (!pending)
        pending = std::exchange(m_contextOpeningInFlight, std::nullopt);
    if (!pending)
        return;
    // Storing the same opening twice stores it once: the worker's copy, if it ran, found the row.
    ++m_contextOpeningTurn;
    StoreWorker::Outcome<ContextRecord> outcome;
    try {
        outcome = m_contextRepository.recordOpening(
            pending->context, pending->expectedId,
            pending->context.contextType == AppContextType::project ? &m_projectRepository : nullptr);
    } catch (...) {
        outcome = std::unexpected(std::current_exception());
    }
    applyContextOpening(*pending, outcome);
}

void OverlayWindowController::applyContextOpening(const PendingContextOpening &opening,
                                                  const StoreWorker::Outcome<ContextRecord> &outcome)
{
    const ResolvedContext &context = opening.context;
    if (!outcome) {
        try {
            std::rethrow_exception(outcome.error());
        } catch (const std::exception &error) {
            log(QStringLiteral("storage unavailable error=") + errorText(error));
            const StoreProblem problem = storeProblemOf(error);
            if (problem == StoreProblem::readOnly || problem == StoreProblem::readOnlyFile
                || problem == StoreProblem::newerVersion || problem == StoreProblem::damaged) {
                // A store that may only be read still shows what it holds for a context it knows.
                m_errorLine.setReadOnlyStoreMessage(storageMessageFor(error));
                setStorageErrorMessage(m_errorLine.readOnlyStoreMessage());
                if (storedContextExists(context.contextKey))
                    return;
                // A context the store does not hold has no items.
                m_databaseContext.reset();
                clearLoadedItems();
                m_errorLine.setListsUnreadable(false);
                return;
            }
            m_databaseContext.reset();
            setStorageErrorMessage(storageMessageFor(error));
            clearLoadedItems();
            m_errorLine.setListsUnreadable(true);
            if (problem == StoreProblem::busy)
                tryAgainWhenTheLockGoes();
            return;
        } catch (...) {
            log(QStringLiteral("storage unavailable error=unknown"));
        }
        return;
    }
    const ContextRecord &record = *outcome;
    // Another writer may have stored the key in between: its row is the one to list.
    const bool otherRow = record.id != opening.expectedId;
    m_databaseContext = record;
    if (otherRow)
        loadItemsForCurrentDatabaseContext(true);
    if (context.contextType == AppContextType::browserDomain && context.browserURL && context.browserDomain)
        repairWebsiteContextIconIfNeeded(record, *context.browserURL, *context.browserDomain);
}

bool OverlayWindowController::storedContextExists(const QString &contextKey)
{
    try {
        return m_contextRepository.storedContext(contextKey).has_value();
    } catch (const std::exception &) {
        return false;
    }
}

bool OverlayWindowController::ensureDatabaseContextReady()
{
    // A save needs the context's row now: the opening's writes are made here when the worker has
    // not made them yet.
    finishContextOpeningNow();
    if (m_databaseContext)
        return true;
    prepareStorageForLockedContext();
    finishContextOpeningNow();
    return m_databaseContext.has_value();
}

void OverlayWindowController::finishStoreWork()
{
    m_storeWorker.waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

bool OverlayWindowController::keepUnsavedWorkForQuit()
{
    const bool storeDone = m_storeWorker.waitForDone(std::chrono::milliseconds(0));
    if (!storeDone && m_contextLock.locked() && (!OutsideText::isBlank(m_draftNote) || m_pendingMedia)) {
        log(QStringLiteral("quitting while the store is busy; the draft is kept"));
        markDraftUnsaved();
    }
    return storeDone;
}

void OverlayWindowController::tryAgainWhenTheLockGoes()
{
    if (m_waitingForLockToGo)
        return;
    m_waitingForLockToGo = true;
    log(QStringLiteral("store busy; waiting for the lock to go"));
    ContextRepository &contexts = m_contextRepository;
    m_storeWorker.run<bool>(
        [&contexts] {
            contexts.waitUntilUnlocked();
            return true;
        },
        GuardedCompletion<StoreWorker::Outcome<bool>>(this, [this](const StoreWorker::Outcome<bool> &outcome) {
            m_waitingForLockToGo = false;
            // A hidden card tries at its next opening.
            const bool shown = m_window.presentationState() == OverlayPresentationState::openQuickCard
                               || m_window.presentationState() == OverlayPresentationState::openExpanded
                               || m_window.presentationState() == OverlayPresentationState::opening;
            if (!shown)
                return;
            if (!outcome) {
                bool stillBusy = false;
                try {
                    std::rethrow_exception(outcome.error());
                } catch (const std::exception &error) {
                    stillBusy = storeProblemOf(error) == StoreProblem::busy;
                } catch (...) {
                }
                if (stillBusy)
                    tryAgainWhenTheLockGoes();
                return;
            }
            log(QStringLiteral("store tried again; the lock has gone"));
            prepareStorageForLockedContext();
        }));
}

// The quick card reads only the rows it shows (at most 20 per tab), so opening costs the same for a
// context of ten items and one of ten thousand. The expanded view reads its lists a page at a time
// (the first page when it is switched to, more as it is scrolled), for the same reason. Lists of the
// other face stay empty.
void OverlayWindowController::loadItemsForCurrentDatabaseContext(bool adjustQuickCardFrame)
{
    if (!m_databaseContext)
        return;
    const QString contextId = m_databaseContext->id;
    SharedLists lists;
    try {
        m_noteRepository.readTogether([&](SharedRead &read) { readSharedLists(read, contextId, lists); });
    } catch (const std::exception &) {
        lists.failure = std::current_exception();
    }
    loadItems(adjustQuickCardFrame, std::move(lists));
}

void OverlayWindowController::readSharedLists(SharedRead &read, const QString &contextId, SharedLists &lists)
{
    const std::optional<qint64> limit = m_window.mode() == OverlayMode::expandedContext ? m_expandedItemLimit : quickCardRowLimit;
    lists.recent = m_noteRepository.getRecentNotesOnly(read, contextId, quickCardRowLimit);
    lists.tasks = m_noteRepository.getRecentTasks(read, contextId, quickCardRowLimit);
    lists.links = m_noteRepository.getLinks(read, contextId, limit);
    lists.media = m_attachmentRepository.mediaItems(read, contextId, limit);
}

void OverlayWindowController::loadItems(bool adjustQuickCardFrame, SharedLists lists)
{
    if (!m_databaseContext)
        return;
    const QString contextId = m_databaseContext->id;
    const bool expanded = m_window.mode() == OverlayMode::expandedContext;
    const std::optional<qint64> pageLimit = m_expandedItemLimit;
    const QString query = m_searchQuery.trimmed();

    // Each list with its read and its emptying, in the order they are read; each is assigned as soon
    // as it is read.
    const auto list = [this](NoteList &field, void (OverlayWindowController::*changed)(), auto read) {
        return std::pair<std::function<void()>, std::function<void()>>{
            [this, &field, changed, read] { publish(field, read(), changed); },
            [this, &field, changed] { publish(field, {}, changed); }};
    };
    const NoteList none;
    // A list the shared read did not reach fails with what ended it.
    const auto taken = [&lists](auto &list) {
        if (!list)
            std::rethrow_exception(lists.failure ? lists.failure
                                                 : std::make_exception_ptr(std::logic_error("the list was not read")));
        return std::move(*list);
    };
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> steps{
        list(m_recentItems, &OverlayWindowController::recentItemsChanged,
             [&] { return taken(lists.recent); }),
        list(m_pinnedItems, &OverlayWindowController::pinnedItemsChanged,
             [&] { return expanded ? m_noteRepository.getPinnedNotes(contextId, pageLimit) : none; }),
        list(m_openTasks, &OverlayWindowController::openTasksChanged,
             [&] { return expanded ? m_noteRepository.getOpenTasks(contextId, pageLimit) : none; }),
        list(m_recentTaskItems, &OverlayWindowController::recentTaskItemsChanged,
             [&] { return taken(lists.tasks); }),
        list(m_linkItems, &OverlayWindowController::linkItemsChanged,
             [&] { return taken(lists.links); }),
        list(m_allItems, &OverlayWindowController::allItemsChanged,
             [&] { return expanded ? m_noteRepository.getAllNotesForContext(contextId, pageLimit) : none; }),
        {[&] { setMediaItems(taken(lists.media)); },
         [&] { setMediaItems({}); }},
        {[&] {
             if (expanded && !query.isEmpty())
                 publish(m_searchResults, m_noteRepository.searchNotes(contextId, query),
                         &OverlayWindowController::searchResultsChanged);
         },
         [&] { publish(m_searchResults, {}, &OverlayWindowController::searchResultsChanged); }},
    };

    for (std::size_t step = 0; step < steps.size(); ++step) {
        try {
            steps[step].first();
        } catch (const std::exception &error) {
            if (m_loadedContextId != contextId) {
                for (std::size_t unread = step; unread < steps.size(); ++unread)
                    steps[unread].second();
            }
            setStorageErrorMessage(storageMessageFor(error));
            m_errorLine.setListsUnreadable(true);
            log(QStringLiteral("load items failed error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
            if (storeProblemOf(error) == StoreProblem::busy)
                tryAgainWhenTheLockGoes();
            return;
        }
    }
    m_loadedContextId = contextId;
    setStorageErrorMessage(m_errorLine.readOnlyStoreMessage());
    m_errorLine.setListsUnreadable(false);
    log(QStringLiteral("loaded recent count=") + QString::number(m_recentItems.size()) + QStringLiteral(" contextId=")
        + contextId);
    if (adjustQuickCardFrame)
        resizeQuickCardToContentIfNeeded(true);
}

void OverlayWindowController::loadMoreExpandedItemsFromView()
{
    if (m_window.mode() != OverlayMode::expandedContext)
        return;
    m_expandedItemLimit *= 2;
    log(QStringLiteral("expanded lists extended limit=") + QString::number(m_expandedItemLimit));
    loadItemsForCurrentDatabaseContext(false);
}

// The media items with the attachment of each and the quick card's first rows of them.
void OverlayWindowController::setMediaItems(MediaItemList media)
{
    AttachmentsByNoteID attachments;
    NoteList recentMedia;
    for (const MediaItem &item : media) {
        attachments.insert(item.note.id, item.attachment);
        if (std::ssize(recentMedia) < quickCardRowLimit)
            recentMedia.push_back(item.note);
    }
    publish(m_mediaItems, std::move(media), &OverlayWindowController::mediaItemsChanged);
    publish(m_mediaAttachmentsByNoteID, std::move(attachments), &OverlayWindowController::mediaAttachmentsByNoteIDChanged);
    publish(m_recentMediaItems, std::move(recentMedia), &OverlayWindowController::recentMediaItemsChanged);
}

NoteList OverlayWindowController::quickCardRecentItems() const
{
    switch (m_quickCardTab) {
    case QuickCardTab::notes: return firstRows(m_recentItems, quickCardRowLimit);
    case QuickCardTab::links: return firstRows(m_linkItems, quickCardRowLimit);
    case QuickCardTab::tasks: return firstRows(m_recentTaskItems, quickCardRowLimit);
    case QuickCardTab::media: return firstRows(m_recentMediaItems, quickCardRowLimit);
    }
    return {};
}

void OverlayWindowController::searchCurrentContext()
{
    const QString query = m_searchQuery.trimmed();
    if (query.isEmpty() || !m_databaseContext) {
        publish(m_searchResults, {}, &OverlayWindowController::searchResultsChanged);
        return;
    }
    try {
        // The text reaches the store only as a bound parameter.
        publish(m_searchResults, m_noteRepository.searchNotes(m_databaseContext->id, query),
                &OverlayWindowController::searchResultsChanged);
    } catch (const std::exception &error) {
        setStorageErrorMessage(storageMessageFor(error));
        // Every keystroke searches: the card's line says the failure, the log only a debug line with
        // the query's start.
        log(QStringLiteral("search failed query=") + TallowMarkDiagnostics::outside(shortenedQuery(query))
            + QStringLiteral(" length=") + QString::number(query.size()) + QStringLiteral(" error=") + errorText(error));
    }
}

void OverlayWindowController::clearLoadedItems()
{
    for (auto [list, changed] :
         {std::pair{&m_recentItems, &OverlayWindowController::recentItemsChanged},
          std::pair{&m_recentTaskItems, &OverlayWindowController::recentTaskItemsChanged},
          std::pair{&m_pinnedItems, &OverlayWindowController::pinnedItemsChanged},
          std::pair{&m_openTasks, &OverlayWindowController::openTasksChanged},
          std::pair{&m_linkItems, &OverlayWindowController::linkItemsChanged},
          std::pair{&m_allItems, &OverlayWindowController::allItemsChanged},
          std::pair{&m_searchResults, &OverlayWindowController::searchResultsChanged}})
        publish(*list, {}, changed);
    setMediaItems({});
    m_loadedContextId.reset();
    m_selection.clear();
    resizeQuickCardToContentIfNeeded(true);
}

void OverlayWindowController::clearDraft()
{
    setDraftNote(QString());
    m_editingItem.reset();
    setPendingMedia(std::nullopt);
    m_draftSaveFailed = false;
    // Saved or dismissed: an unsaved draft of the open card leaves the file.
    persistKeptDrafts();
}

void OverlayWindowController::markDraftUnsaved()
{
    m_draftSaveFailed = true;
    persistKeptDrafts();
}

std::optional<ClipboardImagePayload> OverlayWindowController::keptPendingMedia() const
{
    // The place of an image still on its way holds nothing to keep.
    if (m_pendingMedia && m_pendingMedia->imageData.isEmpty())
        return std::nullopt;
    return m_pendingMedia;
}

void OverlayWindowController::persistKeptDrafts()
{
    KeptDraftFile::Drafts drafts = m_keptDrafts;
    const std::optional<ClipboardImagePayload> media = keptPendingMedia();
    if (m_contextLock.locked() && m_draftSaveFailed && (!OutsideText::isBlank(m_draftNote) || media))
        drafts.insert(visibleOverlayContext().contextKey, {m_draftNote, media});
    if (drafts == m_persistedDrafts) {
        m_draftKeptNowhere = false;
        return;
    }
    switch (m_keptDraftFile.write(drafts)) {
    case KeptDraftFile::Kept::besideTheStore:
        m_draftKeptNowhere = false;
        m_persistedDrafts = std::move(drafts);
        log(QStringLiteral("kept drafts written count=") + QString::number(m_persistedDrafts.size()));
        break;
    case KeptDraftFile::Kept::inTheStateFolder:
        m_draftKeptNowhere = false;
        m_persistedDrafts = std::move(drafts);
        log(QStringLiteral("kept drafts written count=") + QString::number(m_persistedDrafts.size())
            + QStringLiteral(" in the state folder, the store's folder cannot be written"), TallowMarkDiagnosticsLevel::warning);
        break;
    case KeptDraftFile::Kept::nowhere:
        m_draftKeptNowhere = true;
        log(QStringLiteral("kept drafts not written"), TallowMarkDiagnosticsLevel::error);
        break;
    }
}

void OverlayWindowController::keepFailedDraft()
{
    const std::optional<ClipboardImagePayload> media = keptPendingMedia();
    if (!m_draftSaveFailed || (m_draftNote.trimmed().isEmpty() && !media))
        return;
    const QString key = visibleOverlayContext().contextKey;
    m_keptDrafts.insert(key, {m_draftNote, media});
    log(QStringLiteral("kept unsaved draft for the next opening contextKey=") + key);
}

void OverlayWindowController::offerKeptDraft()
{
    const auto kept = m_keptDrafts.find(visibleOverlayContext().contextKey);
    if (kept == m_keptDrafts.end() || !m_draftNote.isEmpty() || m_pendingMedia)
        return;
    const KeptDraftFile::Draft draft = *kept;
    m_keptDrafts.erase(kept);
    setDraftNote(draft.text);
    if (draft.image) {
        setQuickCardTab(QuickCardTab::media);
        setPendingMedia(draft.image);
    }
    // Still not stored: a hide before the next save keeps it again.
    m_draftSaveFailed = true;
    showSaveStatus(keptDraftRestoredMessage, hintStatusColor());
    log(QStringLiteral("offered kept draft contextKey=") + visibleOverlayContext().contextKey);
}

// The quick card holds only its own rows, so they are looked in too.
void OverlayWindowController::archiveSelectedItemFromShortcut()
{
    if (!m_selection.selectedItemID())
        return;
    const auto find = [this](const NoteList &items) -> std::optional<NoteRecord> {
        const auto found = std::find_if(items.begin(), items.end(),
                                        [this](const NoteRecord &item) { return item.id == *m_selection.selectedItemID(); });
        return found == items.end() ? std::nullopt : std::optional<NoteRecord>(*found);
    };
    std::optional<NoteRecord> item = find(m_allItems);
    if (!item)
        item = find(m_recentItems);
    if (!item)
        item = find(quickCardRecentItems());
    if (item)
        archiveItemFromView(*item);
}

} // namespace tallowmark
