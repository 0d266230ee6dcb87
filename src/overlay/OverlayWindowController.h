#pragma once

#include "capture/ContextLayerOption.h"
#include "capture/ContextLayerResolver.h"
#include "capture/DetectedURL.h"
#include "core/GuardedCompletion.h"
#include "core/OverlayMode.h"
#include "core/OverlayPresentationState.h"
#include "core/OverlayTriggerSource.h"
#include "core/QuickCardTab.h"
#include "core/ResolvedContext.h"
#include "overlay/HotCorner.h"
#include "overlay/MediaPreviewContent.h"
#include "overlay/OverlayPlacement.h"
#include "overlay/PanelSurface.h"
#include "overlay/card/CardErrorLine.h"
#include "overlay/card/CardSelection.h"
#include "overlay/card/CardSupport.h"
#include "overlay/card/CardWindow.h"
#include "overlay/card/CardStatusLine.h"
#include "overlay/card/ContextLock.h"
#include "platform/Logger.h"
#include "platform/PointerAndScreens.h"
#include "store/AttachmentRecord.h"
#include "store/ClipboardImagePayload.h"
#include "store/ContextRecord.h"
#include "store/DataFolderLock.h"
#include "store/KeptDraftFile.h"
#include "store/MediaItem.h"
#include "store/NoteRecord.h"
#include "store/StoreWorker.h"
#include "store/StoredMediaFile.h"
#include "store/TallowMarkDiagnostics.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tallowmark {

struct SharedRead;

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

using NoteList = std::vector<NoteRecord>;
using MediaItemList = std::vector<MediaItem>;
using AttachmentsByNoteID = QHash<QString, AttachmentRecord>;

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

    static constexpr int quickCardRowLimit = 20;
    static constexpr std::chrono::milliseconds saveStatusDuration = CardStatusLine::duration;
    // The card's sentences in English, as tests compare them; the card shows them in the user's
    // language ("QuickCard" catalogue).
    static inline const QString &storageUnavailableMessage = CardErrorLine::storageUnavailableMessage;
    static inline const QString &editedItemGoneMessage = CardErrorLine::editedItemGoneMessage;
    // Text refused as this program's own log lines; the composer keeps it.
    static inline const QString diagnosticTextSkippedMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Skipped diagnostic text. Your text is kept."));
    // A draft whose save failed, offered again at the next opening on its context.
    static inline const QString keptDraftRestoredMessage = QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Restored what couldn’t be saved last time."));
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
    bool ensureDatabaseContextReady();
    // Waits until the store's worker has run the writes given to it and hands their outcomes on now
    // (they arrive in a later turn of the loop otherwise).
    void finishStoreWork();
    // Quitting: when the store's worker is still busy (a long computation the program will not wait
    // for), the composer's unsaved text and image are kept in the kept-drafts file, as a failed
    // save's are, and so are images whose save is still running. Whether the worker was done.
    bool keepUnsavedWorkForQuit();
    bool storedContextExists(const QString &contextKey);
    // Reloads the lists the card's face shows; the flag re-fits the quick card afterwards.
    void loadItemsForCurrentDatabaseContext(bool adjustQuickCardFrame);
    // The quick card's rows for the selected tab, at most 20.
    NoteList quickCardRecentItems() const;
    // The expanded view's lists hold at most this many items each: the first page when it is
    // switched to or its context changes, twice as many each time it asks for more.
    static constexpr qint64 expandedFirstPage = 100;
    qint64 expandedItemLimit() const { return m_expandedItemLimit; }
    // The expanded view was scrolled to the end of a list that holds only its first part.
    void loadMoreExpandedItemsFromView();
    void searchCurrentContext();
    void clearLoadedItems();
    void clearDraft();
    void archiveSelectedItemFromShortcut();
    const std::optional<ContextRecord> &databaseContext() const { return m_databaseContext; }

    // --- Saving from the composer and the options menu ---
    // A pending image is saved by every entry point before the text is looked at.
    bool canSaveDraft() const;
    QString quickCardPlaceholder() const;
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
    NoteList expandedRecentNoteItems() const;
    bool isSearching() const;

    // --- Pasted images ---
    void handlePasteImageFromView(const ClipboardImagePayload &payload);
    // The pending image's preview, decoded on a worker: the card shows the image's place until then.
    void decodePendingMediaPreview(const ClipboardImagePayload &payload);
    // The composer refused a paste that would have made the draft longer than an item holds.
    void refusePasteTooLongFromView();
    // The composer refused a pasted image of more pixels than an image may hold.
    void refusePasteImageTooLargeFromView();
    void cancelPendingMediaFromView();
    // A paste is receiving an image (true): its place shows at once, and Return meanwhile says the
    // image is still arriving; the paste has ended (false): a place no image came for goes.
    void receivingPastedImageFromView(bool receiving);
    // The pending image as a kept draft holds it: none while only its place is shown.
    std::optional<ClipboardImagePayload> keptPendingMedia() const;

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
    void openMediaPreviewFromView(const NoteRecord &item);
    void copyMediaFromView(const NoteRecord &item);
    void revealMediaFromView(const NoteRecord &item);
    void openMediaExternallyFromView(const NoteRecord &item);
    void openMediaInExpandedFromView(const NoteRecord &item);
    PanelSurface &makeMediaPreviewPanelIfNeeded();
    void presentMediaPreviewPanel(PanelSurface &panel, const ScreenGeometry &screen);
    void closeMediaPreviewPanel(bool refocusQuickCard);
    // The preview panel's place beside the card on the screen.
    QRect mediaPreviewFrame(QSize panelSize, const ScreenGeometry &screen) const;
    const std::optional<QString> &previewPanelMediaNoteID() const { return m_previewPanelMediaNoteID; }
    void setPreviewPanelMediaNoteID(std::optional<QString> id) { m_previewPanelMediaNoteID = std::move(id); }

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
    const std::optional<QString> &frontmostNotice() const { return m_frontmostNotice; }
    void setFrontmostNotice(std::optional<QString> notice);
    const NoteList &recentItems() const { return m_recentItems; }
    const NoteList &recentTaskItems() const { return m_recentTaskItems; }
    const NoteList &recentMediaItems() const { return m_recentMediaItems; }
    const NoteList &pinnedItems() const { return m_pinnedItems; }
    const NoteList &openTasks() const { return m_openTasks; }
    const NoteList &linkItems() const { return m_linkItems; }
    const NoteList &allItems() const { return m_allItems; }
    const MediaItemList &mediaItems() const { return m_mediaItems; }
    const AttachmentsByNoteID &mediaAttachmentsByNoteID() const { return m_mediaAttachmentsByNoteID; }
    const NoteList &searchResults() const { return m_searchResults; }
    const std::optional<QString> &selectedItemID() const { return m_selection.selectedItemID(); }
    const std::optional<QString> &activeInlineEditingItemID() const { return m_selection.inlineEditingItemID(); }
    int inputFocusRequest() const { return m_window.inputFocusRequest(); }
    int searchFocusRequest() const { return m_window.searchFocusRequest(); }
    const std::optional<QString> &saveStatusMessage() const { return m_statusLine.message(); }
    const QColor &saveStatusColor() const { return m_statusLine.color(); }
    QuickCardTab quickCardTab() const { return m_quickCardTab; }
    const std::optional<ClipboardImagePayload> &pendingMedia() const { return m_pendingMedia; }
    const std::optional<QString> &previewedMediaNoteID() const { return m_selection.previewedMediaNoteID(); }
    const QString &searchQuery() const { return m_searchQuery; }
    const QString &draftNote() const { return m_draftNote; }
    // A draft whose save failed could be kept neither beside the store nor in the state folder:
    // quitting now loses it.
    bool hasDraftKeptNowhere() const { return m_draftKeptNowhere; }
    const ContextLayerList &availableContextLayers() const { return m_contextLock.layers(); }
    // The lists could not be read: what they hold is not what is stored, so no view says "empty".
    bool listsUnreadable() const { return m_errorLine.listsUnreadable(); }

    void setSelectedItemID(std::optional<QString> id) { m_selection.select(std::move(id)); }
    void setActiveInlineEditingItemID(std::optional<QString> id) { m_selection.editInline(std::move(id)); }
    void setPreviewedMediaNoteID(std::optional<QString> id) { m_selection.preview(std::move(id)); }
    // Runs the search of the locked context after every change.
    void setSearchQuery(const QString &query);
    void setDraftNote(const QString &text);
    void setQuickCardTab(QuickCardTab tab);
    void setPendingMedia(std::optional<ClipboardImagePayload> payload);
    void setStorageErrorMessage(std::optional<QString> message) { m_errorLine.setMessage(std::move(message)); }

    // The "Recover" action beside a damaged store's sentence; set once by the window coordinator.
    void setStoreRecovery(StoreRecoveryAction *action);
    bool offersStoreRecovery() const { return m_errorLine.offersStoreRecovery(); }
    void recoverStoreFromView() { m_errorLine.recoverStore(); }

    const Callbacks &callbacks() const { return m_callbacks; }
    // The panels, once built.
    PanelSurface *panel() const { return m_window.panel(); }
    PanelSurface *mediaPreviewPanel() const { return m_mediaPreviewPanel.get(); }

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
    void prepareStorageForLockedContext();
    // A preparation that could not read the context's row: the card says why and lists nothing.
    void failPreparation(const std::exception_ptr &failure);
    // The writes of the last preparation (the context's row, its last-seen time, a project's row
    // and link), in one transaction on the store's worker; nothing when they were written already.
    void writePendingContextOpening();
    // The same writes made now, on this thread, when the worker has not made them yet.
    void finishContextOpeningNow();
    struct PendingContextOpening;
    void applyContextOpening(const PendingContextOpening &opening, const StoreWorker::Outcome<ContextRecord> &outcome);
    // Waits on the store's worker for another program's lock to go, then prepares the shown card's
    // store again. Once at a time.
    void tryAgainWhenTheLockGoes();
    void setMediaItems(MediaItemList media);
    // The lists every face of the card reads (its recent notes, tasks, links and media), read together
    // in one read of the store; each is set as soon as it is read, and what ended the read is kept.
    struct SharedLists {
        std::optional<NoteList> recent;
        std::optional<NoteList> tasks;
        std::optional<NoteList> links;
        std::optional<MediaItemList> media;
        std::exception_ptr failure;
    };
    void readSharedLists(SharedRead &read, const QString &contextId, SharedLists &lists);
    // loadItemsForCurrentDatabaseContext with those lists read already.
    void loadItems(bool adjustQuickCardFrame, SharedLists lists);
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
    // Keeps the composer's draft for the next opening on the visible context when its save failed.
    void keepFailedDraft();
    // The composer's draft was not stored (a failed or refused save): it is kept, on disk too.
    void markDraftUnsaved();
    // Brings the file of kept drafts in line with the drafts kept and the open card's unsaved one.
    void persistKeptDrafts();
    // Puts a kept draft of the visible context back into an empty composer.
    void offerKeptDraft();

    // Pasted images
    // Stores the pending image as a media item of the stored context; the files are written on the
    // media storage's worker. One save of a payload at a time.
    void savePendingMedia();
    struct MediaSave {
        ClipboardImagePayload payload;
        QString contextId;
        NoteRecord item;
        // The opening of the card the save began in.
        quint64 cardSession = 0;
        // Where a failure after a hide keeps the image and its caption.
        QString contextKey;
        QString caption;
        // The data folder, held until the save is done or undone.
        std::shared_ptr<const DataFolderLock> dataFolder;
    };
    void continueMediaSave(const MediaSave &save, const StoredMediaFile &file);
    void finishMediaSave(const MediaSave &save);
    void failMediaSave(const MediaSave &save, const std::exception &error);

    // Link titles
    // Looks the page's title and the site's favicon up and writes what was found into the item.
    void enrichLinkMetadataAsync(const NoteRecord &item, const DetectedURL &detected);
    void applyLinkMetadata(const NoteRecord &item, const std::optional<QString> &title, const QString &faviconPath);

    // Media preview
    // The attachment of a listed media item, as loaded with the lists.
    std::optional<AttachmentRecord> listedAttachment(const QString &itemId) const;
    // The listed media item of an item, with its attachment.
    std::optional<MediaItem> mediaItem(const NoteRecord &item) const;
    // The image is read on the media storage's worker; the panel appears when it is read, unless a
    // newer preview was asked for or the card went away meanwhile.
    void presentMediaPreviewPanel(const MediaItem &item);
    struct MediaPreviewPresentation {
        std::optional<QImage> image;
        QSize displayImageSize;
        QRect frame;
    };
    MediaPreviewPresentation makeMediaPreviewPresentation(const MediaItem &item, const std::optional<QImage> &image,
                                                          const ScreenGeometry &screen) const;

    // Hands the finished future to the handler on the main thread, unless the controller is gone by
    // then. (A context object given to QFuture::then must outlive the future in Qt 6.4.)
    template <typename T, typename Handler>
    void whenFinished(QFuture<T> future, Handler handler)
    {
        future.then([done = GuardedCompletion<QFuture<T>>(this, std::move(handler))](QFuture<T> finished) {
            done.post(finished);
        });
    }

    // Publishing: assigns and signals when the value changed.
    template <typename T>
    void publish(T &field, T value, void (OverlayWindowController::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        emit(this->*changed)();
    }

    void log(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose) const;

    OverlayContextSource &m_contextSource;
    ContextRepository &m_contextRepository;
    NoteRepository &m_noteRepository;
    AttachmentRepository &m_attachmentRepository;
    ProjectRepository &m_projectRepository;
    MediaStorageService &m_mediaStorageService;
    LinkMetadataService &m_linkMetadataService;
    WebsiteIconService &m_websiteIconService;
    PointerAndScreens &m_pointerAndScreens;
    PanelFactory &m_panelFactory;
    Pasteboard &m_pasteboard;
    Workspace &m_workspace;
    const Callbacks m_callbacks;
    Logger m_logger{QStringLiteral("Overlay")};
    CardWindow m_window;
    CardStatusLine m_statusLine;
    CardErrorLine m_errorLine;
    ContextLock m_contextLock;
    CardSelection m_selection;

    // Published state
    std::optional<QString> m_frontmostNotice;
    NoteList m_recentItems;
    NoteList m_recentTaskItems;
    NoteList m_recentMediaItems;
    NoteList m_pinnedItems;
    NoteList m_openTasks;
    NoteList m_linkItems;
    NoteList m_allItems;
    MediaItemList m_mediaItems;
    AttachmentsByNoteID m_mediaAttachmentsByNoteID;
    NoteList m_searchResults;
    QuickCardTab m_quickCardTab = QuickCardTab::notes;
    std::optional<ClipboardImagePayload> m_pendingMedia;
    QString m_searchQuery;
    QString m_draftNote;

    // Internal state
    std::unique_ptr<PanelSurface> m_mediaPreviewPanel;
    std::optional<ContextRecord> m_databaseContext;
    // The context a preparation read but has not written yet: the card shows first, so no write (and
    // no wait for the disk) lies between the key press and the card.
    struct PendingContextOpening {
        ResolvedContext context;
        QString expectedId;
    };
    std::optional<PendingContextOpening> m_pendingContextOpening;
    // Given to the store's worker, its outcome not yet seen; each preparation and each write made
    // here takes a new turn, and a late outcome of an older turn is dropped.
    std::optional<PendingContextOpening> m_contextOpeningInFlight;
    quint64 m_contextOpeningTurn = 0;
    bool m_waitingForLockToGo = false;
    // Its end waits for the writes given to it, which use the repositories only.
    StoreWorker m_storeWorker;
    // The stored context whose lists were last read in full, so a failed read after a switch empties
    // the lists it could not read instead of keeping another context's items.
    std::optional<QString> m_loadedContextId;
    qint64 m_expandedItemLimit = expandedFirstPage;
    std::optional<NoteRecord> m_editingItem;
    std::optional<QString> m_previewPanelMediaNoteID;
    bool m_isClosingMediaPreviewPanel = false;
    // Counts previews asked for; a preview whose image arrives after a newer one was asked is dropped.
    quint64 m_mediaPreviewRequests = 0;
    // Pasted images whose save is running, by payload id.
    QSet<QUuid> m_mediaSavesInFlight;
    // The place shown for an image a paste is still receiving.
    std::optional<QUuid> m_receivingImageID;
    // Decodes the previews of pasted images, off the thread that draws.
    QThreadPool m_imagePreviews;
    // The composer holds a draft whose last save failed.
    bool m_draftSaveFailed = false;
    // A draft whose save failed could be written neither beside the store nor in the state folder.
    bool m_draftKeptNowhere = false;
    // Drafts whose save failed, by context key, until the next opening on that context; read from
    // their file at start, so a restart loses none.
    KeptDraftFile m_keptDraftFile;
    KeptDraftFile::Drafts m_keptDrafts;
    // What the file holds now.
    KeptDraftFile::Drafts m_persistedDrafts;

};


} // namespace tallowmark
