#pragma once

#include "core/OverlayMode.h"
#include "core/OverlayPresentationState.h"
#include "core/OverlayTriggerSource.h"
#include "overlay/HotCorner.h"
#include "overlay/card/CardParts.h"

#include <QObject>

namespace tallowmark {

// The controller behind the quick card and its expanded view, and the one object the card's views and
// the window coordinator talk to: the root view reads the properties below and calls the methods. It
// owns no state of its own: the parts in overlay/card/ do, each its concern's (the README's "Layout"
// says which owns what). The controller builds them (CardParts), forwards to them, forwards their
// changes as its signals, and runs the opening, hiding and Escape, which touch them all. Main thread
// only; it lives until the process ends.
class OverlayWindowController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tallowmark::OverlayMode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(tallowmark::OverlayPresentationState presentationState READ presentationState NOTIFY presentationStateChanged)
    Q_PROPERTY(std::optional<tallowmark::ResolvedContext> lockedOverlayContext READ lockedOverlayContext NOTIFY lockedOverlayContextChanged)
    Q_PROPERTY(tallowmark::ResolvedContext currentLiveContext READ currentLiveContext NOTIFY currentLiveContextChanged)
    Q_PROPERTY(bool currentContextDiffersFromLock READ currentContextDiffersFromLock NOTIFY currentContextDiffersFromLockChanged)
    Q_PROPERTY(std::optional<QString> storageErrorMessage READ storageErrorMessage NOTIFY storageErrorMessageChanged)
    Q_PROPERTY(std::optional<QString> frontmostNotice READ frontmostNotice NOTIFY frontmostNoticeChanged)
    Q_PROPERTY(bool offersStoreRecovery READ offersStoreRecovery NOTIFY offersStoreRecoveryChanged)
    Q_PROPERTY(tallowmark::NoteList recentItems READ recentItems NOTIFY recentItemsChanged)
    Q_PROPERTY(tallowmark::NoteList recentTaskItems READ recentTaskItems NOTIFY recentTaskItemsChanged)
    Q_PROPERTY(tallowmark::NoteList recentMediaItems READ recentMediaItems NOTIFY recentMediaItemsChanged)
    Q_PROPERTY(tallowmark::NoteList pinnedItems READ pinnedItems NOTIFY pinnedItemsChanged)
    Q_PROPERTY(tallowmark::NoteList openTasks READ openTasks NOTIFY openTasksChanged)
    Q_PROPERTY(tallowmark::NoteList linkItems READ linkItems NOTIFY linkItemsChanged)
    Q_PROPERTY(tallowmark::NoteList allItems READ allItems NOTIFY allItemsChanged)
    Q_PROPERTY(tallowmark::MediaItemList mediaItems READ mediaItems NOTIFY mediaItemsChanged)
    Q_PROPERTY(tallowmark::AttachmentsByNoteID mediaAttachmentsByNoteID READ mediaAttachmentsByNoteID NOTIFY mediaAttachmentsByNoteIDChanged)
    Q_PROPERTY(tallowmark::NoteList searchResults READ searchResults NOTIFY searchResultsChanged)
    Q_PROPERTY(std::optional<QString> selectedItemID READ selectedItemID WRITE setSelectedItemID NOTIFY selectedItemIDChanged)
    Q_PROPERTY(std::optional<QString> activeInlineEditingItemID READ activeInlineEditingItemID WRITE setActiveInlineEditingItemID NOTIFY activeInlineEditingItemIDChanged)
    Q_PROPERTY(int inputFocusRequest READ inputFocusRequest NOTIFY inputFocusRequestChanged)
    Q_PROPERTY(int searchFocusRequest READ searchFocusRequest NOTIFY searchFocusRequestChanged)
    Q_PROPERTY(std::optional<QString> saveStatusMessage READ saveStatusMessage NOTIFY saveStatusMessageChanged)
    Q_PROPERTY(QColor saveStatusColor READ saveStatusColor NOTIFY saveStatusColorChanged)
    Q_PROPERTY(tallowmark::QuickCardTab quickCardTab READ quickCardTab NOTIFY quickCardTabChanged)
    Q_PROPERTY(std::optional<tallowmark::ClipboardImagePayload> pendingMedia READ pendingMedia NOTIFY pendingMediaChanged)
    Q_PROPERTY(std::optional<QString> previewedMediaNoteID READ previewedMediaNoteID WRITE setPreviewedMediaNoteID NOTIFY previewedMediaNoteIDChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QString draftNote READ draftNote WRITE setDraftNote NOTIFY draftNoteChanged)
    Q_PROPERTY(bool listsUnreadable READ listsUnreadable NOTIFY listsUnreadableChanged)
    Q_PROPERTY(tallowmark::ContextLayerList availableContextLayers READ availableContextLayers NOTIFY availableContextLayersChanged)

public:
    using Services = CardServices;
    using Callbacks = CardCallbacks;

    OverlayWindowController(Services services, Callbacks callbacks, QObject *parent = nullptr);
    ~OverlayWindowController() override;

    // --- Opening, hiding, Escape ---
    // Opens the quick card locked on the given context (refusing this program's own contexts and
    // the placeholder) at the triggering corner of the screen, else at the preferred corner of the
    // screen under the pointer. userTime is the X time of the triggering key press or click (0 when
    // unknown), so the window manager lets the card take the keyboard. True when it opened.
    bool openOverlay(const std::optional<ResolvedContext> &lockedContext,
                     const std::optional<ResolvedContext> &liveContext, OverlayTriggerSource triggerSource,
                     HotCorner preferredCorner, std::optional<HotCorner> triggeredBy = std::nullopt,
                     const std::optional<ScreenGeometry> &screen = std::nullopt, quint32 userTime = 0);
    void hideOverlay();
    // Escape: closes an in-card preview, else drops a pasted image, else ends inline editing, else hides.
    void handleEscapeFromView();
    bool isShowingOrPresenting() const { return m_parts.window.isShowingOrPresenting(); }
    // A point (global) on the card or the media preview while they are shown.
    bool containsTallowMarkOwnedWindow(const QPointF &point) const;
    // Quitting: when the store's worker is still busy, the composer's unsaved text and image are kept
    // in the kept-drafts file, as a failed save's are. Whether the worker was done.
    bool keepUnsavedWorkForQuit();

    // --- The two faces ---
    void transition(OverlayMode target);
    void toggleExpandedMode();
    void focusSearchFromView();
    void requestInputFocus() { m_parts.window.requestInputFocus(); }
    QSize quickCardSize() const { return m_parts.window.quickCardSize(); }
    void resizeQuickCardToContentIfNeeded(bool animated) { m_parts.window.resizeQuickCardToContentIfNeeded(animated); }
    // The panels, once built.
    PanelSurface *panel() const { return m_parts.window.panel(); }
    PanelSurface *mediaPreviewPanel() const { return m_parts.mediaPreview.panel(); }
    const Callbacks &callbacks() const { return m_callbacks; }
    // For tests that reach a part.
    CardParts &parts() { return m_parts; }

    // --- Context and store ---
    void switchToCurrentContext() { m_parts.switcher.switchToLiveContext(); }
    void switchToContextLayer(const ContextLayerOption &layer) { m_parts.switcher.switchToLayer(layer); }
    const ResolvedContext &visibleOverlayContext() const { return m_parts.lock.visible(); }
    std::optional<ContextLayerOption> alternateContextLayer() const { return m_parts.lock.alternateLayer(); }
    bool canSwitchToCurrentContext() const { return m_parts.lock.canSwitchToLive(); }
    void setFrontmostNotice(std::optional<QString> notice) { m_parts.lock.setFrontmostNotice(std::move(notice)); }
    const std::optional<ContextRecord> &databaseContext() const { return m_parts.storedContext.row(); }
    bool ensureDatabaseContextReady() { return m_parts.storedContext.ensureReady(); }
    // Waits until the store's worker has run the writes given to it and hands their outcomes on now.
    void finishStoreWork() { m_parts.storedContext.finishWork(); }
    void loadItemsForCurrentDatabaseContext(bool adjustQuickCardFrame) { m_parts.storedContext.reloadLists(adjustQuickCardFrame); }
    // The "Recover" action beside a damaged store's sentence; set once by the window coordinator.
    void setStoreRecovery(StoreRecoveryAction *action) { m_parts.errorLine.setStoreRecovery(action); }
    void recoverStoreFromView() { m_parts.errorLine.recoverStore(); }

    // --- Lists and items ---
    NoteList quickCardRecentItems() const { return m_parts.lists.quickCardRows(m_parts.draft.tab()); }
    NoteList expandedRecentNoteItems() const { return m_parts.lists.expandedRecentNoteItems(); }
    bool isSearching() const { return m_parts.lists.isSearching(); }
    qint64 expandedItemLimit() const { return m_parts.lists.expandedItemLimit(); }
    // The expanded view was scrolled to the end of a list that holds only its first part.
    void loadMoreExpandedItemsFromView();
    void setQuickCardTabFromView(QuickCardTab tab) { m_parts.itemActions.selectTab(tab); }
    void selectQuickItemFromView(const NoteRecord &item) { m_parts.itemActions.tap(item); }
    void editItemInlineFromView(const NoteRecord &item) { m_parts.editing.editInline(item); }
    bool updateItemFromView(const NoteRecord &item, const QString &content) { return m_parts.editing.update(item, content); }
    void openLinkFromView(const NoteRecord &item) { m_parts.itemActions.openLink(item); }
    void toggleTaskFromView(const NoteRecord &item) { m_parts.itemActions.toggleTask(item); }
    void togglePinFromView(const NoteRecord &item) { m_parts.itemActions.togglePin(item); }
    void archiveItemFromView(const NoteRecord &item) { m_parts.itemActions.archive(item); }
    void deleteItemFromView(const NoteRecord &item) { m_parts.itemActions.remove(item); }
    void copyLinkFromView(const NoteRecord &item) { m_parts.itemActions.copyLink(item); }
    void copyItemTextFromView(const NoteRecord &item) { m_parts.itemActions.copyText(item); }
    void copyContextKeyFromView() { m_parts.itemActions.copyContextKey(); }

    // --- The composer ---
    bool canSaveDraft() const { return m_parts.draft.canSave(); }
    QString quickCardPlaceholder() const { return m_parts.draft.placeholder(); }
    bool canSaveCurrentPage() const { return m_parts.saving.canSaveCurrentPage(); }
    void saveDraftFromView() { m_parts.saving.save(); }
    void saveTaskFromView() { m_parts.saving.saveTask(); }
    void saveCurrentPageFromView() { m_parts.saving.saveCurrentPage(); }
    void clearDraft() { m_parts.draft.clear(); }
    bool hasDraftKeptNowhere() const { return m_parts.draft.hasDraftKeptNowhere(); }
    void refusePasteTooLongFromView() { m_parts.refusals.refusePasteTooLong(); }
    void handlePasteImageFromView(const ClipboardImagePayload &payload) { m_parts.pastedImages.paste(payload); }
    void refusePasteImageTooLargeFromView() { m_parts.pastedImages.refuseTooLarge(); }
    void cancelPendingMediaFromView() { m_parts.pastedImages.cancel(); }
    void receivingPastedImageFromView(bool receiving) { m_parts.pastedImages.receive(receiving); }

    // --- Stored images ---
    void openMediaPreviewFromView(const NoteRecord &item) { m_parts.mediaPreview.open(item); }
    void copyMediaFromView(const NoteRecord &item) { m_parts.mediaPreview.copy(item); }
    void revealMediaFromView(const NoteRecord &item) { m_parts.mediaPreview.reveal(item); }
    void openMediaInExpandedFromView(const NoteRecord &item);

    // --- Published state ---
    OverlayMode mode() const { return m_parts.window.mode(); }
    OverlayPresentationState presentationState() const { return m_parts.window.presentationState(); }
    const std::optional<ResolvedContext> &lockedOverlayContext() const { return m_parts.lock.locked(); }
    const ResolvedContext &currentLiveContext() const { return m_parts.lock.live(); }
    bool currentContextDiffersFromLock() const { return m_parts.lock.differsFromLive(); }
    const std::optional<QString> &storageErrorMessage() const { return m_parts.errorLine.message(); }
    const std::optional<QString> &frontmostNotice() const { return m_parts.lock.frontmostNotice(); }
    bool offersStoreRecovery() const { return m_parts.errorLine.offersStoreRecovery(); }
    const NoteList &recentItems() const { return m_parts.lists.recentItems(); }
    const NoteList &recentTaskItems() const { return m_parts.lists.recentTaskItems(); }
    const NoteList &recentMediaItems() const { return m_parts.lists.recentMediaItems(); }
    const NoteList &pinnedItems() const { return m_parts.lists.pinnedItems(); }
    const NoteList &openTasks() const { return m_parts.lists.openTasks(); }
    const NoteList &linkItems() const { return m_parts.lists.linkItems(); }
    const NoteList &allItems() const { return m_parts.lists.allItems(); }
    const MediaItemList &mediaItems() const { return m_parts.lists.mediaItems(); }
    const AttachmentsByNoteID &mediaAttachmentsByNoteID() const { return m_parts.lists.mediaAttachmentsByNoteID(); }
    const NoteList &searchResults() const { return m_parts.lists.searchResults(); }
    const std::optional<QString> &selectedItemID() const { return m_parts.selection.selectedItemID(); }
    const std::optional<QString> &activeInlineEditingItemID() const { return m_parts.selection.inlineEditingItemID(); }
    int inputFocusRequest() const { return m_parts.window.inputFocusRequest(); }
    int searchFocusRequest() const { return m_parts.window.searchFocusRequest(); }
    const std::optional<QString> &saveStatusMessage() const { return m_parts.statusLine.message(); }
    const QColor &saveStatusColor() const { return m_parts.statusLine.color(); }
    QuickCardTab quickCardTab() const { return m_parts.draft.tab(); }
    const std::optional<ClipboardImagePayload> &pendingMedia() const { return m_parts.draft.pendingMedia(); }
    const std::optional<QString> &previewedMediaNoteID() const { return m_parts.selection.previewedMediaNoteID(); }
    const QString &searchQuery() const { return m_parts.lists.searchQuery(); }
    const QString &draftNote() const { return m_parts.draft.text(); }
    bool listsUnreadable() const { return m_parts.errorLine.listsUnreadable(); }
    const ContextLayerList &availableContextLayers() const { return m_parts.lock.layers(); }

    void setSelectedItemID(std::optional<QString> id) { m_parts.selection.select(std::move(id)); }
    void setActiveInlineEditingItemID(std::optional<QString> id) { m_parts.selection.editInline(std::move(id)); }
    void setPreviewedMediaNoteID(std::optional<QString> id) { m_parts.selection.preview(std::move(id)); }
    // Runs the search of the locked context after every change.
    void setSearchQuery(const QString &query);
    void setDraftNote(const QString &text) { m_parts.draft.setText(text); }
    void setQuickCardTab(QuickCardTab tab) { m_parts.draft.setTab(tab); }

signals:
    void modeChanged();
    void presentationStateChanged();
    void lockedOverlayContextChanged();
    void currentLiveContextChanged();
    void currentContextDiffersFromLockChanged();
    void storageErrorMessageChanged();
    void offersStoreRecoveryChanged();
    void frontmostNoticeChanged();
    void recentItemsChanged();
    void recentTaskItemsChanged();
    void recentMediaItemsChanged();
    void pinnedItemsChanged();
    void openTasksChanged();
    void linkItemsChanged();
    void allItemsChanged();
    void mediaItemsChanged();
    void mediaAttachmentsByNoteIDChanged();
    void searchResultsChanged();
    void selectedItemIDChanged();
    void activeInlineEditingItemIDChanged();
    void inputFocusRequestChanged();
    void searchFocusRequestChanged();
    void saveStatusMessageChanged();
    void saveStatusColorChanged();
    void quickCardTabChanged();
    void pendingMediaChanged();
    void previewedMediaNoteIDChanged();
    void searchQueryChanged();
    void draftNoteChanged();
    void availableContextLayersChanged();
    void listsUnreadableChanged();

private:
    OverlayPanelCallbacks panelCallbacks();
    void forwardChanges();
    // A hide: the lock, its lists, the composer and the lines go.
    void clearLockedOverlayContext();

    const Callbacks m_callbacks;
    CardParts m_parts;
};

} // namespace tallowmark
