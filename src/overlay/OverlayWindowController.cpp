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
    , m_contextSource(services.contextSource)
    , m_contextRepository(services.contextRepository)
    , m_noteRepository(services.noteRepository)
    , m_attachmentRepository(services.attachmentRepository)
    , m_projectRepository(services.projectRepository)
    , m_mediaStorageService(services.mediaStorageService)
    , m_linkMetadataService(services.linkMetadataService)
    , m_websiteIconService(services.websiteIconService)
    , m_pointerAndScreens(services.pointerAndScreens)
    , m_panelFactory(services.panelFactory)
    , m_pasteboard(services.pasteboard)
    , m_workspace(services.workspace)
    , m_callbacks(std::move(callbacks))
    , m_window(services.panelFactory, services.pointerAndScreens, panelCallbacks(),
               [this] {
                   return CardWindow::QuickCardContent{std::ssize(quickCardRecentItems()),
                                                       m_quickCardTab == QuickCardTab::media, m_pendingMedia.has_value()};
               })
    , m_contextLock(services.contextSource)
    , m_keptDraftFile(services.mediaStorageService.fileManager(), services.keptDraftsFallbackFolder)
{
    connect(&m_window, &CardWindow::modeChanged, this, &OverlayWindowController::modeChanged);
    connect(&m_window, &CardWindow::presentationStateChanged, this, &OverlayWindowController::presentationStateChanged);
    connect(&m_window, &CardWindow::inputFocusRequestChanged, this, &OverlayWindowController::inputFocusRequestChanged);
    connect(&m_window, &CardWindow::searchFocusRequestChanged, this, &OverlayWindowController::searchFocusRequestChanged);
    connect(&m_window, &CardWindow::keyboardRequestAnswered, this, [this] { writePendingContextOpening(); });
    connect(&m_statusLine, &CardStatusLine::messageChanged, this, &OverlayWindowController::saveStatusMessageChanged);
    connect(&m_statusLine, &CardStatusLine::colorChanged, this, &OverlayWindowController::saveStatusColorChanged);
    connect(&m_contextLock, &ContextLock::lockedChanged, this, &OverlayWindowController::lockedOverlayContextChanged);
    connect(&m_contextLock, &ContextLock::liveChanged, this, &OverlayWindowController::currentLiveContextChanged);
    connect(&m_contextLock, &ContextLock::differsFromLiveChanged, this,
            &OverlayWindowController::currentContextDiffersFromLockChanged);
    connect(&m_contextLock, &ContextLock::layersChanged, this, &OverlayWindowController::availableContextLayersChanged);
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
            prepareStorageForLockedContext();
        showSaveStatus(report, successStatusColor());
    });

    // Drafts an earlier run could not save wait for their contexts' next opening.
    m_keptDrafts = m_keptDraftFile.read();
    m_persistedDrafts = m_keptDrafts;
    if (!m_keptDrafts.isEmpty())
        log(QStringLiteral("kept drafts read count=") + QString::number(m_keptDrafts.size()));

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
    connect(&m_contextSource, &OverlayContextSource::currentContextChanged, this,
            [this, deliver] { deliver(m_contextSource.currentContext()); });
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
    setQuickCardTab(QuickCardTab::notes);
    m_window.aim(triggerSource, preferredCorner, *targetScreen);
    m_contextLock.setLive(live);

    m_contextLock.lock(*chosen);
    m_contextLock.recomputeLayers();
    prepareStorageForLockedContext();
    offerKeptDraft();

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
    writePendingContextOpening();
    m_window.beginClosing();
    closeMediaPreviewPanel(false);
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
    keepFailedDraft();
    m_contextLock.unlock();
    m_databaseContext.reset();
    setStorageErrorMessage(std::nullopt);
    m_errorLine.setListsUnreadable(false);
    m_statusLine.clear();
    m_contextLock.clearLayers();
    clearLoadedItems();
    clearDraft();
    setPendingMedia(std::nullopt);
}

void OverlayWindowController::handleEscapeFromView()
{
    if (m_selection.previewedMediaNoteID()) {
        m_selection.preview(std::nullopt);
    } else if (m_pendingMedia) {
        setPendingMedia(std::nullopt);
        resizeQuickCardToContentIfNeeded(true);
    } else if (m_selection.inlineEditingItemID()) {
        m_selection.editInline(std::nullopt);
    } else {
        hideOverlay();
    }
}

bool OverlayWindowController::containsTallowMarkOwnedWindow(const QPointF &point) const
{
    return m_window.holds(point)
        || (m_mediaPreviewPanel && m_mediaPreviewPanel->isShown()
            && ScreenLocator::contains(QRectF(m_mediaPreviewPanel->frame()), point));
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
    publish(m_searchQuery, query, &OverlayWindowController::searchQueryChanged);
    searchCurrentContext();
}

void OverlayWindowController::setDraftNote(const QString &text)
{
    publish(m_draftNote, text, &OverlayWindowController::draftNoteChanged);
}

void OverlayWindowController::setQuickCardTab(QuickCardTab tab)
{
    publish(m_quickCardTab, tab, &OverlayWindowController::quickCardTabChanged);
}

void OverlayWindowController::setPendingMedia(std::optional<ClipboardImagePayload> payload)
{
    publish(m_pendingMedia, std::move(payload), &OverlayWindowController::pendingMediaChanged);
}

void OverlayWindowController::setFrontmostNotice(std::optional<QString> notice)
{
    publish(m_frontmostNotice, std::move(notice), &OverlayWindowController::frontmostNoticeChanged);
}

void OverlayWindowController::setStoreRecovery(StoreRecoveryAction *action)
{
    m_errorLine.setStoreRecovery(action);
}

} // namespace tallowmark

#include "moc_OverlayWindowController.cpp"
