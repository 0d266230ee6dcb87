#include "overlay/OverlayWindowController.h"

#include "overlay/OverlayContextSource.h"
#include "overlay/OverlayPlacementService.h"
#include "overlay/ScreenLocator.h"
#include "store/MediaStorageService.h"
#include "store/StoreProblem.h"
#include "store/TallowMarkDiagnostics.h"
#include "views/Translated.h"

#include <algorithm>

namespace tallowmark {

OverlayWindowController::OverlayWindowController(Services services, Callbacks callbacks, QObject *parent)
    : QObject(parent)
    , m_contextRepository(services.contextRepository)
    , m_noteRepository(services.noteRepository)
    , m_attachmentRepository(services.attachmentRepository)
    , m_mediaStorageService(services.mediaStorageService)
    , m_linkMetadataService(services.linkMetadataService)
    , m_websiteIconService(services.websiteIconService)
    , m_pointerAndScreens(services.pointerAndScreens)
    , m_pasteboard(services.pasteboard)
    , m_workspace(services.workspace)
    , m_callbacks(std::move(callbacks))
    , m_window(services.panelFactory, services.pointerAndScreens, panelCallbacks(),
               [this] {
                   return CardWindow::QuickCardContent{m_lists.quickCardRowCount(m_draft.tab()),
                                                       m_draft.tab() == QuickCardTab::media,
                                                       m_draft.pendingMedia().has_value()};
               })
    , m_contextLock(services.contextSource)
    , m_lists(services.noteRepository, services.attachmentRepository, m_errorLine, m_selection, m_window)
    , m_draft(services.mediaStorageService.fileManager(), services.keptDraftsFallbackFolder, m_contextLock,
                 m_statusLine)
    , m_storedContext(services.contextRepository, services.projectRepository, m_contextLock, m_lists, m_errorLine,
                      m_window)
    , m_mediaPreview({services.panelFactory, services.mediaStorageService, services.pasteboard, services.workspace},
                     m_window, m_lists, m_selection, m_statusLine, m_callbacks.makeMediaPreviewContent)
    , m_pastedImages({services.noteRepository, services.attachmentRepository, services.mediaStorageService},
                     {m_draft, m_selection, m_errorLine, m_statusLine, m_window, m_storedContext, m_contextLock})
{
    connect(&m_window, &CardWindow::modeChanged, this, &OverlayWindowController::modeChanged);
    connect(&m_window, &CardWindow::presentationStateChanged, this, &OverlayWindowController::presentationStateChanged);
    connect(&m_window, &CardWindow::inputFocusRequestChanged, this, &OverlayWindowController::inputFocusRequestChanged);
    connect(&m_window, &CardWindow::searchFocusRequestChanged, this, &OverlayWindowController::searchFocusRequestChanged);
    connect(&m_window, &CardWindow::keyboardRequestAnswered, &m_storedContext, &StoredContext::writePendingOpening);
    connect(&m_statusLine, &CardStatusLine::messageChanged, this, &OverlayWindowController::saveStatusMessageChanged);
    connect(&m_statusLine, &CardStatusLine::colorChanged, this, &OverlayWindowController::saveStatusColorChanged);
    connect(&m_contextLock, &ContextLock::lockedChanged, this, &OverlayWindowController::lockedOverlayContextChanged);
    connect(&m_contextLock, &ContextLock::liveChanged, this, &OverlayWindowController::currentLiveContextChanged);
    connect(&m_contextLock, &ContextLock::differsFromLiveChanged, this,
            &OverlayWindowController::currentContextDiffersFromLockChanged);
    connect(&m_contextLock, &ContextLock::layersChanged, this, &OverlayWindowController::availableContextLayersChanged);
    connect(&m_contextLock, &ContextLock::frontmostNoticeChanged, this, &OverlayWindowController::frontmostNoticeChanged);
    connect(&m_selection, &CardSelection::selectedItemIDChanged, this, &OverlayWindowController::selectedItemIDChanged);
    connect(&m_selection, &CardSelection::inlineEditingItemIDChanged, this,
            &OverlayWindowController::activeInlineEditingItemIDChanged);
    connect(&m_selection, &CardSelection::previewedMediaNoteIDChanged, this,
            &OverlayWindowController::previewedMediaNoteIDChanged);
    connect(&m_errorLine, &CardErrorLine::messageChanged, this, &OverlayWindowController::storageErrorMessageChanged);
    connect(&m_errorLine, &CardErrorLine::listsUnreadableChanged, this, &OverlayWindowController::listsUnreadableChanged);
    connect(&m_errorLine, &CardErrorLine::offersStoreRecoveryChanged, this,
            &OverlayWindowController::offersStoreRecoveryChanged);
    connect(&m_errorLine, &CardErrorLine::storeRecovered, this, [this](const QString &report) {
        if (m_window.presentationState() != OverlayPresentationState::closed)
            m_storedContext.prepareForLockedContext();
        showSaveStatus(report, successStatusColor());
    });

    for (auto [changed, forwarded] :
         {std::pair{&CardLists::recentItemsChanged, &OverlayWindowController::recentItemsChanged},
          std::pair{&CardLists::recentTaskItemsChanged, &OverlayWindowController::recentTaskItemsChanged},
          std::pair{&CardLists::recentMediaItemsChanged, &OverlayWindowController::recentMediaItemsChanged},
          std::pair{&CardLists::pinnedItemsChanged, &OverlayWindowController::pinnedItemsChanged},
          std::pair{&CardLists::openTasksChanged, &OverlayWindowController::openTasksChanged},
          std::pair{&CardLists::linkItemsChanged, &OverlayWindowController::linkItemsChanged},
          std::pair{&CardLists::allItemsChanged, &OverlayWindowController::allItemsChanged},
          std::pair{&CardLists::mediaItemsChanged, &OverlayWindowController::mediaItemsChanged},
          std::pair{&CardLists::mediaAttachmentsByNoteIDChanged, &OverlayWindowController::mediaAttachmentsByNoteIDChanged},
          std::pair{&CardLists::searchResultsChanged, &OverlayWindowController::searchResultsChanged},
          std::pair{&CardLists::searchQueryChanged, &OverlayWindowController::searchQueryChanged}})
        connect(&m_lists, changed, this, forwarded);
    connect(&m_draft, &ComposerDraft::textChanged, this, &OverlayWindowController::draftNoteChanged);
    connect(&m_draft, &ComposerDraft::tabChanged, this, &OverlayWindowController::quickCardTabChanged);
    connect(&m_draft, &ComposerDraft::pendingMediaChanged, this, &OverlayWindowController::pendingMediaChanged);
    connect(&m_storedContext, &StoredContext::websiteContextStored, this,
            &OverlayWindowController::repairWebsiteContextIconIfNeeded);

    // Each published value is handled in a main-thread turn of its own, after the current work, and
    // dropped when the controller is gone.
    const auto deliver = [this](const ResolvedContext &context) {
        QMetaObject::invokeMethod(
            this,
            [this, context] {
                m_contextLock.follow(context, m_window.isOpen());
            },
            Qt::QueuedConnection);
    };
    OverlayContextSource &source = services.contextSource;
    connect(&source, &OverlayContextSource::currentContextChanged, this,
            [&source, deliver] { deliver(source.currentContext()); });
    deliver(m_contextLock.live());
}

OverlayWindowController::~OverlayWindowController() = default;

void OverlayWindowController::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkOverlay]"), m_logger, level);
}

// --- Context rules ---

// --- Opening ---

bool OverlayWindowController::openOverlay(const std::optional<ResolvedContext> &lockedContext,
                                          const std::optional<ResolvedContext> &liveContext,
                                          OverlayTriggerSource triggerSource, HotCorner preferredCorner,
                                          std::optional<HotCorner> triggeredBy,
                                          const std::optional<ScreenGeometry> &screen, quint32 userTime)
{
    if (m_window.presentationState() != OverlayPresentationState::closed) {
        log(QStringLiteral("overlay open ignored; already ") + rawValue(m_window.presentationState()));
        return false;
    }
    std::optional<ResolvedContext> chosen = m_contextLock.lockable(lockedContext);
    if (!chosen)
        chosen = m_contextLock.lockable(liveContext);
    if (!chosen)
        chosen = m_contextLock.fallback();
    if (!chosen) {
        log(QStringLiteral("overlay open aborted; no valid target context source=") + rawValue(triggerSource));
        return false;
    }
    const std::optional<ScreenGeometry> targetScreen = screen ? screen : ScreenLocator::activeScreen(m_pointerAndScreens);
    if (!targetScreen) {
        log(QStringLiteral("overlay open aborted; no screen attached source=") + rawValue(triggerSource));
        return false;
    }

    m_window.makePanelIfNeeded();
    const ResolvedContext live = m_contextLock.followable(liveContext).value_or(*chosen);

    m_window.setPresentationState(OverlayPresentationState::opening);
    m_window.setMode(OverlayMode::quickCard);
    m_draft.setTab(QuickCardTab::notes);
    m_window.aim(triggerSource, preferredCorner, *targetScreen);
    m_contextLock.setLive(live);

    m_contextLock.lock(*chosen);
    m_contextLock.recomputeLayers();
    m_storedContext.prepareForLockedContext();
    m_draft.offerKeptDraft();

    requestInputFocus();
    m_window.presentQuickCard(*targetScreen, triggeredBy, userTime);

    m_window.setPresentationState(OverlayPresentationState::openQuickCard);
    log(QStringLiteral("opened mode=quickCard trigger=") + rawValue(triggerSource) + QStringLiteral(" lockedContext=")
        + (m_contextLock.locked() ? m_contextLock.locked()->contextKey : QString()) + QStringLiteral(" liveContext=")
        + m_contextLock.live().contextKey);
    return true;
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
    callbacks.onArchiveSelectedPressed = [this] { archiveSelectedItemFromShortcut(); };
    callbacks.onPasteProblem = [this](const QString &sentence) {
        log(QStringLiteral("paste found nothing: ") + sentence);
        showSaveStatus(sentence, hintStatusColor());
    };
    // A card held in place under the pointer goes back to its corner once the pointer has left.
    callbacks.onPointerLeft = [this] { resizeQuickCardToContentIfNeeded(true); };
    return callbacks;
}

// --- Hiding ---

void OverlayWindowController::hideOverlay()
{
    const bool panelShown = m_window.isPanelShown();
    const OverlayPresentationState state = m_window.presentationState();
    if (state == OverlayPresentationState::closed && !panelShown)
        return;
    const bool hidesShownOverlay = panelShown || state == OverlayPresentationState::opening
        || state == OverlayPresentationState::openQuickCard || state == OverlayPresentationState::openExpanded;

    // The opening's writes belong to it even when the card closes before they were made.
    m_storedContext.writePendingOpening();
    m_window.beginClosing();
    m_mediaPreview.close(false);
    m_window.orderOut();
    clearLockedOverlayContext();
    m_window.setPresentationState(OverlayPresentationState::closed);
    log(QStringLiteral("closed"));
    if (hidesShownOverlay && m_callbacks.onDidHide)
        m_callbacks.onDidHide();
}

void OverlayWindowController::clearLockedOverlayContext()
{
    if (!m_contextLock.locked()) {
        m_contextLock.setDiffersFromLive(false);
        m_contextLock.forgetLoggedLiveKey();
        m_contextLock.clearLayers();
        return;
    }
    log(QStringLiteral("locked context cleared on close; lockedContext=") + m_contextLock.locked()->contextKey
        + QStringLiteral(" title=") + m_contextLock.locked()->displayTitle);
    m_draft.keepFailedDraft();
    m_contextLock.unlock();
    m_storedContext.forget();
    setStorageErrorMessage(std::nullopt);
    m_errorLine.setListsUnreadable(false);
    m_statusLine.clear();
    m_contextLock.clearLayers();
    m_lists.clear();
    m_draft.clear();
    m_draft.setPendingMedia(std::nullopt);
}

void OverlayWindowController::handleEscapeFromView()
{
    if (m_selection.previewedMediaNoteID()) {
        m_selection.preview(std::nullopt);
    } else if (m_draft.pendingMedia()) {
        m_draft.setPendingMedia(std::nullopt);
        resizeQuickCardToContentIfNeeded(true);
    } else if (m_selection.inlineEditingItemID()) {
        m_selection.editInline(std::nullopt);
    } else {
        hideOverlay();
    }
}

bool OverlayWindowController::containsTallowMarkOwnedWindow(const QPointF &point) const
{
    return m_window.holds(point) || m_mediaPreview.holds(point);
}

// --- Focus and status ---

void OverlayWindowController::focusSearchFromView()
{
    if (m_window.mode() == OverlayMode::quickCard)
        transition(OverlayMode::expandedContext);
    m_window.requestSearchFocus();
}

void OverlayWindowController::showSaveStatus(const QString &message, const QColor &color)
{
    m_statusLine.show(message, color);
}

// --- Published state ---

void OverlayWindowController::setSearchQuery(const QString &query)
{
    m_lists.setSearchQuery(query);
    m_lists.search(m_storedContext.row() ? std::optional(m_storedContext.row()->id) : std::nullopt);
}

void OverlayWindowController::setStoreRecovery(StoreRecoveryAction *action)
{
    m_errorLine.setStoreRecovery(action);
}

} // namespace tallowmark

#include "moc_OverlayWindowController.cpp"
