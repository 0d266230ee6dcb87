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

namespace {

// The placeholder stands for "no real context" and is never locked or followed.
bool isPlaceholder(const ResolvedContext &context)
{
    return context.contextKey == ResolvedContext::placeholder().contextKey;
}

} // namespace

// The desktop's green as the card draws it (the views' systemGreen), at 85 %.
QColor OverlayWindowController::successStatusColor()
{
    QColor green(48, 209, 88);
    green.setAlphaF(0.85f);
    return green;
}

// The views' secondary text (white at 56 %) at 88 %.
QColor OverlayWindowController::hintStatusColor()
{
    QColor secondary(Qt::white);
    secondary.setAlphaF(0.56f * 0.88f);
    return secondary;
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

QString OverlayWindowController::storageMessageFor(const std::exception &error)
{
    return storeProblemSentence(storeProblemOf(error)).value_or(storageUnavailableMessage);
}

QString OverlayWindowController::saveFailureMessage(const QString &failed, const std::exception &error)
{
    return failureSentence(translated("QuickCard", failed), error);
}

QString liveContextSignature(const ResolvedContext &context)
{
    return rawValue(context.contextType) + QLatin1Char('|') + context.contextKey + QLatin1Char('|')
        + context.displayTitle;
}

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
    , m_currentLiveContext(services.contextSource.currentContext())
    , m_keptDraftFile(services.mediaStorageService.fileManager(), services.keptDraftsFallbackFolder)
{
    // The line's time is counted in short steps, a stalled step counting as at most two: time the
    // window could not draw (a stall of the machine, say) never eats into the time it is read.
    m_saveStatusTimer.setInterval(saveStatusStep);
    connect(&m_saveStatusTimer, &QTimer::timeout, this, [this] {
        m_saveStatusShownFor += std::min(std::chrono::milliseconds(m_saveStatusStepClock.restart()), 2 * saveStatusStep);
        if (m_saveStatusShownFor < saveStatusDuration)
            return;
        m_saveStatusTimer.stop();
        publish(m_saveStatusMessage, {}, &OverlayWindowController::saveStatusMessageChanged);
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
            this, [this, context] { handleActiveContextChangeWhileVisible(context); }, Qt::QueuedConnection);
    };
    connect(&m_contextSource, &OverlayContextSource::currentContextChanged, this,
            [this, deliver] { deliver(m_contextSource.currentContext()); });
    deliver(m_currentLiveContext);
}

OverlayWindowController::~OverlayWindowController() = default;

void OverlayWindowController::log(const QString &message, TallowMarkDiagnosticsLevel level) const
{
    TallowMarkDiagnostics::log(message, QStringLiteral("[TallowMarkOverlay]"), m_logger, level);
}

// --- Context rules ---

bool OverlayWindowController::isAcceptable(const ResolvedContext &context) const
{
    return !m_contextSource.isTallowMarkApp(context.activeApp) && !isPlaceholder(context);
}

std::optional<ResolvedContext> OverlayWindowController::overlayFallbackContext()
{
    if (const auto lastReal = m_contextSource.lastRealResolvedContext(); lastReal && isAcceptable(*lastReal))
        return lastReal;
    ResolvedContext lastApp = m_contextSource.contextForLastNonTallowMarkActiveApp();
    if (!isAcceptable(lastApp))
        return std::nullopt;
    return lastApp;
}

std::optional<ResolvedContext> OverlayWindowController::sanitizedLockedContext(
    const std::optional<ResolvedContext> &context)
{
    if (!context)
        return std::nullopt;
    if (isAcceptable(*context))
        return context;
    log(QStringLiteral("warning: attempted to use ignored context=") + TallowMarkDiagnostics::outside(context->contextKey)
        + QStringLiteral("; falling back to last real context"), TallowMarkDiagnosticsLevel::warning);
    return overlayFallbackContext();
}

std::optional<ResolvedContext> OverlayWindowController::sanitizedLiveContext(
    const std::optional<ResolvedContext> &context)
{
    if (!context)
        return std::nullopt;
    if (isAcceptable(*context))
        return context;
    return overlayFallbackContext();
}

const ResolvedContext &OverlayWindowController::visibleOverlayContext() const
{
    return m_lockedOverlayContext ? *m_lockedOverlayContext : m_currentLiveContext;
}

void OverlayWindowController::lockOverlayContext(const ResolvedContext &context)
{
    const auto cleaned = sanitizedLockedContext(context);
    if (!cleaned) {
        log(QStringLiteral("warning: attempted to lock ignored overlay context"), TallowMarkDiagnosticsLevel::warning);
        return;
    }
    setLockedOverlayContext(cleaned);
    const bool differs = m_currentLiveContext.contextKey != cleaned->contextKey;
    setCurrentContextDiffersFromLock(differs);
    m_lastLoggedSwitchVisibilityState = differs;
    m_lastLoggedContextKeyWhileLocked.reset();
    log(QStringLiteral("locked context on open; lockedContext=") + cleaned->contextKey + QStringLiteral(" title=")
        + cleaned->displayTitle);
}

// --- Opening ---

bool OverlayWindowController::openOverlay(const std::optional<ResolvedContext> &lockedContext,
                                          const std::optional<ResolvedContext> &liveContext,
                                          OverlayTriggerSource triggerSource, HotCorner preferredCorner,
                                          std::optional<HotCorner> triggeredBy,
                                          const std::optional<ScreenGeometry> &screen, quint32 userTime)
{
    if (m_presentationState != OverlayPresentationState::closed) {
        log(QStringLiteral("overlay open ignored; already ") + rawValue(m_presentationState));
        return false;
    }
    std::optional<ResolvedContext> chosen = sanitizedLockedContext(lockedContext);
    if (!chosen)
        chosen = sanitizedLockedContext(liveContext);
    if (!chosen)
        chosen = overlayFallbackContext();
    if (!chosen) {
        log(QStringLiteral("overlay open aborted; no valid target context source=") + rawValue(triggerSource));
        return false;
    }
    const std::optional<ScreenGeometry> targetScreen = screen ? screen : ScreenLocator::activeScreen(m_pointerAndScreens);
    if (!targetScreen) {
        log(QStringLiteral("overlay open aborted; no screen attached source=") + rawValue(triggerSource));
        return false;
    }

    PanelSurface &panel = makePanelIfNeeded();
    const ResolvedContext live = sanitizedLiveContext(liveContext).value_or(*chosen);

    setPresentationState(OverlayPresentationState::opening);
    setMode(OverlayMode::quickCard);
    setQuickCardTab(QuickCardTab::notes);
    m_preferredOverlayCorner = preferredCorner;
    m_overlayTriggerSource = triggerSource;
    m_quickCardScreen = targetScreen;
    setCurrentLiveContext(live);

    lockOverlayContext(*chosen);
    recomputeAvailableLayers();
    prepareStorageForLockedContext();
    offerKeptDraft();

    requestInputFocus();

    const OverlayPlacement placement =
        overlayPlacement(OverlayMode::quickCard, *targetScreen, triggerSource, preferredCorner, triggeredBy);
    m_quickCardPlacementCorner = placement.placementCorner;
    panel.setFrame(placement.finalFrame);
    panel.layoutContent();

    panel.setLevel(PanelLevel::floating);
    presentPanelAsKey(*targetScreen, userTime);

    setPresentationState(OverlayPresentationState::openQuickCard);
    log(QStringLiteral("opened mode=quickCard trigger=") + rawValue(triggerSource) + QStringLiteral(" lockedContext=")
        + (m_lockedOverlayContext ? m_lockedOverlayContext->contextKey : QString()) + QStringLiteral(" liveContext=")
        + m_currentLiveContext.contextKey);
    return true;
}

void OverlayWindowController::presentPanelAsKey(const ScreenGeometry &screen, quint32 userTime)
{
    PanelSurface *panel = m_panel.get();
    // Ordered front by the request itself, once: each raise and level asked again is another round
    // of the window manager's restacking and state changes.
    // The window manager answers a keyboard request later; the second request for the composer's
    // focus follows the answer, so it lands in a window that holds the keyboard.
    panel->makeKeyAndOrderFront(userTime, [this, panel, screen, userTime](bool isKey) {
        if (panel != m_panel.get() || !panel->isShown())
            return;
        if (!isKey) {
            panel->setLevel(PanelLevel::status);
            log(QStringLiteral("panel did not become key; raised panelLevel=")
                + QString::number(static_cast<int>(PanelLevel::status)));
            panel->makeKeyAndOrderFront(userTime);
            logOverlayPresentation(screen);
        }
        QMetaObject::invokeMethod(
            this,
            [this, panel] {
                if (panel == m_panel.get() && panel->isShown())
                    requestInputFocus();
                // The card is up and holds the keyboard: now the opening may wait for the disk.
                writePendingContextOpening();
            },
            Qt::QueuedConnection);
    });
    logOverlayPresentation(screen);
}

void OverlayWindowController::logOverlayPresentation(const ScreenGeometry &screen)
{
    // A verbose line, dropped unless developer mode is on: its frames are written out only then.
    if (!TallowMarkDiagnostics::isVerboseLoggingEnabled())
        return;
    using OverlayPlacementService::rectText;
    using TallowMarkDiagnostics::boolText;
    log(QStringLiteral("mode=") + rawValue(m_mode) + QStringLiteral(" screenFrame=") + rectText(screen.frame.toRect())
        + QStringLiteral(" panelLevel=") + QString::number(static_cast<int>(m_panel->level()))
        + QStringLiteral(" visible=") + boolText(m_panel->isShown()) + QStringLiteral(" key=")
        + boolText(m_panel->isKey()) + QStringLiteral(" panelFrame=") + rectText(m_panel->frame()));
}

PanelSurface &OverlayWindowController::makePanelIfNeeded()
{
    if (m_panel)
        return *m_panel;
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
    m_panel = m_panelFactory.makeOverlayPanel(std::move(callbacks));
    m_panel->setFrame(QRect(0, 0, OverlayPlacementService::quickCardWidth, 292));
    m_panel->setLevel(PanelLevel::floating);
    // X11 has neither window levels nor spaces: both levels keep the panel above other windows, and
    // "all spaces" (collection behaviour 265) becomes sticky on every desktop.
    log(QStringLiteral("panel created panelLevel=3 fallbackPanelLevel=25 collectionBehavior=265 "
                       "(above other windows, sticky on every desktop)"));
    return *m_panel;
}

// --- Hiding ---

void OverlayWindowController::hideOverlay()
{
    const bool panelShown = m_panel && m_panel->isShown();
    if (m_presentationState == OverlayPresentationState::closed && !panelShown)
        return;
    const bool hidesShownOverlay = panelShown || m_presentationState == OverlayPresentationState::opening
        || m_presentationState == OverlayPresentationState::openQuickCard
        || m_presentationState == OverlayPresentationState::openExpanded;

    // The opening's writes belong to it even when the card closes before they were made.
    writePendingContextOpening();
    setPresentationState(OverlayPresentationState::closing);
    ++m_cardSession;
    closeMediaPreviewPanel(false);
    if (m_panel)
        m_panel->orderOut();
    clearLockedOverlayContext();
    setPresentationState(OverlayPresentationState::closed);
    log(QStringLiteral("closed"));
    if (hidesShownOverlay && m_callbacks.onDidHide)
        m_callbacks.onDidHide();
}

void OverlayWindowController::clearLockedOverlayContext()
{
    if (!m_lockedOverlayContext) {
        setCurrentContextDiffersFromLock(false);
        m_lastLoggedContextKeyWhileLocked.reset();
        setAvailableContextLayers({});
        return;
    }
    log(QStringLiteral("locked context cleared on close; lockedContext=") + m_lockedOverlayContext->contextKey
        + QStringLiteral(" title=") + m_lockedOverlayContext->displayTitle);
    keepFailedDraft();
    setLockedOverlayContext(std::nullopt);
    setCurrentLiveContext(overlayFallbackContext().value_or(ResolvedContext::placeholder()));
    setCurrentContextDiffersFromLock(false);
    m_lastLoggedLiveContextSignature.reset();
    m_lastLoggedSwitchVisibilityState.reset();
    m_lastLoggedContextKeyWhileLocked.reset();
    m_databaseContext.reset();
    setStorageErrorMessage(std::nullopt);
    setListsUnreadable(false);
    m_saveStatusTimer.stop();
    publish(m_saveStatusMessage, {}, &OverlayWindowController::saveStatusMessageChanged);
    setAvailableContextLayers({});
    clearLoadedItems();
    clearDraft();
    setPendingMedia(std::nullopt);
}

void OverlayWindowController::handleEscapeFromView()
{
    if (m_previewedMediaNoteID) {
        setPreviewedMediaNoteID(std::nullopt);
    } else if (m_pendingMedia) {
        setPendingMedia(std::nullopt);
        resizeQuickCardToContentIfNeeded(true);
    } else if (m_activeInlineEditingItemID) {
        setActiveInlineEditingItemID(std::nullopt);
    } else {
        hideOverlay();
    }
}

bool OverlayWindowController::isShowingOrPresenting() const
{
    return m_presentationState != OverlayPresentationState::closed || (m_panel && m_panel->isShown());
}

bool OverlayWindowController::containsTallowMarkOwnedWindow(const QPointF &point) const
{
    const auto holds = [&point](const std::unique_ptr<PanelSurface> &panel) {
        return panel && panel->isShown() && ScreenLocator::contains(QRectF(panel->frame()), point);
    };
    return holds(m_panel) || holds(m_mediaPreviewPanel);
}

// --- Focus and status ---

void OverlayWindowController::requestInputFocus()
{
    ++m_inputFocusRequest;
    emit inputFocusRequestChanged();
}

void OverlayWindowController::focusSearchFromView()
{
    if (m_mode == OverlayMode::quickCard)
        transition(OverlayMode::expandedContext);
    ++m_searchFocusRequest;
    emit searchFocusRequestChanged();
}

void OverlayWindowController::showSaveStatus(const QString &message, const QColor &color)
{
    m_saveStatusTimer.stop();
    publish(m_saveStatusColor, color, &OverlayWindowController::saveStatusColorChanged);
    publish(m_saveStatusMessage, std::optional<QString>(message), &OverlayWindowController::saveStatusMessageChanged);
    m_saveStatusShownFor = std::chrono::milliseconds(0);
    m_saveStatusStepClock.start();
    m_saveStatusTimer.start();
}

// --- Published state ---

void OverlayWindowController::setMode(OverlayMode mode)
{
    publish(m_mode, mode, &OverlayWindowController::modeChanged);
}

void OverlayWindowController::setPresentationState(OverlayPresentationState state)
{
    publish(m_presentationState, state, &OverlayWindowController::presentationStateChanged);
}

void OverlayWindowController::setLockedOverlayContext(std::optional<ResolvedContext> context)
{
    publish(m_lockedOverlayContext, std::move(context), &OverlayWindowController::lockedOverlayContextChanged);
}

void OverlayWindowController::setCurrentLiveContext(ResolvedContext context)
{
    publish(m_currentLiveContext, std::move(context), &OverlayWindowController::currentLiveContextChanged);
}

void OverlayWindowController::setCurrentContextDiffersFromLock(bool differs)
{
    publish(m_currentContextDiffersFromLock, differs, &OverlayWindowController::currentContextDiffersFromLockChanged);
}

void OverlayWindowController::setAvailableContextLayers(ContextLayerList layers)
{
    publish(m_availableContextLayers, std::move(layers), &OverlayWindowController::availableContextLayersChanged);
}

void OverlayWindowController::setSelectedItemID(std::optional<QString> id)
{
    publish(m_selectedItemID, std::move(id), &OverlayWindowController::selectedItemIDChanged);
}

void OverlayWindowController::setActiveInlineEditingItemID(std::optional<QString> id)
{
    publish(m_activeInlineEditingItemID, std::move(id), &OverlayWindowController::activeInlineEditingItemIDChanged);
}

void OverlayWindowController::setPreviewedMediaNoteID(std::optional<QString> id)
{
    publish(m_previewedMediaNoteID, std::move(id), &OverlayWindowController::previewedMediaNoteIDChanged);
}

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

void OverlayWindowController::setStorageErrorMessage(std::optional<QString> message)
{
    publish(m_storageErrorMessage, std::move(message), &OverlayWindowController::storageErrorMessageChanged);
}

void OverlayWindowController::setListsUnreadable(bool unreadable)
{
    publish(m_listsUnreadable, unreadable, &OverlayWindowController::listsUnreadableChanged);
}

} // namespace tallowmark

#include "moc_OverlayWindowController.cpp"
