#pragma once

#include "store/AttachmentRecord.h"
#include "store/NoteRecord.h"
#include "views/LayoutsByWidth.h"
#include "views/TextBlock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace tallowmark {

class ImageCache;

// Where the parts of an item row lie at a given width (pure geometry).
struct ItemRowLayout {
    QRectF icon;
    QRectF textColumn;
    TextBlock primary;
    std::optional<TextBlock> comment;
    TextBlock metadata;
    QPointF primaryAt;
    QPointF commentAt;
    QPointF metadataAt;
    std::optional<QRectF> pin;
    double height = 0;

    static ItemRowLayout make(const NoteRecord &item, double width, const QDateTime &now);
    static double iconSide(NoteType type, bool compact);
};

// The leading icon of an item: a note symbol, an open or completed task circle, the link's favicon,
// or the image's thumbnail.
namespace OverlayItemIcon {
void paint(QPainter &painter, const QRectF &frame, const NoteRecord &item,
           const std::optional<AttachmentRecord> &attachment, bool compact, ImageCache &images);
// The image files the item's icon and thumbnail read (a link's favicon, an image's thumbnail and
// file), so a view repaints when one of them is loaded.
QStringList imagePaths(const NoteRecord &item, const std::optional<AttachmentRecord> &attachment);
} // namespace OverlayItemIcon

// One item in the quick card's list: icon, main text, a link's comment, and the kind, age and domain
// line. Clicking the text selects the item; clicking a task's icon completes or reopens it; the
// context menu offers what fits the item's kind. By keyboard (the list moves between rows): Return
// selects, Space completes a task (selects any other kind), Delete asks before archiving, and the
// Menu key or Shift+F10 opens the context menu, whose entries show those keys.
class OverlayItemRow final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        NoteRecord item;
        std::optional<AttachmentRecord> attachment;
        // The moment ages are counted to; the time of apply() when invalid.
        QDateTime now;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void()> onSelect;
        std::function<void()> onToggleTask;
        std::function<void()> onTogglePin;
        std::function<void()> onArchive;
        std::function<void()> onOpenLink;
        std::function<void()> onCopyLink;
        std::function<void()> onCopyText;
        std::function<void()> onOpenMediaPreview;
        std::function<void()> onOpenMediaInExpanded;
        std::function<void()> onCopyMedia;
        std::function<void()> onRevealMedia;
    };

    OverlayItemRow(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    const Props &props() const { return m_props; }
    const ItemRowLayout &rowLayout() const;
    // The moment ages are counted to when a screen reader asks: the row's moment, moved on by the
    // time since it was given.
    QDateTime nowForReader() const;

    // Whether the row draws a picture of its image: false for an image whose file is missing or
    // did not read (the row draws a placeholder), true for every other row.
    bool showsImage() const;

    // A press on the text (select) or on the icon (a task's toggle, else select).
    void activate(bool icon);
    // The context menu as it would open now; the caller owns it.
    QMenu *buildMenu(QWidget *parent) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void askToArchive();

    enum class Target { none, icon, text };
    Target targetAt(const QPointF &point) const;
    const ItemRowLayout &layoutFor(int width) const;

    ImageCache &m_images;
    Props m_props;
    QDateTime m_now;
    QElapsedTimer m_sinceNow;
    Callbacks m_callbacks;
    Target m_pressed = Target::none;
    LayoutsByWidth<ItemRowLayout> m_layouts;
};

} // namespace tallowmark
