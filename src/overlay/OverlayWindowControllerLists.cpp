// The stored row of the locked context and the item lists the card shows.
#include "overlay/OverlayWindowController.h"

#include "store/AttachmentRepository.h"
#include "store/ContextRepository.h"
#include "store/NoteRepository.h"
#include "store/ProjectRepository.h"

#include <algorithm>
#include <exception>

namespace tallowmark {

namespace {

NoteList firstRows(const NoteList &items, qsizetype limit)
{
    return NoteList(items.begin(), items.begin() + std::min<qsizetype>(limit, static_cast<qsizetype>(items.size())));
}

} // namespace

void OverlayWindowController::prepareStorageForLockedContext()
{
    m_expandedItemLimit = expandedFirstPage;
    const ResolvedContext context = visibleOverlayContext();
    ContextRecord record;
    try {
        record = m_contextRepository.getOrCreateContext(context);
        m_contextRepository.updateLastSeen(record.id);
        m_databaseContext = record;
        setStorageErrorMessage(std::nullopt);
        if (context.contextType == AppContextType::project) {
            const ProjectRecord project = m_projectRepository.getOrCreateProject(context.displayTitle);
            m_projectRepository.linkContextToProject(record.id, project.id);
        }
    } catch (const std::exception &error) {
        m_databaseContext.reset();
        setStorageErrorMessage(storageUnavailableMessage);
        clearLoadedItems();
        log(QStringLiteral("storage unavailable error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
        return;
    }
    if (context.contextType == AppContextType::browserDomain && context.browserURL && context.browserDomain)
        repairWebsiteContextIconIfNeeded(record, *context.browserURL, *context.browserDomain);
    log(QStringLiteral("resolved context key=") + context.contextKey + QStringLiteral(" databaseContextId=") + record.id);
    loadItemsForCurrentDatabaseContext(true);
}

bool OverlayWindowController::ensureDatabaseContextReady()
{
    if (m_databaseContext)
        return true;
    prepareStorageForLockedContext();
    return m_databaseContext.has_value();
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
    const bool expanded = m_mode == OverlayMode::expandedContext;
    const std::optional<qint64> pageLimit = m_expandedItemLimit;
    const std::optional<qint64> quickLimit = expanded ? pageLimit : std::optional<qint64>(quickCardRowLimit);
    const QString query = m_searchQuery.trimmed();

    // Each list with its read and its emptying, in the order they are read; each is assigned as soon
    // as it is read.
    const auto list = [this](NoteList &field, void (OverlayWindowController::*changed)(), auto read) {
        return std::pair<std::function<void()>, std::function<void()>>{
            [this, &field, changed, read] { publish(field, read(), changed); },
            [this, &field, changed] { publish(field, {}, changed); }};
    };
    const NoteList none;
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> steps{
        list(m_recentItems, &OverlayWindowController::recentItemsChanged,
             [&] { return m_noteRepository.getRecentNotesOnly(contextId, quickCardRowLimit); }),
        list(m_pinnedItems, &OverlayWindowController::pinnedItemsChanged,
             [&] { return expanded ? m_noteRepository.getPinnedNotes(contextId, pageLimit) : none; }),
        list(m_openTasks, &OverlayWindowController::openTasksChanged,
             [&] { return expanded ? m_noteRepository.getOpenTasks(contextId, pageLimit) : none; }),
        list(m_recentTaskItems, &OverlayWindowController::recentTaskItemsChanged,
             [&] { return m_noteRepository.getRecentTasks(contextId, quickCardRowLimit); }),
        list(m_linkItems, &OverlayWindowController::linkItemsChanged,
             [&] { return m_noteRepository.getLinks(contextId, quickLimit); }),
        list(m_allItems, &OverlayWindowController::allItemsChanged,
             [&] { return expanded ? m_noteRepository.getAllNotesForContext(contextId, pageLimit) : none; }),
        {[&] { setMediaItems(m_attachmentRepository.mediaItems(contextId, quickLimit)); },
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
            setStorageErrorMessage(storageUnavailableMessage);
            log(QStringLiteral("load items failed error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
            return;
        }
    }
    m_loadedContextId = contextId;
    setStorageErrorMessage(std::nullopt);
    log(QStringLiteral("loaded recent count=") + QString::number(m_recentItems.size()) + QStringLiteral(" contextId=")
        + contextId);
    if (adjustQuickCardFrame)
        resizeQuickCardToContentIfNeeded(true);
}

void OverlayWindowController::loadMoreExpandedItemsFromView()
{
    if (m_mode != OverlayMode::expandedContext)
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
        setStorageErrorMessage(storageUnavailableMessage);
        log(QStringLiteral("search failed query=") + TallowMarkDiagnostics::outside(query) + QStringLiteral(" error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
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
    setSelectedItemID(std::nullopt);
    setActiveInlineEditingItemID(std::nullopt);
    setPreviewedMediaNoteID(std::nullopt);
    resizeQuickCardToContentIfNeeded(true);
}

void OverlayWindowController::clearDraft()
{
    setDraftNote(QString());
    m_editingItem.reset();
    setPendingMedia(std::nullopt);
}

// The quick card holds only its own rows, so they are looked in too.
void OverlayWindowController::archiveSelectedItemFromShortcut()
{
    if (!m_selectedItemID)
        return;
    const auto find = [this](const NoteList &items) -> std::optional<NoteRecord> {
        const auto found = std::find_if(items.begin(), items.end(),
                                        [this](const NoteRecord &item) { return item.id == *m_selectedItemID; });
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
