#pragma once

#include "capture/ContextLayerOption.h"
#include "core/QuickCardTab.h"
#include "core/ResolvedContext.h"
#include "store/AttachmentRecord.h"
#include "store/ClipboardImagePayload.h"
#include "store/MediaItem.h"
#include "store/NoteRecord.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace tallowmark {

class CapsuleButton;
class CardComposer;
class ContextIconView;
class ContextLayerAlternateIconButton;
class ExpandedItemList;
class ImageCache;
class MediaComposerView;
class MediaPreviewOverlay;
class OverlayActionButton;
class OverlayComposerField;
class OverlayContextDetails;
class OverlaySavingContextView;
class OverlayShortcutButton;
class OverlayShortcutLabel;
class SearchBar;
class TextLabel;

// The large form of the overlay card: the whole memory of the locked context on one page. The
// context's header, where new items go, a search field, the composer (or the image composer while a
// pasted image waits) with its shortcut row, and every item as an editable card in sections, or the
// search results. A previewed image lies over it all. It keeps no state of its own beyond what its
// editors hold: the controller hands it every value through apply() and receives every action
// through a callback. Its background is clear; the panel draws the card's body behind it.
class ExpandedContextView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        ResolvedContext context;
        // The composer's text; while an image is pending, its caption.
        QString draftNote;
        QList<NoteRecord> pinnedItems;
        QList<NoteRecord> openTasks;
        QList<NoteRecord> linkItems;
        QList<NoteRecord> recentNoteItems;
        QList<NoteRecord> searchResults;
        bool isSearching = false;
        QString searchQuery;
        QString contextPillText;
        QString savingContextTitle;
        std::optional<ResolvedContext> switchContext;
        QString placeholder;
        bool canSave = false;
        int inputFocusRequest = 0;
        int searchFocusRequest = 0;
        std::optional<QString> activeEditingItemID;
        std::optional<QString> storageErrorMessage;
        // The store is damaged: "Recover" is offered beside its sentence.
        bool offersStoreRecovery = false;
        // The lists could not be read: an empty list is not an empty context.
        bool listsUnreadable = false;
        bool canSwitchToCurrentContext = false;
        QHash<QString, AttachmentRecord> mediaAttachmentsByNoteID;
        QList<MediaItem> mediaItems;
        std::optional<ClipboardImagePayload> pendingMedia;
        std::optional<MediaItem> previewedMediaItem;
        bool hasMultipleContextLayers = false;
        std::optional<ContextLayerOption> alternateContextLayer;
        QList<ContextLayerOption> contextLayerOptions;
        QuickCardTab preferredTab = QuickCardTab::notes;
        // The titles of the sections whose list the controller has read only in part: scrolled to
        // their end, the view asks for more.
        QSet<QString> partialSections;
        // The moment item ages are counted to; the time of apply() when invalid.
        QDateTime now;
    };

    struct Callbacks {
        // The composer's text binding: every edit of the draft or caption.
        std::function<void(const QString &)> onDraftNoteChange;
        // The search field's binding: every edit of the query.
        std::function<void(const QString &)> onSearchQueryChange;
        std::function<void()> onSave;
        std::function<void()> onSaveTask;
        std::function<void(const NoteRecord &)> onSelectItem;
        // Stores an inline edit; true when it was stored.
        std::function<bool(const NoteRecord &, const QString &)> onUpdateItem;
        std::function<void()> onCancelEditing;
        std::function<void(const NoteRecord &)> onToggleTask;
        std::function<void(const NoteRecord &)> onTogglePin;
        std::function<void(const NoteRecord &)> onArchive;
        std::function<void(const NoteRecord &)> onDelete;
        std::function<void(const NoteRecord &)> onOpenLink;
        std::function<void(const NoteRecord &)> onCopyLink;
        std::function<void(const ClipboardImagePayload &)> onPasteImage;
        std::function<void()> onCancelPendingMedia;
        // A paste into the composer refused: the text would have been longer than an item holds.
        std::function<void()> onPasteTooLong;
        // A pasted image refused: it holds more pixels than an image may.
        std::function<void()> onPasteImageTooLarge;
        // A paste is receiving an image (true) and has ended (false).
        std::function<void(bool)> onReceivingPastedImage;
        std::function<void(const NoteRecord &)> onOpenMediaPreview;
        std::function<void()> onCloseMediaPreview;
        std::function<void(const NoteRecord &)> onCopyMedia;
        std::function<void(const NoteRecord &)> onRevealMedia;
        std::function<void()> onSwitchToCurrentContext;
        std::function<void(const ContextLayerOption &)> onSwitchToLayer;
        std::function<void()> onFocusInput;
        std::function<void()> onCollapse;
        std::function<void()> onClose;
        std::function<void()> onOpenDashboard;
        // Scrolled to the end of a partial section.
        std::function<void()> onLoadMore;
        std::function<void()> onRecoverStore;
    };

    // Thumbnails and icons come from images; the previewed image, larger, from previews.
    ExpandedContextView(ImageCache &images, ImageCache &previews, Props props, Callbacks callbacks,
                        QWidget *parent = nullptr);
    ~ExpandedContextView() override;

    // Updates every child in place: cards are kept by item id, and neither the composer nor the
    // search field nor an inline editor is ever rebuilt while it holds the keyboard.
    void apply(Props props);
    const Props &props() const { return m_props; }

    // The parts, for tests.
    ContextIconView *contextIcon() const { return m_contextIcon; }
    OverlayContextDetails *contextDetails() const { return m_details; }
    ContextLayerAlternateIconButton *alternateLayerButton() const { return m_alternate; }
    CapsuleButton *openDashboardButton() const { return m_openDashboard; }
    OverlayActionButton *collapseButton() const { return m_collapse; }
    OverlayActionButton *closeButton() const { return m_close; }
    OverlaySavingContextView *savingLine() const { return m_savingLine; }
    SearchBar *searchBar() const { return m_search; }
    CardComposer *cardComposer() const { return m_composer; }
    OverlayComposerField *composer() const;
    // Absent until an image is first pending.
    MediaComposerView *mediaComposer() const;
    // The shortcut row's captions, in order, as shown.
    QStringList shortcutTexts() const;
    QList<OverlayShortcutButton *> shortcutButtons() const;
    TextLabel *storageErrorLabel() const { return m_error; }
    CapsuleButton *recoverStoreButton() const { return m_recoverStore; }
    ExpandedItemList *itemList() const { return m_list; }
    // Absent until an image is first previewed.
    MediaPreviewOverlay *mediaPreview() const { return m_preview; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void refresh();
    void refreshShortcutRow();
    // The store's sentence at the end of the shortcut row when it fits there on one line, else on
    // lines of its own under the row, as wide as the row.
    void placeStorageError();
    void refreshPreview();
    // Says what a search found, once for each query and outcome.
    void tellSearchOutcome();

    ImageCache &m_images;
    ImageCache &m_previews;
    Props m_props;
    Callbacks m_callbacks;

    QWidget *m_column = nullptr;
    ContextIconView *m_contextIcon = nullptr;
    OverlayContextDetails *m_details = nullptr;
    ContextLayerAlternateIconButton *m_alternate = nullptr;
    CapsuleButton *m_openDashboard = nullptr;
    OverlayActionButton *m_collapse = nullptr;
    OverlayActionButton *m_close = nullptr;
    OverlaySavingContextView *m_savingLine = nullptr;
    SearchBar *m_search = nullptr;
    CardComposer *m_composer = nullptr;
    OverlayShortcutButton *m_saveButton = nullptr;
    OverlayShortcutButton *m_secondButton = nullptr;
    OverlayShortcutLabel *m_removeLabel = nullptr;
    OverlayShortcutLabel *m_searchLabel = nullptr;
    OverlayShortcutLabel *m_newLabel = nullptr;
    QHBoxLayout *m_shortcutRow = nullptr;
    QHBoxLayout *m_errorRow = nullptr;
    TextLabel *m_error = nullptr;
    CapsuleButton *m_recoverStore = nullptr;
    bool m_storageErrorBeside = true;
    ExpandedItemList *m_list = nullptr;
    MediaPreviewOverlay *m_preview = nullptr;
    QString m_toldSearch;
};

} // namespace tallowmark
