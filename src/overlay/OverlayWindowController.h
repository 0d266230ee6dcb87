#pragma once

#include "capture/DetectedURL.h"
#include "core/OverlayMode.h"
#include "core/OverlayPresentationState.h"
#include "core/OverlayTriggerSource.h"
#include "core/QuickCardTab.h"
#include "core/ResolvedContext.h"
#include "overlay/HotCorner.h"
#include "overlay/MediaPreviewContent.h"
#include "overlay/PanelSurface.h"
#include "overlay/card/ComposerDraft.h"
#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardLists.h"
#include "overlay/card/CardMediaPreview.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardStatusLine.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/CardWindow.h"
#include "overlay/card/ContextLock.h"
#include "overlay/card/PastedImages.h"
#include "overlay/card/StoredContext.h"
#include "platform/Logger.h"
#include "platform/PointerAndScreens.h"
#include "store/ClipboardImagePayload.h"
#include "store/ContextRecord.h"
#include "store/NoteRecord.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace tallowmark {

class StoreRecoveryAction;

class AttachmentRepository;
class ContextRepository;
class LinkMetadataService;
class MediaStorageService;
class NoteRepository;
class OverlayContextSource;
class Pasteboard;
class ProjectRepository;
class WebsiteIconService;
class Workspace;

// The controller behind the quick card and its expanded view: locks the card to the context captured
// at the trigger, keeps its stored row and item lists, follows the live context and its layers,
// places the panel at the trigger's corner of the trigger's screen, gives it the keyboard and hides
// it again. Owns both panels (built on first use, then only shown and hidden). Views never touch the
// store or a window: the root view reads the properties below and calls the methods. Main thread
// only; the controller lives until the process ends.
//
// Its code is split by concern: this file's .cpp (state, opening, locking, hiding, Escape),
// ...LiveContext.cpp, ...Lists.cpp, ...Placement.cpp, ...MediaPreview.cpp, ...WebsiteIcons.cpp,
// ...Saving.cpp, ...ItemActions.cpp, ...PastedImages.cpp, ...LinkTitles.cpp.
class OverlayWindowController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tallowmark::OverlayMode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(tallowmark::OverlayPresentationState presentationState READ presentationState NOTIFY
                   presentationStateChanged)
    Q_PROPERTY(std::optional<tallowmark::ResolvedContext> lockedOverlayContext READ lockedOverlayContext NOTIFY
                   lockedOverlayContextChanged)
    Q_PROPERTY(tallowmark::ResolvedContext currentLiveContext READ currentLiveContext NOTIFY currentLiveContextChanged)
    Q_PROPERTY(bool currentContextDiffersFromLock READ currentContextDiffersFromLock NOTIFY
                   currentContextDiffersFromLockChanged)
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
    Q_PROPERTY(tallowmark::AttachmentsByNoteID mediaAttachmentsByNoteID READ mediaAttachmentsByNoteID NOTIFY
                   mediaAttachmentsByNoteIDChanged)
    Q_PROPERTY(tallowmark::NoteList searchResults READ searchResults NOTIFY searchResultsChanged)
    Q_PROPERTY(std::optional<QString> selectedItemID READ selectedItemID WRITE setSelectedItemID NOTIFY
                   selectedItemIDChanged)
    Q_PROPERTY(std::optional<QString> activeInlineEditingItemID READ activeInlineEditingItemID WRITE
                   setActiveInlineEditingItemID NOTIFY activeInlineEditingItemIDChanged)
    Q_PROPERTY(int inputFocusRequest READ inputFocusRequest NOTIFY inputFocusRequestChanged)
    Q_PROPERTY(int searchFocusRequest READ searchFocusRequest NOTIFY searchFocusRequestChanged)
    Q_PROPERTY(std::optional<QString> saveStatusMessage READ saveStatusMessage NOTIFY saveStatusMessageChanged)
    Q_PROPERTY(QColor saveStatusColor READ saveStatusColor NOTIFY saveStatusColorChanged)
    Q_PROPERTY(tallowmark::QuickCardTab quickCardTab READ quickCardTab NOTIFY quickCardTabChanged)
    Q_PROPERTY(std::optional<tallowmark::ClipboardImagePayload> pendingMedia READ pendingMedia NOTIFY
                   pendingMediaChanged)
    Q_PROPERTY(std::optional<QString> previewedMediaNoteID READ previewedMediaNoteID WRITE setPreviewedMediaNoteID
                   NOTIFY previewedMediaNoteIDChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QString draftNote READ draftNote WRITE setDraftNote NOTIFY draftNoteChanged)
    Q_PROPERTY(bool listsUnreadable READ listsUnreadable NOTIFY listsUnreadableChanged)
    Q_PROPERTY(tallowmark::ContextLayerList availableContextLayers READ availableContextLayers NOTIFY
                   availableContextLayersChanged)

public:
    // Every service the controller uses; none is owned, all outlive it.
    struct Services {
        OverlayContextSource &contextSource;
        ContextRepository &contextRepository;
        NoteRepository &noteRepository;
        AttachmentRepository &attachmentRepository;
        ProjectRepository &projectRepository;
        MediaStorageService &mediaStorageService;
        LinkMetadataService &linkMetadataService;
        WebsiteIconService &websiteIconService;
        PointerAndScreens &pointerAndScreens;
        PanelFactory &panelFactory;
        Pasteboard &pasteboard;
        Workspace &workspace;
        // Where drafts whose save failed are kept when the store's folder cannot be written.
        std::optional<QString> keptDraftsFallbackFolder = std::nullopt;
    };
    // Set by the window coordinator and never changed.
    struct Callbacks {
        std::function<void()> onOpenDashboard;
        std::function<void()> onShowSettings;
        // After a hide of a shown overlay: the hot corner cools down.
        std::function<void()> onDidHide;
        // The media preview panel's content for one image; the panel owns what it returns. Without
        // it the panel shows no content.
        std::function<QWidget *(MediaPreviewContent content)> makeMediaPreviewContent;
    };

    static constexpr int quickCardRowLimit = CardLists::quickCardRowLimit;
    static constexpr std::chrono::milliseconds saveStatusDuration = CardStatusLine::duration;
    // The card's sentences in English, as tests compare them; the card shows them in the user's
    // language ("QuickCard" catalogue).
    static inline const QString &storageUnavailableMessage = CardErrorLine::storageUnavailableMessage;
    static inline const QString &editedItemGoneMessage = CardErrorLine::editedItemGoneMessage;
    // Text refused as this program's own log lines; the composer keeps it.
    static inline const QString diagnosticTextSkippedMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Skipped diagnostic text. Your text is kept."));
    // A draft whose save failed, offered again at the next opening on its context.
    static inline const QString &keptDraftRestoredMessage = ComposerDraft::keptDraftRestoredMessage;
    static QString storageMessageFor(const std::exception &error) { return CardErrorLine::storageMessageFor(error); }
    static QString saveFailureMessage(const QString &failed, const std::exception &error)
    {
        return CardErrorLine::saveFailureMessage(failed, error);
    }

    // A text longer than an item holds: nothing was stored, the text stays where it was.
    static inline const QString textTooLongMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Too long to save: an item holds at most 100,000 characters. Your text is kept."));
    // An item longer than an item may be (from an older store or a backup) is shown shortened and
    // never opened in an editor, which would hold the window for minutes.
    static inline const QString itemTooLongToEditMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Too long to edit: this item holds more than 100,000 characters. It is shown shortened."));
    static inline const QString pasteTooLongMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Too long to paste: an item holds at most 100,000 characters."));
    static QColor successStatusColor() { return CardStatusLine::successColor(); }
    static QColor hintStatusColor() { return CardStatusLine::hintColor(); }

    OverlayWindowController(Services services, Callbacks callbacks, QObject *parent = nullptr);
    ~OverlayWindowController() override;

    // --- Opening, locking and hiding ---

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
    // Open, or still on screen.
    bool isShowingOrPresenting() const { return m_window.isShowingOrPresenting(); }
    // A point (global) on the card or the media preview while they are shown.
    bool containsTallowMarkOwnedWindow(const QPointF &point) const;

    // --- Live context and layers ---
    void switchToCurrentContext();
    void switchToContextLayer(const ContextLayerOption &layer);
    const ResolvedContext &visibleOverlayContext() const { return m_contextLock.visible(); }

    // --- Stored context and lists ---
    bool ensureDatabaseContextReady() { return m_storedContext.ensureReady(); }
    // Waits until the store's worker has run the writes given to it and hands their outcomes on now
    // (they arrive in a later turn of the loop otherwise).
    void finishStoreWork() { m_storedContext.finishWork(); }
    // Quitting: when the store's worker is still busy (a long computation the program will not wait
    // for), the composer's unsaved text and image are kept in the kept-drafts file, as a failed
    // save's are, and so are images whose save is still running. Whether the worker was done.
    bool keepUnsavedWorkForQuit();
    // Reloads the lists the card's face shows; the flag re-fits the quick card afterwards.
    void loadItemsForCurrentDatabaseContext(bool adjustQuickCardFrame) { m_storedContext.reloadLists(adjustQuickCardFrame); }
    // The quick card's rows for the selected tab, at most 20.
    NoteList quickCardRecentItems() const { return m_lists.quickCardRows(m_draft.tab()); }
    // The expanded view's lists hold at most this many items each: the first page when it is
    // switched to or its context changes, twice as many each time it asks for more.
    static constexpr qint64 expandedFirstPage = CardLists::expandedFirstPage;
    qint64 expandedItemLimit() const { return m_lists.expandedItemLimit(); }
    // The expanded view was scrolled to the end of a list that holds only its first part.
    void loadMoreExpandedItemsFromView();
    void clearDraft() { m_draft.clear(); }
    const std::optional<ContextRecord> &databaseContext() const { return m_storedContext.row(); }

    // --- Saving from the composer and the options menu ---
    // A pending image is saved by every entry point before the text is looked at.
    bool canSaveDraft() const { return m_draft.canSave(); }
    QString quickCardPlaceholder() const { return m_draft.placeholder(); }
    // The visible context is a website with its page's address.
    bool canSaveCurrentPage() const;
    // Return: the selected tab decides what is saved.
    void saveDraftFromView();
    // Ctrl+Return: a task, whatever the tab.
    void saveTaskFromView();
    void saveCurrentPageFromView();
    // Text that looks like this program's own log lines (pasted back by accident).
    static bool isInternalDiagnosticDraft(const QString &text);

    // --- Item actions of both faces ---
    void setQuickCardTabFromView(QuickCardTab tab);
    // A row tap: previews an image, opens a link, loads a note or task into the composer.
    void selectQuickItemFromView(const NoteRecord &item);
    void selectItemForEditingFromView(const NoteRecord &item);
    // The expanded view's card clicked: selected and opened for inline editing, unless too long to edit.
    void editItemInlineFromView(const NoteRecord &item);
    void openLinkFromView(const NoteRecord &item);
    // The expanded view's inline edit; true when stored.
    bool updateItemFromView(const NoteRecord &item, const QString &content);
    void toggleTaskFromView(const NoteRecord &item);
    void togglePinFromView(const NoteRecord &item);
    void archiveItemFromView(const NoteRecord &item);
    void deleteItemFromView(const NoteRecord &item);
    void copyLinkFromView(const NoteRecord &item);
    void copyItemTextFromView(const NoteRecord &item);
    void copyContextKeyFromView();
    std::optional<ContextLayerOption> alternateContextLayer() const { return m_contextLock.alternateLayer(); }
    bool canSwitchToCurrentContext() const { return m_contextLock.canSwitchToLive(); }
    // The expanded view's "recent notes": unpinned notes and completed tasks, in list order.
    NoteList expandedRecentNoteItems() const { return m_lists.expandedRecentNoteItems(); }
    bool isSearching() const { return m_lists.isSearching(); }

    // --- Pasted images ---
    void handlePasteImageFromView(const ClipboardImagePayload &payload) { m_pastedImages.paste(payload); }
    // The composer refused a paste that would have made the draft longer than an item holds.
    void refusePasteTooLongFromView();
    // The composer refused a pasted image of more pixels than an image may hold.
    void refusePasteImageTooLargeFromView() { m_pastedImages.refuseTooLarge(); }
    void cancelPendingMediaFromView() { m_pastedImages.cancel(); }
    // A paste is receiving an image (true): its place shows at once, and Return meanwhile says the
    // image is still arriving; the paste has ended (false): a place no image came for goes.
    void receivingPastedImageFromView(bool receiving) { m_pastedImages.receive(receiving); }

    // --- Placement and the two faces ---
    QSize quickCardSize() const { return m_window.quickCardSize(); }
    void resizeQuickCardToContentIfNeeded(bool animated) { m_window.resizeQuickCardToContentIfNeeded(animated); }
    void transition(OverlayMode target);
    void toggleExpandedMode();
    void focusSearchFromView();

    // --- Focus and status ---
    void requestInputFocus() { m_window.requestInputFocus(); }
    // Shows the status line for 1.2 s; a newer status replaces it at once.
    void showSaveStatus(const QString &message, const QColor &color);

    // --- Media preview panel and stored images ---
    // In the quick card the floating panel beside the card; in the expanded view the in-card preview.
    void openMediaPreviewFromView(const NoteRecord &item) { m_mediaPreview.open(item); }
    void copyMediaFromView(const NoteRecord &item) { m_mediaPreview.copy(item); }
    void revealMediaFromView(const NoteRecord &item) { m_mediaPreview.reveal(item); }
    void openMediaExternallyFromView(const NoteRecord &item) { m_mediaPreview.openExternally(item); }
    void openMediaInExpandedFromView(const NoteRecord &item);
    // The parts whose inner workings tests reach.
    CardMediaPreview &mediaPreview() { return m_mediaPreview; }

    // --- Website icons ---
    void updateContextIconPath(const ContextRecord &contextRecord, const QString &iconPath);
    void refreshWebsiteFaviconInBackground(const ContextRecord &contextRecord, const QString &domain);

    // --- Published state ---
    OverlayMode mode() const { return m_window.mode(); }
    OverlayPresentationState presentationState() const { return m_window.presentationState(); }
    const std::optional<ResolvedContext> &lockedOverlayContext() const { return m_contextLock.locked(); }
    const ResolvedContext &currentLiveContext() const { return m_contextLock.live(); }
    bool currentContextDiffersFromLock() const { return m_contextLock.differsFromLive(); }
    const std::optional<QString> &storageErrorMessage() const { return m_errorLine.message(); }
    // The line under the card's header while the app in front could not be read.
    const std::optional<QString> &frontmostNotice() const { return m_contextLock.frontmostNotice(); }
    void setFrontmostNotice(std::optional<QString> notice) { m_contextLock.setFrontmostNotice(std::move(notice)); }
    const NoteList &recentItems() const { return m_lists.recentItems(); }
    const NoteList &recentTaskItems() const { return m_lists.recentTaskItems(); }
    const NoteList &recentMediaItems() const { return m_lists.recentMediaItems(); }
    const NoteList &pinnedItems() const { return m_lists.pinnedItems(); }
    const NoteList &openTasks() const { return m_lists.openTasks(); }
    const NoteList &linkItems() const { return m_lists.linkItems(); }
    const NoteList &allItems() const { return m_lists.allItems(); }
    const MediaItemList &mediaItems() const { return m_lists.mediaItems(); }
    const AttachmentsByNoteID &mediaAttachmentsByNoteID() const { return m_lists.mediaAttachmentsByNoteID(); }
    const NoteList &searchResults() const { return m_lists.searchResults(); }
    const std::optional<QString> &selectedItemID() const { return m_selection.selectedItemID(); }
    const std::optional<QString> &activeInlineEditingItemID() const { return m_selection.inlineEditingItemID(); }
    int inputFocusRequest() const { return m_window.inputFocusRequest(); }
    int searchFocusRequest() const { return m_window.searchFocusRequest(); }
    const std::optional<QString> &saveStatusMessage() const { return m_statusLine.message(); }
    const QColor &saveStatusColor() const { return m_statusLine.color(); }
    QuickCardTab quickCardTab() const { return m_draft.tab(); }
    const std::optional<ClipboardImagePayload> &pendingMedia() const { return m_draft.pendingMedia(); }
    const std::optional<QString> &previewedMediaNoteID() const { return m_selection.previewedMediaNoteID(); }
    const QString &searchQuery() const { return m_lists.searchQuery(); }
    const QString &draftNote() const { return m_draft.text(); }
    // A draft whose save failed could be kept nowhere: quitting now loses it.
    bool hasDraftKeptNowhere() const { return m_draft.hasDraftKeptNowhere(); }
    const ContextLayerList &availableContextLayers() const { return m_contextLock.layers(); }
    // The lists could not be read: what they hold is not what is stored, so no view says "empty".
    bool listsUnreadable() const { return m_errorLine.listsUnreadable(); }

    void setSelectedItemID(std::optional<QString> id) { m_selection.select(std::move(id)); }
    void setActiveInlineEditingItemID(std::optional<QString> id) { m_selection.editInline(std::move(id)); }
    void setPreviewedMediaNoteID(std::optional<QString> id) { m_selection.preview(std::move(id)); }
    // Runs the search of the locked context after every change.
    void setSearchQuery(const QString &query);
    void setDraftNote(const QString &text) { m_draft.setText(text); }
    void setQuickCardTab(QuickCardTab tab) { m_draft.setTab(tab); }
    void setPendingMedia(std::optional<ClipboardImagePayload> payload) { m_draft.setPendingMedia(std::move(payload)); }
    void setStorageErrorMessage(std::optional<QString> message) { m_errorLine.setMessage(std::move(message)); }

    // The "Recover" action beside a damaged store's sentence; set once by the window coordinator.
    void setStoreRecovery(StoreRecoveryAction *action);
    bool offersStoreRecovery() const { return m_errorLine.offersStoreRecovery(); }
    void recoverStoreFromView() { m_errorLine.recoverStore(); }

    const Callbacks &callbacks() const { return m_callbacks; }
    // The panels, once built.
    PanelSurface *panel() const { return m_window.panel(); }
    PanelSurface *mediaPreviewPanel() const { return m_mediaPreview.panel(); }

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
    // Opening, locking, hiding
    OverlayPanelCallbacks panelCallbacks();
    void clearLockedOverlayContext();

    // Live context
    void moveLock(const ResolvedContext &context, bool differsFromLive);

    // Lists
    void archiveSelectedItemFromShortcut();
    // After an archive or delete: the composer, the in-card preview and the preview panel let go.
    void releaseRemovedItem(const QString &itemId);
    // A store change of one listed item. On failure the card's error line and the log line
    // "<action> failed itemId=...", and false.
    bool changeItem(const NoteRecord &item, const QString &action, const std::function<void()> &change);
    void repairWebsiteContextIconIfNeeded(const ContextRecord &contextRecord, const QUrl &url, const QString &domain);

    // Saving
    enum class SaveSource { selectedTab, taskShortcut };
    void saveDraftForSelectedTab();
    void saveDraft(NoteType type, SaveSource source);
    void saveLinkForSelectedTab();
    bool discardInternalDiagnosticDraftIfNeeded(const QString &text);
    // Refuses a text longer than an item holds: a status line says so and the text stays.
    bool refuseOverlongText(const QString &text);
    // Refuses to open an item longer than an item holds in an editor: the line says so. True when refused.
    bool refuseEditingOverlongItem(const NoteRecord &item);
    // The whole item to open in an editor (a listed row holds only the start of a long text); none
    // when it is refused as too long, or could not be read (the line says why).
    std::optional<NoteRecord> wholeItemToEdit(const NoteRecord &item);
    // Puts the whole item in place of its shortened rows in every list.
    void showWholeItem(const NoteRecord &whole);
    // Writes a copied text to the clipboard and says so; an empty text is not copied.
    void copyText(const QString &text);
    // A failed note, task or link save: the status line goes, the sentence stays, the draft stays
    // (also across a hide). The failure is logged after "save failed ".
    void failSave(const QString &message, const QString &failure);

    // Link titles
    // Looks the page's title and the site's favicon up and writes what was found into the item.
    void enrichLinkMetadataAsync(const NoteRecord &item, const DetectedURL &detected);
    void applyLinkMetadata(const NoteRecord &item, const std::optional<QString> &title, const QString &faviconPath);

    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    ContextRepository &m_contextRepository;
    NoteRepository &m_noteRepository;
    AttachmentRepository &m_attachmentRepository;
    MediaStorageService &m_mediaStorageService;
    LinkMetadataService &m_linkMetadataService;
    WebsiteIconService &m_websiteIconService;
    PointerAndScreens &m_pointerAndScreens;
    Pasteboard &m_pasteboard;
    Workspace &m_workspace;
    const Callbacks m_callbacks;
    Logger m_logger{QStringLiteral("Overlay")};

    // The parts, each after those it uses.
    CardWindow m_window;
    CardStatusLine m_statusLine;
    CardErrorLine m_errorLine;
    ContextLock m_contextLock;
    CardSelection m_selection;
    CardLists m_lists;
    ComposerDraft m_draft;
    StoredContext m_storedContext;
    CardMediaPreview m_mediaPreview;
    PastedImages m_pastedImages;

};

} // namespace tallowmark
