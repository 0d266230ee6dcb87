#pragma once

#include "capture/ContextLayerOption.h"
#include "core/QuickCardTab.h"
#include "core/ResolvedContext.h"
#include "store/AttachmentRecord.h"
#include "store/ClipboardImagePayload.h"
#include "store/NoteRecord.h"
#include "views/Theme.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace tallowmark {

class CapsuleButton;
class CardComposer;
class ContextIconView;
class ImageCache;
class MediaComposerView;
class OverlayActionButton;
class OverlayCardOptionsMenu;
class OverlayComposerField;
class OverlayContextDetails;
class OverlayItemRow;
class OverlaySavingContextView;
class QuickCardEmptyState;
class QuickCardSegmentedControl;
class RowListKeys;
class StatusLine;
class TextLabel;

// The whole content of the quick card: the header naming the locked context, the composer (or the
// image composer while a pasted image waits), the status line, the tabs with "Show all", the list of
// the selected tab or its empty state, and the line naming where new items go. It keeps no state of
// its own: the overlay's controller hands it every value through apply() and receives every action
// through a callback. Its background is clear; the panel draws the card's body behind it.
class QuickCardView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        ResolvedContext context;
        // The composer's text; while an image is pending, its caption.
        QString draftNote;
        // The rows of the selected tab, in order; the card adds no limit of its own.
        QList<NoteRecord> recentItems;
        QSize cardSize{416, 292};
        QuickCardTab selectedTab = QuickCardTab::notes;
        QString contextPillText;
        QString savingContextTitle;
        std::optional<ResolvedContext> switchContext;
        QString placeholder;
        int inputFocusRequest = 0;
        std::optional<QString> saveStatusMessage;
        Tint saveStatusColor = Theme::QuickCard::savedStatus;
        std::optional<QString> storageErrorMessage;
        // The store is damaged: "Recover" is offered under its sentence.
        bool offersStoreRecovery = false;
        // The rows could not be read: an empty list is not an empty context.
        bool listsUnreadable = false;
        // One line under the header: why the card is not at the app in front.
        std::optional<QString> frontmostNotice;
        bool canSwitchToCurrentContext = false;
        std::optional<ClipboardImagePayload> pendingMedia;
        QHash<QString, AttachmentRecord> mediaAttachmentsByNoteID;
        bool canSaveCurrentPage = false;
        bool hasMultipleContextLayers = false;
        std::optional<ContextLayerOption> alternateContextLayer;
        QList<ContextLayerOption> contextLayerOptions;
        // The moment item ages are counted to; the time of apply() when invalid.
        QDateTime now;
    };

    struct Callbacks {
        // The composer's text binding: every edit of the draft or caption.
        std::function<void(const QString &)> onDraftNoteChange;
        std::function<void()> onSave;
        std::function<void()> onSaveTask;
        std::function<void(const NoteRecord &)> onSelectItem;
        std::function<void(const NoteRecord &)> onToggleTask;
        std::function<void(const NoteRecord &)> onTogglePin;
        std::function<void(const NoteRecord &)> onArchive;
        std::function<void(const NoteRecord &)> onOpenLink;
        std::function<void(const NoteRecord &)> onCopyLink;
        std::function<void(const NoteRecord &)> onCopyText;
        std::function<void(const ClipboardImagePayload &)> onPasteImage;
        std::function<void()> onCancelPendingMedia;
        // A paste into the composer refused: the text would have been longer than an item holds.
        std::function<void()> onPasteTooLong;
        // A pasted image refused: it holds more pixels than an image may.
        std::function<void()> onPasteImageTooLarge;
        // A paste is receiving an image (true) and has ended (false).
        std::function<void(bool)> onReceivingPastedImage;
        std::function<void(const NoteRecord &)> onOpenMediaPreview;
        std::function<void(const NoteRecord &)> onOpenMediaInExpanded;
        std::function<void(const NoteRecord &)> onCopyMedia;
        std::function<void(const NoteRecord &)> onRevealMedia;
        std::function<void(QuickCardTab)> onSelectTab;
        std::function<void()> onSwitchToCurrentContext;
        std::function<void(const ContextLayerOption &)> onSwitchToLayer;
        std::function<void()> onSaveCurrentPage;
        std::function<void()> onCopyContextKey;
        std::function<void()> onClearInput;
        std::function<void()> onSearch;
        std::function<void()> onExpand;
        std::function<void()> onRecoverStore;
        std::function<void()> onShowSettings;
        std::function<void()> onOpenDashboard;
        std::function<void()> onClose;
        // Whether developer mode is on; asked each time the options menu opens.
        std::function<bool()> isVerboseLoggingEnabled;
    };

    QuickCardView(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent = nullptr);
    ~QuickCardView() override;

    // Updates every child in place: rows are kept by item id, and the composer that holds the focus,
    // the caret and the text being written is never rebuilt.
    void apply(Props props);
    const Props &props() const { return m_props; }

    // The list's height cap for a card height: min(max(height - 180, 96), 220).
    static double listHeightCap(double cardHeight);

    // The parts, for the window that hosts the card and for tests.
    ContextIconView *contextIcon() const { return m_contextIcon; }
    OverlayContextDetails *contextDetails() const { return m_details; }
    OverlayCardOptionsMenu *optionsMenu() const { return m_options; }
    OverlayActionButton *closeButton() const { return m_close; }
    CardComposer *cardComposer() const { return m_composer; }
    OverlayComposerField *composer() const;
    // Absent until an image is first pending.
    MediaComposerView *mediaComposer() const;
    StatusLine *statusLine() const { return m_status; }
    QuickCardSegmentedControl *tabControl() const { return m_tabs; }
    CapsuleButton *showAllButton() const { return m_showAll; }
    CapsuleButton *recoverStoreButton() const { return m_recoverStore; }
    QuickCardEmptyState *emptyState() const { return m_emptyState; }
    QScrollArea *list() const { return m_list; }
    QList<OverlayItemRow *> rows() const { return m_rowOrder; }
    OverlaySavingContextView *savingLine() const { return m_savingLine; }
    TextLabel *frontmostNotice() const { return m_frontmostNotice; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void placeContent();
    void refresh();
    void refreshRows();
    // Shows the rows that lie in view (and the one the keyboard is on), hides the others.
    void showRowsInView();
    OverlayItemRow *makeRow(const NoteRecord &item);

    ImageCache &m_images;
    Props m_props;
    Callbacks m_callbacks;

    QWidget *m_content = nullptr;
    ContextIconView *m_contextIcon = nullptr;
    OverlayContextDetails *m_details = nullptr;
    QWidget *m_frontmostNoticeBox = nullptr;
    TextLabel *m_frontmostNotice = nullptr;
    OverlayCardOptionsMenu *m_options = nullptr;
    OverlayActionButton *m_close = nullptr;
    CardComposer *m_composer = nullptr;
    StatusLine *m_status = nullptr;
    QuickCardSegmentedControl *m_tabs = nullptr;
    CapsuleButton *m_showAll = nullptr;
    CapsuleButton *m_recoverStore = nullptr;
    QuickCardEmptyState *m_emptyState = nullptr;
    QScrollArea *m_list = nullptr;
    QWidget *m_listContent = nullptr;
    QVBoxLayout *m_rowLayout = nullptr;
    QHash<QString, OverlayItemRow *> m_rowsById;
    QList<OverlayItemRow *> m_rowOrder;
    RowListKeys *m_rowKeys = nullptr;
    OverlaySavingContextView *m_savingLine = nullptr;
};

} // namespace tallowmark
