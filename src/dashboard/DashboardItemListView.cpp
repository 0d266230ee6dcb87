#include "dashboard/DashboardItemListView.h"

#include "dashboard/DashboardAccessibleList.h"
#include "dashboard/DashboardPaintedList.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "views/ImageCache.h"
#include "views/InlineEditField.h"
#include "views/KeyboardNavigation.h"
#include "views/MenuStyle.h"
#include "views/PlatformTexts.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tallowmark {

namespace {

using DashboardTheme::ItemList::bottomPadding;
using DashboardTheme::ItemList::cardSpacing;
using DashboardTheme::ItemList::headingSpacing;
using DashboardTheme::ItemList::sectionSpacing;

} // namespace

// Rows are as tall as what they draw plus the gap after them: a heading is followed by its cards,
// cards by the next card or the next section, and the last row by the list's bottom padding.
class DashboardItemListView::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(DashboardItemListView &view)
        : QStyledItemDelegate(&view)
        , m_view(view)
        , m_cardHeight(DashboardItemCardPainter::cardHeight())
        , m_headingHeight(DashboardItemCardPainter::headingHeight())
    {
    }

    // The drawn part of a row, without the gap after it.
    QRectF contentRect(const QRect &rowRect, int row) const
    {
        const auto *found = m_view.m_model.row(row);
        const double height = found && found->isHeading() ? m_headingHeight : m_cardHeight;
        return QRectF(rowRect.left(), rowRect.top(), rowRect.width(), height);
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const DashboardItemListModel &model = m_view.m_model;
        const auto *row = model.row(index);
        if (!row)
            return {};
        const auto *next = model.row(index.row() + 1);
        double height = row->isHeading() ? m_headingHeight + headingSpacing : m_cardHeight;
        if (!row->isHeading())
            height += !next ? bottomPadding : next->isHeading() ? sectionSpacing : cardSpacing;
        return QSize(0, int(std::ceil(height)));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *row = m_view.m_model.row(index);
        if (!row)
            return;
        const QRectF body = contentRect(option.rect, index.row());
        if (row->isHeading()) {
            DashboardItemCardPainter::paintHeading(*painter, row->heading, body);
            return;
        }
        DashboardItemCardPainter::State state;
        state.hovered = m_view.m_hoveredRow == index.row();
        if (m_view.m_pressed && m_view.m_pressed->row == index.row()
            && m_view.m_pressed->hit.part == DashboardCardHit::Part::pill)
            state.pressedPill = m_view.m_pressed->hit.pillIndex;
        state.now = QDateTime::currentDateTimeUtc();
        state.editing = m_view.m_editor && row->item && row->item->id() == m_view.m_editingItemId;
        DashboardItemCardPainter::paintCard(*painter, row->card, body, state, m_view.m_images);
        if (KeyboardNavigation::ringsHere(&m_view) && index.row() == m_view.keyboardRow())
            KeyboardNavigation::paintRingInside(*painter, body, DashboardTheme::ItemCard::cornerRadius);
    }

private:
    DashboardItemListView &m_view;
    double m_cardHeight;
    double m_headingHeight;
};

DashboardItemListView::DashboardItemListView(ImageCache &images, Callbacks callbacks, QWidget *parent)
    : QListView(parent)
    , m_images(images)
    , m_callbacks(std::move(callbacks))
    , m_delegate(new Delegate(*this))
{
    DashboardPaintedList::setUp(*this, m_model, *m_delegate,
                                int(std::ceil(DashboardItemCardPainter::cardHeight() + cardSpacing)) / 2);
    DashboardAccessibleList::Rows rows;
    rows.press = [this](int row) {
        if (const auto *found = m_model.row(row); found && found->item)
            m_callbacks.onAction(DashboardItemAction::select, *found->item);
    };
    rows.keyboardRow = [this] { return keyboardRow(); };
    DashboardAccessibleList::describe(*this, std::move(rows));
    setAccessibleName(DashboardTr::tr("Items"));

    // A thumbnail or favicon that finished decoding repaints the rows in view.
    connect(&m_images, &ImageCache::imageLoaded, viewport(), [this] { viewport()->update(); });
}

DashboardItemListView::~DashboardItemListView() = default;

void DashboardItemListView::apply(const std::vector<DashboardItemSection> &sections, bool showsContext,
                                  const std::optional<QString> &selectedItemId, const DashboardBuiltListRows &built)
{
    const int keyboardWas = m_keyboardItemId.isEmpty() ? -1 : m_model.rowOfItem(m_keyboardItemId);
    m_model.setSections(sections, showsContext, selectedItemId, built);
    m_selectedItemId = selectedItemId;
    // The card being edited may have moved or gone.
    placeEditor();
    // The card the keyboard was on went (archived, completed out of its filter): the keyboard stays
    // at its place, on the card that took it, or the one before when it was the last.
    if (keyboardWas >= 0 && m_model.rowOfItem(m_keyboardItemId) < 0) {
        const auto isCard = [this](int row) {
            const auto *found = m_model.row(row);
            return found && !found->isHeading();
        };
        int next = -1;
        for (int row = keyboardWas; row < m_model.rowCount() && next < 0; ++row)
            next = isCard(row) ? row : -1;
        for (int row = std::min(keyboardWas, m_model.rowCount()) - 1; row >= 0 && next < 0; --row)
            next = isCard(row) ? row : -1;
        m_keyboardItemId = next >= 0 ? m_model.row(next)->item->id() : QString();
        if (next >= 0) {
            updateRow(next);
            scrollTo(m_model.index(next));
        }
    }
    // Rows may have moved under a pointer that stands still.
    m_pressed.reset();
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    setHoveredRow(viewport()->underMouse() ? hoveredRowAt(pointer) : -1);
    DashboardAccessibleList::keyboardMoved(*this);
}

int DashboardItemListView::hoveredRowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    const auto *row = m_model.row(index);
    return row && !row->isHeading() && cardBody(index.row()).contains(QPointF(point)) ? index.row() : -1;
}

QRectF DashboardItemListView::cardBody(int row) const
{
    return m_delegate->contentRect(visualRect(m_model.index(row)), row);
}

std::optional<DashboardItemListView::Press> DashboardItemListView::pressAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    const auto *row = m_model.row(index);
    if (!row || row->isHeading())
        return std::nullopt;
    const QRectF body = cardBody(index.row());
    if (!body.contains(point))
        return std::nullopt;
    if (const auto hit = DashboardItemCardPainter::hitTest(row->card, body, QPointF(point)))
        return Press{index.row(), *hit};
    return std::nullopt;
}

void DashboardItemListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    m_pressed = pressAt(event->position().toPoint());
    if (m_pressed)
        updateRow(m_pressed->row);
    event->accept();
}

void DashboardItemListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const Press pressed = *m_pressed;
    m_pressed.reset();
    updateRow(pressed.row);
    const auto released = pressAt(event->position().toPoint());
    if (!released || released->row != pressed.row || released->hit != pressed.hit)
        return; // let go elsewhere: no click
    const auto *row = m_model.row(pressed.row);
    const DashboardItem item = *row->item;
    switch (pressed.hit.part) {
    case DashboardCardHit::Part::leading:
        m_callbacks.onAction(row->card.leadingAction, item);
        break;
    case DashboardCardHit::Part::text:
        m_callbacks.onAction(DashboardItemAction::select, item);
        break;
    case DashboardCardHit::Part::pill:
        m_callbacks.onAction(row->card.pills[std::size_t(pressed.hit.pillIndex)].action, item);
        break;
    case DashboardCardHit::Part::menuButton: {
        const QRectF button = DashboardItemCardPainter::geometry(row->card, cardBody(pressed.row)).menuButton;
        openMenu(pressed.row, viewport()->mapToGlobal(button.bottomLeft().toPoint()));
        break;
    }
    }
}

void DashboardItemListView::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = hoveredRowAt(event->position().toPoint());
    setHoveredRow(hovered);
    const auto hit = hovered >= 0 ? pressAt(event->position().toPoint()) : std::nullopt;
    viewport()->setCursor(hit && hit->hit.part != DashboardCardHit::Part::text ? Qt::PointingHandCursor
                                                                                : Qt::ArrowCursor);
}

void DashboardItemListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A card has no double-click action; the second press is a press like the first.
    mousePressEvent(event);
}

void DashboardItemListView::leaveEvent(QEvent *event)
{
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

void DashboardItemListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const int row = keyboardRow();
        if (row >= 0)
            openMenu(row, viewport()->mapToGlobal(cardBody(row).bottomLeft().toPoint()), true);
        return;
    }
    const int row = hoveredRowAt(event->pos());
    if (row >= 0)
        openMenu(row, event->globalPos());
}

int DashboardItemListView::keyboardRow() const
{
    const auto isCard = [this](int row) {
        const auto *found = m_model.row(row);
        return found && !found->isHeading();
    };
    for (const QString &id : {m_keyboardItemId, m_selectedItemId.value_or(QString())}) {
        if (id.isEmpty())
            continue;
        const int row = m_model.rowOfItem(id);
        if (row >= 0)
            return row;
    }
    return DashboardPaintedList::rowForKey(Qt::Key_Home, -1, m_model.rowCount(), 0, isCard);
}

void DashboardItemListView::moveKeyboardTo(int row)
{
    const auto *found = m_model.row(row);
    if (!found || found->isHeading())
        return;
    const int previous = keyboardRow();
    m_keyboardItemId = found->item->id();
    updateRow(previous);
    updateRow(row);
    scrollTo(m_model.index(row));
    DashboardAccessibleList::keyboardMoved(*this);
}

void DashboardItemListView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    const int row = keyboardRow();
    if (row >= 0)
        scrollTo(m_model.index(row));
    viewport()->update();
    // After the list's own focus event, which Qt sends once this returns: a reader keeps the last.
    QMetaObject::invokeMethod(this, [this] { DashboardAccessibleList::keyboardMoved(*this); }, Qt::QueuedConnection);
}

QModelIndex DashboardItemListView::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // The keys move the keyboard's own row (keyPressEvent). Qt's current row stays unset: taking
    // the focus, the list would make its first row current and tell a reader that row, a heading,
    // just before the one the keyboard is on.
    return {};
}

void DashboardItemListView::keyPressEvent(QKeyEvent *event)
{
    const int row = keyboardRow();
    const auto isCard = [this](int each) {
        const auto *found = m_model.row(each);
        return found && !found->isHeading();
    };
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const int page = std::max(1, int(viewport()->height() / DashboardItemCardPainter::cardHeight()));
        const int target = DashboardPaintedList::rowForKey(event->key(), row, m_model.rowCount(), page, isCard);
        if (target >= 0) {
            event->accept();
            if (target != row || m_keyboardItemId.isEmpty()) {
                moveKeyboardTo(target);
                m_callbacks.onAction(DashboardItemAction::select, *m_model.row(target)->item);
            }
            return;
        }
    }
    if (row >= 0) {
        const DashboardItem item = *m_model.row(row)->item;
        // F2 edits a note or task as Return does (the desktop's edit key; a link takes only F2).
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (event->key() == Qt::Key_F2 && modifiers == Qt::NoModifier && editsInPlace(item)) {
            event->accept();
            run(DashboardItemAction::select, item);
            return;
        }
        if (const auto action = actionForKey(item, event->keyCombination())) {
            event->accept();
            run(*action, item);
            return;
        }
    }
    // Tab and the rest go on as in any list; letters do not jump to rows.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        QListView::keyPressEvent(event);
    else
        event->ignore();
}

InlineEditField *DashboardItemListView::editor() const
{
    return m_editor;
}

bool DashboardItemListView::editsInPlace(const DashboardItem &item) const
{
    return m_callbacks.onUpdate && (item.note.type == NoteType::note || item.note.type == NoteType::task);
}

void DashboardItemListView::startEditing(const DashboardItem &item)
{
    stopEditing(false);
    const int row = m_model.rowOfItem(item.id());
    if (row < 0)
        return;
    // The row as the selection left it: read whole, or still shortened when too long to edit.
    const DashboardItem &shown = *m_model.row(row)->item;
    if (shown.note.isShortened())
        return;
    m_editingItemId = item.id();
    scrollTo(m_model.index(row));
    const QRectF body = editorArea(row);
    m_editor = new InlineEditField({shown.note.content, body.height(), body.height()},
                                   {{}, [this] { stopEditing(true); }, [this] { stopEditing(false); }}, viewport());
    // Named as the action that opened it, as the expanded card's editor is.
    m_editor->setAccessibleName(DashboardTr::tr("Edit"));
    placeEditor();
    m_editor->show();
    updateRow(row);
    // Told as it opens: its name, role and text.
    DashboardAccessibleList::aboutToTakeFocus(*m_editor);
    m_editor->setFocus(Qt::OtherFocusReason);
}

void DashboardItemListView::stopEditing(bool commit)
{
    if (!m_editor)
        return;
    const QString text = m_editor->toPlainText();
    const QString id = std::exchange(m_editingItemId, QString());
    InlineEditField *editor = m_editor;
    m_editor = nullptr;
    // The keyboard comes back to the card it left, with its ring; first, so that hiding the editor
    // does not pass the focus on to the next control in between.
    if (editor->hasFocus())
        KeyboardNavigation::focusByKeyboard(this);
    editor->hide();
    editor->deleteLater();
    const int row = m_model.rowOfItem(id);
    updateRow(row);
    if (commit && row >= 0 && m_callbacks.onUpdate)
        m_callbacks.onUpdate(*m_model.row(row)->item, text);
}

void DashboardItemListView::placeEditor()
{
    if (!m_editor)
        return;
    const int row = m_model.rowOfItem(m_editingItemId);
    if (row < 0) {
        stopEditing(false);
        return;
    }
    m_editor->setGeometry(editorArea(row).toAlignedRect());
}

QRectF DashboardItemListView::editorArea(int row) const
{
    // Within the card's padding, so the text being edited keeps off the card's edge.
    using namespace DashboardTheme::ItemCard;
    return cardBody(row).adjusted(paddingX, paddingY, -paddingX, -paddingY);
}

void DashboardItemListView::run(DashboardItemAction action, const DashboardItem &item)
{
    // Edit of a note or task opens it for editing where it stands; it is the selected one too.
    if (action == DashboardItemAction::select && editsInPlace(item)) {
        m_callbacks.onAction(action, item);
        startEditing(item);
        return;
    }
    if (action != DashboardItemAction::archive) {
        m_callbacks.onAction(action, item);
        return;
    }
    DashboardPaintedList::askToArchive(*this, item.note.type, makeCard(item, false, false).primaryText,
                                       [this, item] { m_callbacks.onAction(DashboardItemAction::archive, item); });
}

std::unique_ptr<QMenu> DashboardItemListView::makeMenu(int row)
{
    const auto *found = m_model.row(row);
    if (!found || found->isHeading())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    MenuStyle::apply(*menu);
    const DashboardItem item = *found->item;
    const bool verbose = m_callbacks.isVerboseLoggingEnabled && m_callbacks.isVerboseLoggingEnabled();
    for (const DashboardMenuEntry &entry : menuActions(item, verbose)) {
        if (entry.isDivider()) {
            menu->addSeparator();
            continue;
        }
        const DashboardItemAction action = *entry.action;
        QAction *added = menu->addAction(PlatformTexts::text(entry.title), this,
                                         [this, action, item] { run(action, item); });
        // The key that does the same on the focused card; shown, not bound.
        if (const auto key = keyForAction(item, action)) {
            added->setShortcut(*key);
            added->setShortcutContext(Qt::WidgetShortcut);
        }
    }
    return menu;
}

void DashboardItemListView::openMenu(int row, const QPoint &globalPosition, bool fromKeyboard)
{
    if (const auto menu = makeMenu(row)) {
        if (fromKeyboard)
            MenuStyle::openOnFirstEntry(*menu);
        menu->exec(globalPosition);
    }
}

void DashboardItemListView::setHoveredRow(int row)
{
    if (row == m_hoveredRow)
        return;
    const int previous = m_hoveredRow;
    m_hoveredRow = row;
    updateRow(previous);
    updateRow(row);
}

void DashboardItemListView::updateRow(int row)
{
    if (row >= 0)
        viewport()->update(visualRect(m_model.index(row)));
}

} // namespace tallowmark

#include "moc_DashboardItemListView.cpp"
