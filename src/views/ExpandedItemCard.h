#pragma once

#include "store/AttachmentRecord.h"
#include "store/NoteRecord.h"
#include "views/ExpandedItemCardText.h"
#include "views/LayoutsByWidth.h"
#include "views/TextBlock.h"

#include <QDateTime>
#include <QPointer>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace tallowmark {

class CapsuleButton;
class ImageCache;
class InlineEditField;

// Where the parts of an expanded item card lie at a given width (pure geometry). In inline editing
// only the header is laid out here; the editor and its row follow at bodyTop.
struct ExpandedItemCardLayout {
    struct Button {
        ExpandedItemCardText::ActionButton button;
        TextBlock text;
        QRectF frame;
    };

    QRectF icon;
    TextBlock kind;
    QPointF kindAt;
    std::optional<QRectF> pin;
    TextBlock age;
    QPointF ageAt;
    double bodyTop = 0;

    QRectF content;
    std::optional<QRectF> thumbnail;
    std::optional<QRectF> favicon;
    TextBlock primary;
    QPointF primaryAt;
    std::optional<TextBlock> secondary;
    QPointF secondaryAt;
    QList<Button> buttons;
    QRectF more;
    double height = 0;

    static ExpandedItemCardLayout make(const NoteRecord &item, const std::optional<AttachmentRecord> &attachment,
                                       double width, const QDateTime &now, bool editing);
};

// One item on the expanded card: a header with the item's icon, kind, pin mark and age; its text
// (with a link's icon or an image's thumbnail) and a row of action buttons with a "more" menu. While
// it is the item in inline editing, an editor with "Save" and "Cancel" takes the place of the text
// and the buttons. The only state it keeps is the text being edited; every action leaves through a
// callback. By keyboard (the list moves between cards): Return opens or edits, Space completes a
// task (else edits), Delete asks before deleting, and the Menu key lists every action with its key.
class ExpandedItemCard final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        NoteRecord item;
        std::optional<AttachmentRecord> attachment;
        bool isEditing = false;
        // The moment ages are counted to; the time of apply() when invalid.
        QDateTime now;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void()> onSelect;
        // Stores the edited text; true when it was stored.
        std::function<bool(const QString &)> onUpdate;
        std::function<void()> onCancelEditing;
        std::function<void()> onToggleTask;
        std::function<void()> onTogglePin;
        std::function<void()> onArchive;
        std::function<void()> onDelete;
        std::function<void()> onOpenLink;
        std::function<void()> onCopyLink;
        std::function<void()> onOpenMediaPreview;
        std::function<void()> onCopyMedia;
        std::function<void()> onRevealMedia;
    };

    ExpandedItemCard(ImageCache &images, Props props, Callbacks callbacks, QWidget *parent = nullptr);
    ~ExpandedItemCard() override;

    void apply(Props props);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    const Props &props() const { return m_props; }
    const ExpandedItemCardLayout &cardLayout() const;
    // The moment ages are counted to when a screen reader asks (see OverlayItemRow).
    QDateTime nowForReader() const;
    // Return (false) or Space (true) on the card: open or edit, a task's toggle.
    void activate(bool icon);
    // A painted button of the action row by its index, the more menu past the last: a screen
    // reader's press.
    void pressActionButton(qsizetype index);

    // The text in the editor; empty while not editing.
    const QString &editText() const { return m_editText; }
    // The commit step of "Save" and of Return in the editor.
    void commitEdit();
    // The "more" menu as it would open now; the caller owns it.
    QMenu *buildMoreMenu(QWidget *parent) const;
    // Every action of the card with the key that does it, for the Menu key (and a right click).
    QMenu *buildKeyboardMenu(QWidget *parent);

    InlineEditField *editor() const { return m_editor; }
    CapsuleButton *saveButton() const { return m_save; }
    CapsuleButton *cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void askToDelete();
    // What a click at a point reaches: the icon, the content, a button by index, or the menu.
    struct Target {
        enum class Kind { none, icon, content, button, more } kind = Kind::none;
        qsizetype index = -1;
        bool operator==(const Target &) const = default;
    };
    Target targetAt(const QPointF &point) const;
    void run(const Target &target);
    void runAction(ExpandedItemCardText::Action action);
    void openMoreMenu();
    void startEditing();
    void stopEditing();
    int editingBodyHeight(int width) const;
    void placeEditor();
    const ExpandedItemCardLayout &layoutFor(int width) const;

    ImageCache &m_images;
    Props m_props;
    QDateTime m_now;
    QElapsedTimer m_sinceNow;
    Callbacks m_callbacks;
    QString m_editText;
    InlineEditField *m_editor = nullptr;
    QWidget *m_editRow = nullptr;
    CapsuleButton *m_save = nullptr;
    CapsuleButton *m_cancel = nullptr;
    Target m_pressed;
    LayoutsByWidth<ExpandedItemCardLayout> m_layouts;
};

} // namespace tallowmark
