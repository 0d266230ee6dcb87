#include "overlay/OverlayPanelRootView.h"

#include "overlay/PanelKeyMap.h"
#include "platform/FreedMemory.h"
#include "views/CardCrossFade.h"
#include "views/ExpandedSections.h"
#include "views/KeyboardNavigation.h"
#include "views/CardComposer.h"
#include "views/MediaPreviewPanelView.h"
#include "views/OverlayHostingContainerController.h"
#include "views/Painting.h"
#include "views/TextBlock.h"
#include "views/ViewEnvironment.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QShowEvent>

namespace tallowmark {

namespace {

template <typename List>
auto toQList(const List &items)
{
    return QList<typename List::value_type>(items.begin(), items.end());
}

Tint tintOf(const QColor &color)
{
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

// The inputs both cards take alike.
template <typename Props>
void fillSharedInputs(Props &props, const OverlayWindowController &c)
{
    const ResolvedContext &context = c.visibleOverlayContext();
    props.context = context;
    props.draftNote = c.draftNote();
    props.contextPillText = OverlayPanelRootView::contextPillText(context.contextType);
    props.savingContextTitle = context.displayTitle;
    props.canSwitchToCurrentContext = c.canSwitchToCurrentContext();
    if (props.canSwitchToCurrentContext)
        props.switchContext = c.currentLiveContext();
    props.placeholder = c.quickCardPlaceholder();
    props.inputFocusRequest = c.inputFocusRequest();
    props.storageErrorMessage = c.storageErrorMessage();
    props.offersStoreRecovery = c.offersStoreRecovery();
    props.listsUnreadable = c.listsUnreadable();
    props.pendingMedia = c.pendingMedia();
    props.mediaAttachmentsByNoteID = c.mediaAttachmentsByNoteID();
    props.hasMultipleContextLayers = c.availableContextLayers().size() > 1;
    props.alternateContextLayer = c.alternateContextLayer();
    props.contextLayerOptions = c.availableContextLayers();
}

} // namespace

OverlayPanelRootView::OverlayPanelRootView(OverlayWindowController &controller,
                                           std::function<bool()> isVerboseLoggingEnabled, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_isVerboseLoggingEnabled(std::move(isVerboseLoggingEnabled))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    KeyboardNavigation::install();
    m_quickCard = new QuickCardView(m_images, quickCardProps(), quickCardCallbacks(), this);
    m_searchFocusRequestAtStart = m_controller.searchFocusRequest();
    m_shownMode = OverlayMode::quickCard;

    // Every published property of the controller redraws the card; the long lists are converted
    // again only when one of them changed. Whether the panel is opening, shown or closing draws
    // nothing of the card: each opening would draw it once more after it is shown.
    const QMetaObject &meta = OverlayWindowController::staticMetaObject;
    const QMetaMethod redraw = metaObject()->method(metaObject()->indexOfMethod("scheduleRebuild()"));
    const QMetaMethod presentation = QMetaMethod::fromSignal(&OverlayWindowController::presentationStateChanged);
    const QMetaMethod focusRequest = QMetaMethod::fromSignal(&OverlayWindowController::inputFocusRequestChanged);
    for (int index = meta.propertyOffset(); index < meta.propertyCount(); ++index) {
        const QMetaProperty property = meta.property(index);
        if (property.hasNotifySignal() && property.notifySignal() != presentation && property.notifySignal() != focusRequest)
            connect(&m_controller, property.notifySignal(), this, redraw);
    }
    connect(&m_controller, &OverlayWindowController::inputFocusRequestChanged, this, &OverlayPanelRootView::serveFocusRequest);
    connect(&m_controller, &OverlayWindowController::presentationStateChanged, this, [this] {
        if (m_controller.presentationState() == OverlayPresentationState::closed)
            releaseWhileClosed();
        else
            m_giveBack.stop();
    });
    m_giveBack.setSingleShot(true);
    m_giveBack.setInterval(giveBackDelay);
    connect(&m_giveBack, &QTimer::timeout, this, [] { FreedMemory::giveBack(); });
    // The draft is shown at once: keys already on their way (typed right after Return) must land
    // in the emptied composer, not be appended to the saved text one turn before it is emptied.
    connect(&m_controller, &OverlayWindowController::draftNoteChanged, this, &OverlayPanelRootView::showDraftAtOnce);
    for (auto changed : {&OverlayWindowController::pinnedItemsChanged, &OverlayWindowController::openTasksChanged,
                         &OverlayWindowController::linkItemsChanged, &OverlayWindowController::allItemsChanged,
                         &OverlayWindowController::searchResultsChanged, &OverlayWindowController::mediaItemsChanged})
        connect(&m_controller, changed, this, [this] { m_listsStale = true; });
    placeCards();
}

OverlayPanelRootView::~OverlayPanelRootView() = default;

// Most showings never leave the quick card, and the first one must be quick. Once made, the card is
// kept: its search field remembers which search focus requests it has served, across showings.
ExpandedContextView &OverlayPanelRootView::expandedView()
{
    if (!m_expanded) {
        ExpandedContextView::Props props = expandedProps();
        props.searchFocusRequest = m_searchFocusRequestAtStart;
        m_expanded = new ExpandedContextView(m_images, m_previews, std::move(props), expandedCallbacks(), this);
        m_expanded->hide();
    }
    return *m_expanded;
}

// --- Following the controller ---

// Each opening of another size, each thumbnail shown and each image previewed adds to what the card
// keeps; a closed card keeps only what its next opening most likely draws again.
void OverlayPanelRootView::releaseWhileClosed()
{
    m_previews.keepAtMost(0);
    m_images.keepAtMost(closedCardImageBytes);
    Painting::keepOnlyRecent(closedCardPaintedBytes);
    TextBlock::keepOnlyRecentShapes(closedCardShapedLines);
    m_giveBack.start();
}

void OverlayPanelRootView::showDraftAtOnce()
{
    CardComposer &composer = m_shownMode == OverlayMode::expandedContext ? *expandedView().cardComposer()
                                                                          : *m_quickCard->cardComposer();
    CardComposer::Props props = composer.props();
    props.draftNote = m_controller.draftNote();
    composer.apply(props);
}

// A shown card hands its composer the keyboard without being drawn again (the request that follows
// the window manager's answer at each opening); a hidden one serves it when it is shown.
void OverlayPanelRootView::serveFocusRequest()
{
    if (!isVisible() || m_rebuildPending || m_controller.mode() != m_shownMode) {
        scheduleRebuild();
        return;
    }
    CardComposer &composer = m_shownMode == OverlayMode::expandedContext ? *expandedView().cardComposer()
                                                                          : *m_quickCard->cardComposer();
    CardComposer::Props props = composer.props();
    props.focusRequest = m_controller.inputFocusRequest();
    composer.apply(props);
}

void OverlayPanelRootView::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // A hidden card is drawn by its showing (showEvent), not by a turn of the loop spent for nothing
    // at each hide.
    if (isVisible())
        QMetaObject::invokeMethod(this, &OverlayPanelRootView::rebuildIfShown, Qt::QueuedConnection);
}

// A hidden card is drawn when it is shown next (showEvent), from that opening's state: the rows of
// the last opening stay until then, so opening the same context again keeps its rows and their
// laid-out text instead of dropping them at the hide and making them anew at the key press.
void OverlayPanelRootView::rebuildIfShown()
{
    // Nothing to do where a rebuild since the ask (the showing's own) has drawn the latest state.
    if (m_rebuildPending && isVisible())
        rebuild();
}

void OverlayPanelRootView::rebuildNow()
{
    rebuild();
}

void OverlayPanelRootView::rebuild()
{
    m_rebuildPending = false;
    const OverlayMode mode = m_controller.mode();
    if (mode != m_shownMode) {
        showCard(mode);
        return;
    }
    if (mode == OverlayMode::expandedContext)
        expandedView().apply(expandedProps());
    else
        m_quickCard->apply(quickCardProps());
    placeCards();
}

void OverlayPanelRootView::showCard(OverlayMode mode)
{
    ExpandedContextView &expanded = expandedView();
    QWidget &leaving = mode == OverlayMode::expandedContext ? static_cast<QWidget &>(*m_quickCard) : expanded;
    QWidget &arriving = mode == OverlayMode::expandedContext ? static_cast<QWidget &>(expanded) : *m_quickCard;
    m_shownMode = mode;
    // Shown before it is filled: a card shown anew hands its composer the keyboard first, and a new
    // search request in the same change is served after it, so search wins.
    arriving.show();
    if (mode == OverlayMode::expandedContext) {
        expanded.apply(expandedProps());
    } else {
        m_quickCard->apply(quickCardProps());
        m_quickCard->cardComposer()->requestFocusSoon();
    }
    placeCards();
    if (ViewEnvironment::motionEnabled() && isVisible() && leaving.isVisible())
        CardCrossFade::run(*this, leaving, arriving);
    else
        leaving.hide();
}

// Each card keeps its own size and hangs from the top of the panel, centred across it: while the
// panel eases to a new height the card's rows move with the panel's top edge, and stay still when
// the top stays (the card then only shows or hides its lower part).
void OverlayPanelRootView::placeCards()
{
    for (QWidget *card : {static_cast<QWidget *>(m_quickCard), static_cast<QWidget *>(m_expanded)}) {
        if (!card)
            continue;
        card->move((width() - card->width()) / 2, 0);
    }
}

void OverlayPanelRootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

// The panel maps only after this: what the controller changed while the panel was hidden is drawn
// and laid out now, so the first frame on screen never shows the previous opening's card.
void OverlayPanelRootView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (m_rebuildPending)
        rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Escape that no editor took: the controller's cascade (preview, pending image, inline edit, hide).
void OverlayPanelRootView::keyPressEvent(QKeyEvent *event)
{
    if (classifyPanelKey({event->key(), event->modifiers(), false}) == PanelKeyAction::escape) {
        event->accept();
        m_controller.handleEscapeFromView();
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- Derived inputs ---

QString OverlayPanelRootView::contextPillText(AppContextType type)
{
    switch (type) {
    // English, as the subtitle is compared with it; the pill says it in the user's language.
    case AppContextType::app: return QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "App"));
    case AppContextType::project: return QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Project"));
    case AppContextType::browserDomain:
    case AppContextType::browserURL: return QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Website"));
    case AppContextType::global: return QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Global"));
    }
    return QStringLiteral("App");
}

std::optional<MediaItem> OverlayPanelRootView::previewedMediaItem(const MediaItemList &mediaItems,
                                                                  const std::optional<QString> &previewedMediaNoteID)
{
    if (!previewedMediaNoteID)
        return std::nullopt;
    const auto found = std::find_if(mediaItems.begin(), mediaItems.end(),
                                    [&](const MediaItem &item) { return item.note.id == *previewedMediaNoteID; });
    return found == mediaItems.end() ? std::nullopt : std::optional<MediaItem>(*found);
}

QuickCardView::Props OverlayPanelRootView::quickCardProps() const
{
    const OverlayWindowController &c = m_controller;
    QuickCardView::Props props;
    fillSharedInputs(props, c);
    props.recentItems = toQList(c.quickCardRecentItems());
    props.cardSize = c.quickCardSize();
    props.selectedTab = c.quickCardTab();
    props.saveStatusMessage = c.saveStatusMessage();
    props.saveStatusColor = tintOf(c.saveStatusColor());
    props.canSaveCurrentPage = c.canSaveCurrentPage();
    props.frontmostNotice = c.frontmostNotice();
    return props;
}

ExpandedContextView::Props OverlayPanelRootView::expandedProps()
{
    const OverlayWindowController &c = m_controller;
    if (m_listsStale) {
        m_lists = {toQList(c.pinnedItems()),
                   toQList(c.openTasks()),
                   toQList(c.linkItems()),
                   toQList(c.expandedRecentNoteItems()),
                   toQList(c.searchResults()),
                   toQList(c.mediaItems())};
        m_listsStale = false;
    }
    ExpandedContextView::Props props;
    fillSharedInputs(props, c);
    props.pinnedItems = m_lists.pinnedItems;
    props.openTasks = m_lists.openTasks;
    props.linkItems = m_lists.linkItems;
    props.recentNoteItems = m_lists.recentNoteItems;
    props.searchResults = m_lists.searchResults;
    props.isSearching = c.isSearching();
    props.searchQuery = c.searchQuery();
    props.canSave = c.canSaveDraft();
    props.searchFocusRequest = c.searchFocusRequest();
    props.activeEditingItemID = c.activeInlineEditingItemID();
    props.mediaItems = m_lists.mediaItems;
    props.previewedMediaItem = previewedMediaItem(c.mediaItems(), c.previewedMediaNoteID());
    props.preferredTab = c.quickCardTab();
    // A list as long as the controller's limit may go on in the store.
    const qint64 limit = c.expandedItemLimit();
    const auto partial = [limit](const auto &list) { return std::ssize(list) >= limit; };
    const std::pair<bool, QString> sections[] = {
        {partial(c.pinnedItems()), ExpandedSections::pinnedTitle},
        {partial(c.openTasks()), ExpandedSections::openTasksTitle},
        {partial(c.linkItems()), ExpandedSections::linksTitle},
        {partial(c.allItems()), ExpandedSections::recentNotesTitle},
        {partial(c.mediaItems()), ExpandedSections::mediaTitle},
    };
    for (const auto &[cut, title] : sections) {
        if (cut)
            props.partialSections.insert(title);
    }
    return props;
}

// --- Actions ---

QuickCardView::Callbacks OverlayPanelRootView::quickCardCallbacks()
{
    OverlayWindowController &c = m_controller;
    QuickCardView::Callbacks callbacks;
    callbacks.onDraftNoteChange = [&c](const QString &text) { c.setDraftNote(text); };
    callbacks.onSave = [&c] { c.saveDraftFromView(); };
    callbacks.onSaveTask = [&c] { c.saveTaskFromView(); };
    callbacks.onSelectItem = [&c](const NoteRecord &item) { c.selectQuickItemFromView(item); };
    callbacks.onToggleTask = [&c](const NoteRecord &item) { c.toggleTaskFromView(item); };
    callbacks.onTogglePin = [&c](const NoteRecord &item) { c.togglePinFromView(item); };
    callbacks.onArchive = [&c](const NoteRecord &item) { c.archiveItemFromView(item); };
    callbacks.onOpenLink = [&c](const NoteRecord &item) { c.openLinkFromView(item); };
    callbacks.onCopyLink = [&c](const NoteRecord &item) { c.copyLinkFromView(item); };
    callbacks.onCopyText = [&c](const NoteRecord &item) { c.copyItemTextFromView(item); };
    callbacks.onPasteImage = [&c](const ClipboardImagePayload &payload) { c.handlePasteImageFromView(payload); };
    callbacks.onCancelPendingMedia = [&c] { c.cancelPendingMediaFromView(); };
    callbacks.onPasteTooLong = [&c] { c.refusePasteTooLongFromView(); };
    callbacks.onPasteImageTooLarge = [&c] { c.refusePasteImageTooLargeFromView(); };
    callbacks.onReceivingPastedImage = [&c](bool receiving) { c.receivingPastedImageFromView(receiving); };
    callbacks.onOpenMediaPreview = [&c](const NoteRecord &item) { c.openMediaPreviewFromView(item); };
    callbacks.onOpenMediaInExpanded = [&c](const NoteRecord &item) { c.openMediaInExpandedFromView(item); };
    callbacks.onCopyMedia = [&c](const NoteRecord &item) { c.copyMediaFromView(item); };
    callbacks.onRevealMedia = [&c](const NoteRecord &item) { c.revealMediaFromView(item); };
    callbacks.onSelectTab = [&c](QuickCardTab tab) { c.setQuickCardTabFromView(tab); };
    callbacks.onSwitchToCurrentContext = [&c] { c.switchToCurrentContext(); };
    callbacks.onSwitchToLayer = [&c](const ContextLayerOption &layer) { c.switchToContextLayer(layer); };
    callbacks.onSaveCurrentPage = [&c] { c.saveCurrentPageFromView(); };
    callbacks.onCopyContextKey = [&c] { c.copyContextKeyFromView(); };
    callbacks.onClearInput = [&c] {
        c.clearDraft();
        c.requestInputFocus();
        c.resizeQuickCardToContentIfNeeded(true);
    };
    callbacks.onSearch = [&c] { c.focusSearchFromView(); };
    callbacks.onExpand = [&c] { c.transition(OverlayMode::expandedContext); };
    callbacks.onRecoverStore = [&c] { c.recoverStoreFromView(); };
    callbacks.onShowSettings = [&c] {
        if (c.callbacks().onShowSettings)
            c.callbacks().onShowSettings();
    };
    callbacks.onOpenDashboard = [&c] {
        if (c.callbacks().onOpenDashboard)
            c.callbacks().onOpenDashboard();
    };
    callbacks.onClose = [&c] { c.hideOverlay(); };
    callbacks.isVerboseLoggingEnabled = [this] { return m_isVerboseLoggingEnabled && m_isVerboseLoggingEnabled(); };
    return callbacks;
}

ExpandedContextView::Callbacks OverlayPanelRootView::expandedCallbacks()
{
    OverlayWindowController &c = m_controller;
    ExpandedContextView::Callbacks callbacks;
    callbacks.onDraftNoteChange = [&c](const QString &text) { c.setDraftNote(text); };
    callbacks.onSearchQueryChange = [&c](const QString &query) { c.setSearchQuery(query); };
    callbacks.onSave = [&c] { c.saveDraftFromView(); };
    callbacks.onSaveTask = [&c] { c.saveTaskFromView(); };
    // A card clicked is selected and opened for inline editing at once.
    callbacks.onSelectItem = [&c](const NoteRecord &item) { c.editItemInlineFromView(item); };
    callbacks.onUpdateItem = [&c](const NoteRecord &item, const QString &text) {
        return c.updateItemFromView(item, text);
    };
    callbacks.onCancelEditing = [&c] { c.setActiveInlineEditingItemID(std::nullopt); };
    callbacks.onToggleTask = [&c](const NoteRecord &item) { c.toggleTaskFromView(item); };
    callbacks.onTogglePin = [&c](const NoteRecord &item) { c.togglePinFromView(item); };
    callbacks.onArchive = [&c](const NoteRecord &item) { c.archiveItemFromView(item); };
    callbacks.onDelete = [&c](const NoteRecord &item) { c.deleteItemFromView(item); };
    callbacks.onOpenLink = [&c](const NoteRecord &item) { c.openLinkFromView(item); };
    callbacks.onCopyLink = [&c](const NoteRecord &item) { c.copyLinkFromView(item); };
    callbacks.onPasteImage = [&c](const ClipboardImagePayload &payload) { c.handlePasteImageFromView(payload); };
    callbacks.onCancelPendingMedia = [&c] { c.cancelPendingMediaFromView(); };
    callbacks.onPasteTooLong = [&c] { c.refusePasteTooLongFromView(); };
    callbacks.onPasteImageTooLarge = [&c] { c.refusePasteImageTooLargeFromView(); };
    callbacks.onReceivingPastedImage = [&c](bool receiving) { c.receivingPastedImageFromView(receiving); };
    callbacks.onOpenMediaPreview = [&c](const NoteRecord &item) { c.openMediaPreviewFromView(item); };
    callbacks.onCloseMediaPreview = [&c] { c.setPreviewedMediaNoteID(std::nullopt); };
    callbacks.onCopyMedia = [&c](const NoteRecord &item) { c.copyMediaFromView(item); };
    callbacks.onRevealMedia = [&c](const NoteRecord &item) { c.revealMediaFromView(item); };
    callbacks.onSwitchToCurrentContext = [&c] { c.switchToCurrentContext(); };
    callbacks.onSwitchToLayer = [&c](const ContextLayerOption &layer) { c.switchToContextLayer(layer); };
    callbacks.onFocusInput = [&c] { c.requestInputFocus(); };
    callbacks.onCollapse = [&c] { c.transition(OverlayMode::quickCard); };
    callbacks.onClose = [&c] { c.hideOverlay(); };
    callbacks.onOpenDashboard = [&c] {
        if (c.callbacks().onOpenDashboard)
            c.callbacks().onOpenDashboard();
    };
    callbacks.onLoadMore = [&c] { c.loadMoreExpandedItemsFromView(); };
    callbacks.onRecoverStore = [&c] { c.recoverStoreFromView(); };
    return callbacks;
}

// --- Panel contents ---

QWidget *makeOverlayPanelContent(OverlayWindowController &controller, std::function<bool()> isVerboseLoggingEnabled)
{
    return new OverlayHostingContainerController(
        new OverlayPanelRootView(controller, std::move(isVerboseLoggingEnabled)));
}

QWidget *makeMediaPreviewPanelContent(MediaPreviewContent content)
{
    KeyboardNavigation::install();
    return new OverlayHostingContainerController(new MediaPreviewPanelView(
        {content.mediaItem, content.image, QSizeF(content.displayImageSize), {}},
        {std::move(content.onCopy), std::move(content.onReveal), std::move(content.onOpen),
         std::move(content.onClose)}));
}

} // namespace tallowmark

#include "moc_OverlayPanelRootView.cpp"
