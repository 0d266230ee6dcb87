#include "overlay/OverlayWindowController.h"

#include "overlay/OverlayContextSource.h"
#include "overlay/card/CardSupport.h"

#include <chrono>

namespace tallowmark {

OverlayWindowController::OverlayWindowController(Services services, Callbacks callbacks, QObject *parent)
    : QObject(parent)
    , m_callbacks(std::move(callbacks))
    , m_parts(services, m_callbacks, panelCallbacks())
{
    forwardChanges();
    connect(&m_parts.window, &CardWindow::keyboardRequestAnswered, &m_parts.storedContext,
            &StoredContext::writePendingOpening);
    connect(&m_parts.errorLine, &CardErrorLine::storeRecovered, this, [this](const QString &report) {
        if (m_parts.window.presentationState() != OverlayPresentationState::closed)
            m_parts.storedContext.prepareForLockedContext();
        m_parts.statusLine.show(report, CardStatusLine::successColor());
    });

    // Each published value is handled in a main-thread turn of its own, after the current work, and
    // dropped when the controller is gone.
    const auto deliver = [this](const ResolvedContext &context) {
        QMetaObject::invokeMethod(
            this, [this, context] { m_parts.lock.follow(context, m_parts.window.isOpen()); }, Qt::QueuedConnection);
    };
    OverlayContextSource &source = services.contextSource;
    connect(&source, &OverlayContextSource::currentContextChanged, this,
            [&source, deliver] { deliver(source.currentContext()); });
    deliver(m_parts.lock.live());
}

OverlayWindowController::~OverlayWindowController() = default;

// Every change of a part's published value is the controller's signal of that value.
void OverlayWindowController::forwardChanges()
{
    using Controller = OverlayWindowController;
    const CardParts &p = m_parts;
    connect(&p.window, &CardWindow::modeChanged, this, &Controller::modeChanged);
    connect(&p.window, &CardWindow::presentationStateChanged, this, &Controller::presentationStateChanged);
    connect(&p.window, &CardWindow::inputFocusRequestChanged, this, &Controller::inputFocusRequestChanged);
    connect(&p.window, &CardWindow::searchFocusRequestChanged, this, &Controller::searchFocusRequestChanged);
    connect(&p.statusLine, &CardStatusLine::messageChanged, this, &Controller::saveStatusMessageChanged);
    connect(&p.statusLine, &CardStatusLine::colorChanged, this, &Controller::saveStatusColorChanged);
    connect(&p.errorLine, &CardErrorLine::messageChanged, this, &Controller::storageErrorMessageChanged);
    connect(&p.errorLine, &CardErrorLine::listsUnreadableChanged, this, &Controller::listsUnreadableChanged);
    connect(&p.errorLine, &CardErrorLine::offersStoreRecoveryChanged, this, &Controller::offersStoreRecoveryChanged);
    connect(&p.lock, &ContextLock::lockedChanged, this, &Controller::lockedOverlayContextChanged);
    connect(&p.lock, &ContextLock::liveChanged, this, &Controller::currentLiveContextChanged);
    connect(&p.lock, &ContextLock::differsFromLiveChanged, this, &Controller::currentContextDiffersFromLockChanged);
    connect(&p.lock, &ContextLock::layersChanged, this, &Controller::availableContextLayersChanged);
    connect(&p.lock, &ContextLock::frontmostNoticeChanged, this, &Controller::frontmostNoticeChanged);
    connect(&p.selection, &CardSelection::selectedItemIDChanged, this, &Controller::selectedItemIDChanged);
    connect(&p.selection, &CardSelection::inlineEditingItemIDChanged, this, &Controller::activeInlineEditingItemIDChanged);
    connect(&p.selection, &CardSelection::previewedMediaNoteIDChanged, this, &Controller::previewedMediaNoteIDChanged);
    connect(&p.draft, &ComposerDraft::textChanged, this, &Controller::draftNoteChanged);
    connect(&p.draft, &ComposerDraft::tabChanged, this, &Controller::quickCardTabChanged);
    connect(&p.draft, &ComposerDraft::pendingMediaChanged, this, &Controller::pendingMediaChanged);
    for (auto [changed, forwarded] :
         {std::pair{&CardLists::recentItemsChanged, &Controller::recentItemsChanged},
          std::pair{&CardLists::recentTaskItemsChanged, &Controller::recentTaskItemsChanged},
          std::pair{&CardLists::recentMediaItemsChanged, &Controller::recentMediaItemsChanged},
          std::pair{&CardLists::pinnedItemsChanged, &Controller::pinnedItemsChanged},
          std::pair{&CardLists::openTasksChanged, &Controller::openTasksChanged},
          std::pair{&CardLists::linkItemsChanged, &Controller::linkItemsChanged},
          std::pair{&CardLists::allItemsChanged, &Controller::allItemsChanged},
          std::pair{&CardLists::mediaItemsChanged, &Controller::mediaItemsChanged},
          std::pair{&CardLists::mediaAttachmentsByNoteIDChanged, &Controller::mediaAttachmentsByNoteIDChanged},
          std::pair{&CardLists::searchResultsChanged, &Controller::searchResultsChanged},
          std::pair{&CardLists::searchQueryChanged, &Controller::searchQueryChanged}})
        connect(&p.lists, changed, this, forwarded);
}

OverlayPanelCallbacks OverlayWindowController::panelCallbacks()
{
    OverlayPanelCallbacks callbacks;
    callbacks.onEscapePressed = [this] { handleEscapeFromView(); };
    callbacks.onToggleExpansionPressed = [this] { toggleExpandedMode(); };
    callbacks.onFocusSearchPressed = [this] { focusSearchFromView(); };
    callbacks.onFocusInputPressed = [this] { requestInputFocus(); };
    callbacks.onOpenDashboardPressed = [this] {
        if (m_callbacks.onOpenDashboard)
            m_callbacks.onOpenDashboard();
    };
    callbacks.onArchiveSelectedPressed = [this] { m_parts.itemActions.archiveSelected(); };
    callbacks.onPasteProblem = [this](const QString &sentence) {
        cardLog(QStringLiteral("paste found nothing: ") + sentence);
        m_parts.statusLine.show(sentence, CardStatusLine::hintColor());
    };
    // A card held in place under the pointer goes back to its corner once the pointer has left.
    callbacks.onPointerLeft = [this] { resizeQuickCardToContentIfNeeded(true); };
    return callbacks;
}

// --- Opening, hiding, Escape ---

bool OverlayWindowController::openOverlay(const std::optional<ResolvedContext> &lockedContext,
                                          const std::optional<ResolvedContext> &liveContext,
                                          OverlayTriggerSource triggerSource, HotCorner preferredCorner,
                                          std::optional<HotCorner> triggeredBy,
                                          const std::optional<ScreenGeometry> &screen, quint32 userTime)
{
    CardWindow &window = m_parts.window;
    ContextLock &lock = m_parts.lock;
    if (window.presentationState() != OverlayPresentationState::closed) {
        cardLog(QStringLiteral("overlay open ignored; already ") + rawValue(window.presentationState()));
        return false;
    }
    std::optional<ResolvedContext> chosen = lock.lockable(lockedContext);
    if (!chosen)
        chosen = lock.lockable(liveContext);
    if (!chosen)
        chosen = lock.fallback();
    if (!chosen) {
        cardLog(QStringLiteral("overlay open aborted; no valid target context source=") + rawValue(triggerSource));
        return false;
    }
    const std::optional<ScreenGeometry> targetScreen = screen ? screen : window.activeScreen();
    if (!targetScreen) {
        cardLog(QStringLiteral("overlay open aborted; no screen attached source=") + rawValue(triggerSource));
        return false;
    }

    window.makePanelIfNeeded();
    const ResolvedContext live = lock.followable(liveContext).value_or(*chosen);

    window.setPresentationState(OverlayPresentationState::opening);
    window.setMode(OverlayMode::quickCard);
    m_parts.draft.setTab(QuickCardTab::notes);
    window.aim(triggerSource, preferredCorner, *targetScreen);
    lock.setLive(live);

    lock.lock(*chosen);
    lock.recomputeLayers();
    m_parts.storedContext.prepareForLockedContext();
    m_parts.draft.offerKeptDraft();

    window.requestInputFocus();
    window.presentQuickCard(*targetScreen, triggeredBy, userTime);

    window.setPresentationState(OverlayPresentationState::openQuickCard);
    cardLog(QStringLiteral("opened mode=quickCard trigger=") + rawValue(triggerSource) + QStringLiteral(" lockedContext=")
            + (lock.locked() ? lock.locked()->contextKey : QString()) + QStringLiteral(" liveContext=")
            + lock.live().contextKey);
    return true;
}

void OverlayWindowController::hideOverlay()
{
    CardWindow &window = m_parts.window;
    const bool panelShown = window.isPanelShown();
    const OverlayPresentationState state = window.presentationState();
    if (state == OverlayPresentationState::closed && !panelShown)
        return;
    const bool hidesShownOverlay = panelShown || state == OverlayPresentationState::opening
        || state == OverlayPresentationState::openQuickCard || state == OverlayPresentationState::openExpanded;

    // The opening's writes belong to it even when the card closes before they were made.
    m_parts.storedContext.writePendingOpening();
    window.beginClosing();
    m_parts.mediaPreview.close(false);
    window.orderOut();
    clearLockedOverlayContext();
    window.setPresentationState(OverlayPresentationState::closed);
    cardLog(QStringLiteral("closed"));
    if (hidesShownOverlay && m_callbacks.onDidHide)
        m_callbacks.onDidHide();
}

void OverlayWindowController::clearLockedOverlayContext()
{
    ContextLock &lock = m_parts.lock;
    if (!lock.locked()) {
        lock.setDiffersFromLive(false);
        lock.forgetLoggedLiveKey();
        lock.clearLayers();
        return;
    }
    cardLog(QStringLiteral("locked context cleared on close; lockedContext=") + lock.locked()->contextKey
            + QStringLiteral(" title=") + lock.locked()->displayTitle);
    m_parts.draft.keepFailedDraft();
    lock.unlock();
    m_parts.storedContext.forget();
    m_parts.errorLine.setMessage(std::nullopt);
    m_parts.errorLine.setListsUnreadable(false);
    m_parts.statusLine.clear();
    lock.clearLayers();
    m_parts.lists.clear();
    m_parts.draft.clear();
    m_parts.draft.setPendingMedia(std::nullopt);
}

void OverlayWindowController::handleEscapeFromView()
{
    CardSelection &selection = m_parts.selection;
    if (selection.previewedMediaNoteID()) {
        selection.preview(std::nullopt);
    } else if (m_parts.draft.pendingMedia()) {
        m_parts.draft.setPendingMedia(std::nullopt);
        resizeQuickCardToContentIfNeeded(true);
    } else if (selection.inlineEditingItemID()) {
        selection.editInline(std::nullopt);
    } else {
        hideOverlay();
    }
}

bool OverlayWindowController::containsTallowMarkOwnedWindow(const QPointF &point) const
{
    return m_parts.window.holds(point) || m_parts.mediaPreview.holds(point);
}

bool OverlayWindowController::keepUnsavedWorkForQuit()
{
    const bool storeDone = m_parts.storedContext.worker().waitForDone(std::chrono::milliseconds(0));
    if (!storeDone && m_parts.lock.locked() && m_parts.draft.holdsWork()) {
        cardLog(QStringLiteral("quitting while the store is busy; the draft is kept"));
        m_parts.draft.markUnsaved();
    }
    return storeDone;
}

// --- The two faces ---

void OverlayWindowController::transition(OverlayMode target)
{
    CardWindow &window = m_parts.window;
    if (window.presentationState() == OverlayPresentationState::closed)
        return;
    m_parts.mediaPreview.close(false);
    window.makePanelIfNeeded();
    const std::optional<ScreenGeometry> screen = window.cardScreen();
    if (!screen)
        return;
    if (target == OverlayMode::expandedContext && window.mode() != target)
        m_parts.lists.resetPages();
    window.enterFace(target, *screen);
    m_parts.storedContext.reloadLists(false);
    window.placeFace(target, *screen);
}

void OverlayWindowController::toggleExpandedMode()
{
    transition(mode() == OverlayMode::quickCard ? OverlayMode::expandedContext : OverlayMode::quickCard);
}

void OverlayWindowController::focusSearchFromView()
{
    if (mode() == OverlayMode::quickCard)
        transition(OverlayMode::expandedContext);
    m_parts.window.requestSearchFocus();
}

void OverlayWindowController::openMediaInExpandedFromView(const NoteRecord &item)
{
    if (item.type != NoteType::media)
        return;
    m_parts.mediaPreview.close(false);
    m_parts.selection.select(item.id);
    m_parts.draft.setTab(QuickCardTab::media);
    m_parts.selection.preview(std::nullopt);
    transition(OverlayMode::expandedContext);
}

void OverlayWindowController::loadMoreExpandedItemsFromView()
{
    if (mode() != OverlayMode::expandedContext)
        return;
    m_parts.lists.extendPages();
    m_parts.storedContext.reloadLists(false);
}

void OverlayWindowController::setSearchQuery(const QString &query)
{
    m_parts.lists.setSearchQuery(query);
    const std::optional<ContextRecord> &row = m_parts.storedContext.row();
    m_parts.lists.search(row ? std::optional(row->id) : std::nullopt);
}

} // namespace tallowmark

#include "moc_OverlayWindowController.cpp"
