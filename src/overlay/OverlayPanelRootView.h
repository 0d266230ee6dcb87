#pragma once

#include "core/AppContextType.h"
#include "core/OverlayMode.h"
#include "overlay/OverlayWindowController.h"
#include "views/ExpandedContextView.h"
#include "views/ImageCache.h"
#include "views/QuickCardView.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace tallowmark {

// The root of the overlay panel: shows the quick card or the expanded card as the controller's mode
// says, feeds every input of the card shown from the controller and binds every action of it to one
// operation of the controller. It follows the controller through its change signals, never by
// polling: a burst of changes (a reload sets a dozen lists) is drawn once, one event-loop turn
// later, or, while the panel is hidden, when it is shown next. Switching between the two cards
// cross-fades them. Escape that no editor took goes to the controller's Escape cascade. Made once,
// with the panel; lives as long as the controller. The expanded card is made when first asked for,
// and then kept.
class OverlayPanelRootView final : public QWidget {
    Q_OBJECT

public:
    // Decoded thumbnails and previewed images are kept in bounded caches of the view's own.
    static constexpr int previewMaximumSide = 1600;
    static constexpr qint64 previewMaximumBytes = 64LL * 1024 * 1024;
    // What a closed card keeps for its next opening: the thumbnails and icons it showed last (a row's
    // decoded thumbnail takes about 120 KiB), the copies of its frame at the last sizes it took, and
    // the shaped glyphs of the lines it drew last. Previewed images are let go.
    static constexpr qint64 closedCardImageBytes = 1024 * 1024;
    static constexpr qsizetype closedCardPaintedBytes = 1024 * 1024;
    static constexpr int closedCardShapedLines = 256;
    // The freed memory goes back to the system once the card has stayed closed this long.
    static constexpr std::chrono::milliseconds giveBackDelay{2000};

    OverlayPanelRootView(OverlayWindowController &controller, std::function<bool()> isVerboseLoggingEnabled,
                         QWidget *parent = nullptr);
    ~OverlayPanelRootView() override;

    QuickCardView &quickCard() const { return *m_quickCard; }
    // Made on first call.
    ExpandedContextView &expandedView();
    // The card on screen now.
    OverlayMode shownMode() const { return m_shownMode; }
    // Draws the controller's state at once instead of one turn later.
    void rebuildNow();

    // The derived inputs of both cards, as pure functions.
    static QString contextPillText(AppContextType type);
    static std::optional<MediaItem> previewedMediaItem(const MediaItemList &mediaItems,
                                                       const std::optional<QString> &previewedMediaNoteID);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void scheduleRebuild();

private:
    void showDraftAtOnce();
    void serveFocusRequest();
    void rebuild();
    void rebuildIfShown();
    void showCard(OverlayMode mode);
    void placeCards();
    void releaseWhileClosed();
    QuickCardView::Props quickCardProps() const;
    ExpandedContextView::Props expandedProps();
    QuickCardView::Callbacks quickCardCallbacks();
    ExpandedContextView::Callbacks expandedCallbacks();

    OverlayWindowController &m_controller;
    std::function<bool()> m_isVerboseLoggingEnabled;
    ImageCache m_images;
    ImageCache m_previews{previewMaximumSide, previewMaximumBytes};
    QuickCardView *m_quickCard = nullptr;
    ExpandedContextView *m_expanded = nullptr;
    // The controller's search focus request when this view was made: the expanded card's search
    // field, made later, counts only requests after it as new, as if it had been made with the view.
    int m_searchFocusRequestAtStart = 0;
    OverlayMode m_shownMode = OverlayMode::quickCard;
    bool m_rebuildPending = false;
    QTimer m_giveBack;

    // The expanded card's long lists, converted again only after the controller changed them.
    struct ExpandedLists {
        QList<NoteRecord> pinnedItems;
        QList<NoteRecord> openTasks;
        QList<NoteRecord> linkItems;
        QList<NoteRecord> recentNoteItems;
        QList<NoteRecord> searchResults;
        QList<MediaItem> mediaItems;
    };
    ExpandedLists m_lists;
    bool m_listsStale = true;
};

// The content of the overlay panel: the card's body hosting the root view. What the panel factory
// makes when it builds the overlay panel.
QWidget *makeOverlayPanelContent(OverlayWindowController &controller, std::function<bool()> isVerboseLoggingEnabled);

// The content of the media preview panel for one image: the card's body hosting the preview.
QWidget *makeMediaPreviewPanelContent(MediaPreviewContent content);

} // namespace tallowmark
