#include "overlay/card/CardLists.h"

#include "core/OutsideText.h"
#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/CardWindow.h"
#include "store/AttachmentRepository.h"
#include "store/NoteRepository.h"
#include "store/SharedRead.h"
#include "store/StoreProblem.h"

#include <algorithm>
#include <functional>
#include <iterator>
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

// The rows the quick card shows for a tab, before its limit.
const NoteList &rowsOf(const CardLists &lists, QuickCardTab tab)
{
    switch (tab) {
    case QuickCardTab::notes: return lists.recentItems();
    case QuickCardTab::links: return lists.linkItems();
    case QuickCardTab::tasks: return lists.recentTaskItems();
    case QuickCardTab::media: return lists.recentMediaItems();
    }
    return lists.recentItems();
}

} // namespace

CardLists::CardLists(NoteRepository &notes, AttachmentRepository &attachments, CardErrorLine &errorLine,
                     CardSelection &selection, CardWindow &window, QObject *parent)
    : QObject(parent)
    , m_notes(notes)
    , m_attachments(attachments)
    , m_errorLine(errorLine)
    , m_selection(selection)
    , m_window(window)
{
}

void CardLists::readShared(SharedRead &read, const QString &contextId, SharedLists &lists) const
{
    const std::optional<qint64> limit =
        m_window.mode() == OverlayMode::expandedContext ? m_expandedItemLimit : quickCardRowLimit;
    lists.recent = m_notes.getRecentNotesOnly(read, contextId, quickCardRowLimit);
    lists.tasks = m_notes.getRecentTasks(read, contextId, quickCardRowLimit);
    lists.links = m_notes.getLinks(read, contextId, limit);
    lists.media = m_attachments.mediaItems(read, contextId, limit);
}

// The quick card reads only the rows it shows (at most 20 per tab), so opening costs the same for a
// context of ten items and one of ten thousand. The expanded view reads its lists a page at a time
// (the first page when it is switched to, more as it is scrolled), for the same reason. Lists of the
// other face stay empty.
void CardLists::reload(const QString &contextId, bool adjustQuickCardFrame)
{
    SharedLists lists;
    try {
        m_notes.readTogether([&](SharedRead &read) { readShared(read, contextId, lists); });
    } catch (const std::exception &) {
        lists.failure = std::current_exception();
    }
    load(contextId, adjustQuickCardFrame, std::move(lists));
}

void CardLists::load(const QString &contextId, bool adjustQuickCardFrame, SharedLists lists)
{
    const bool expanded = m_window.mode() == OverlayMode::expandedContext;
    const std::optional<qint64> pageLimit = m_expandedItemLimit;
    const QString query = m_searchQuery.trimmed();

    // Each list with its read and its emptying, in the order they are read; each is assigned as soon
    // as it is read.
    const auto list = [this](NoteList &field, void (CardLists::*changed)(), auto read) {
        return std::pair<std::function<void()>, std::function<void()>>{
            [this, &field, changed, read] { publish(this, field, read(), changed); },
            [this, &field, changed] { publish(this, field, {}, changed); }};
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
        list(m_recentItems, &CardLists::recentItemsChanged, [&] { return taken(lists.recent); }),
        list(m_pinnedItems, &CardLists::pinnedItemsChanged,
             [&] { return expanded ? m_notes.getPinnedNotes(contextId, pageLimit) : none; }),
        list(m_openTasks, &CardLists::openTasksChanged,
             [&] { return expanded ? m_notes.getOpenTasks(contextId, pageLimit) : none; }),
        list(m_recentTaskItems, &CardLists::recentTaskItemsChanged, [&] { return taken(lists.tasks); }),
        list(m_linkItems, &CardLists::linkItemsChanged, [&] { return taken(lists.links); }),
        list(m_allItems, &CardLists::allItemsChanged,
             [&] { return expanded ? m_notes.getAllNotesForContext(contextId, pageLimit) : none; }),
        {[&] { setMediaItems(taken(lists.media)); }, [&] { setMediaItems({}); }},
        {[&] {
             if (expanded && !query.isEmpty())
                 publish(this, m_searchResults, m_notes.searchNotes(contextId, query), &CardLists::searchResultsChanged);
         },
         [&] { publish(this, m_searchResults, {}, &CardLists::searchResultsChanged); }},
    };

    for (std::size_t step = 0; step < steps.size(); ++step) {
        try {
            steps[step].first();
        } catch (const std::exception &error) {
            if (m_loadedContextId != contextId) {
                for (std::size_t unread = step; unread < steps.size(); ++unread)
                    steps[unread].second();
            }
            m_errorLine.setMessage(CardErrorLine::storageMessageFor(error));
            m_errorLine.setListsUnreadable(true);
            cardLog(QStringLiteral("load items failed error=") + errorText(error), TallowMarkDiagnosticsLevel::error);
            if (storeProblemOf(error) == StoreProblem::busy)
                emit storeBusy();
            return;
        }
    }
    m_loadedContextId = contextId;
    m_errorLine.setMessage(m_errorLine.readOnlyStoreMessage());
    m_errorLine.setListsUnreadable(false);
    cardLog(QStringLiteral("loaded recent count=") + QString::number(m_recentItems.size())
            + QStringLiteral(" contextId=") + contextId);
    if (adjustQuickCardFrame)
        m_window.resizeQuickCardToContentIfNeeded(true);
}

void CardLists::extendPages()
{
    m_expandedItemLimit *= 2;
    cardLog(QStringLiteral("expanded lists extended limit=") + QString::number(m_expandedItemLimit));
}

// The media items with the attachment of each and the quick card's first rows of them.
void CardLists::setMediaItems(MediaItemList media)
{
    AttachmentsByNoteID attachments;
    NoteList recentMedia;
    for (const MediaItem &item : media) {
        attachments.insert(item.note.id, item.attachment);
        if (std::ssize(recentMedia) < quickCardRowLimit)
            recentMedia.push_back(item.note);
    }
    publish(this, m_mediaItems, std::move(media), &CardLists::mediaItemsChanged);
    publish(this, m_mediaAttachmentsByNoteID, std::move(attachments), &CardLists::mediaAttachmentsByNoteIDChanged);
    publish(this, m_recentMediaItems, std::move(recentMedia), &CardLists::recentMediaItemsChanged);
}

void CardLists::clear()
{
    for (auto [list, changed] :
         {std::pair{&m_recentItems, &CardLists::recentItemsChanged},
          std::pair{&m_recentTaskItems, &CardLists::recentTaskItemsChanged},
          std::pair{&m_pinnedItems, &CardLists::pinnedItemsChanged}, std::pair{&m_openTasks, &CardLists::openTasksChanged},
          std::pair{&m_linkItems, &CardLists::linkItemsChanged}, std::pair{&m_allItems, &CardLists::allItemsChanged},
          std::pair{&m_searchResults, &CardLists::searchResultsChanged}})
        publish(this, *list, {}, changed);
    setMediaItems({});
    m_loadedContextId.reset();
    m_selection.clear();
    m_window.resizeQuickCardToContentIfNeeded(true);
}

NoteList CardLists::quickCardRows(QuickCardTab tab) const
{
    return firstRows(rowsOf(*this, tab), quickCardRowLimit);
}

qsizetype CardLists::quickCardRowCount(QuickCardTab tab) const
{
    return std::min<qsizetype>(std::ssize(rowsOf(*this, tab)), quickCardRowLimit);
}

std::optional<NoteRecord> CardLists::listedItem(const QString &itemId, QuickCardTab tab) const
{
    const auto find = [&itemId](const NoteList &items) -> std::optional<NoteRecord> {
        const auto found =
            std::find_if(items.begin(), items.end(), [&itemId](const NoteRecord &item) { return item.id == itemId; });
        return found == items.end() ? std::nullopt : std::optional<NoteRecord>(*found);
    };
    std::optional<NoteRecord> item = find(m_allItems);
    if (!item)
        item = find(m_recentItems);
    if (!item)
        item = find(quickCardRows(tab));
    return item;
}

void CardLists::showWholeItem(const NoteRecord &whole)
{
    const auto replaced = [&whole](NoteList items) {
        for (NoteRecord &item : items) {
            if (item.id == whole.id)
                item = whole;
        }
        return items;
    };
    for (auto [list, changed] :
         {std::pair{&m_recentItems, &CardLists::recentItemsChanged},
          std::pair{&m_recentTaskItems, &CardLists::recentTaskItemsChanged},
          std::pair{&m_recentMediaItems, &CardLists::recentMediaItemsChanged},
          std::pair{&m_pinnedItems, &CardLists::pinnedItemsChanged}, std::pair{&m_openTasks, &CardLists::openTasksChanged},
          std::pair{&m_linkItems, &CardLists::linkItemsChanged}, std::pair{&m_allItems, &CardLists::allItemsChanged},
          std::pair{&m_searchResults, &CardLists::searchResultsChanged}})
        publish(this, *list, replaced(*list), changed);
    MediaItemList media = m_mediaItems;
    for (MediaItem &item : media) {
        if (item.note.id == whole.id)
            item.note = whole;
    }
    publish(this, m_mediaItems, std::move(media), &CardLists::mediaItemsChanged);
}

NoteList CardLists::expandedRecentNoteItems() const
{
    NoteList items;
    std::copy_if(m_allItems.begin(), m_allItems.end(), std::back_inserter(items), [](const NoteRecord &item) {
        return !item.pinned && (item.type == NoteType::note || (item.type == NoteType::task && item.completed));
    });
    return items;
}

void CardLists::setSearchQuery(const QString &query)
{
    publish(this, m_searchQuery, query, &CardLists::searchQueryChanged);
}

bool CardLists::isSearching() const
{
    return !m_searchQuery.trimmed().isEmpty();
}

void CardLists::search(const std::optional<QString> &contextId)
{
    const QString query = m_searchQuery.trimmed();
    if (query.isEmpty() || !contextId) {
        publish(this, m_searchResults, {}, &CardLists::searchResultsChanged);
        return;
    }
    try {
        // The text reaches the store only as a bound parameter.
        publish(this, m_searchResults, m_notes.searchNotes(*contextId, query), &CardLists::searchResultsChanged);
    } catch (const std::exception &error) {
        m_errorLine.setMessage(CardErrorLine::storageMessageFor(error));
        // Every keystroke searches: the card's line says the failure, the log only a debug line with
        // the query's start.
        cardLog(QStringLiteral("search failed query=") + TallowMarkDiagnostics::outside(shortenedQuery(query))
                + QStringLiteral(" length=") + QString::number(query.size()) + QStringLiteral(" error=")
                + errorText(error));
    }
}

} // namespace tallowmark
